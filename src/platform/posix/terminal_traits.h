// What the program makes of a terminal beyond its terminfo strings: how the
// sixteen colours reach it, and the ways of GNU screen, which sits between
// the program and the user's terminal.
#pragma once

#include <string>
#include <string_view>

#include "console/pc_colors.h"

// The sixteen colours as xterm-16color sends them: 30-37 and 40-47, then
// aixterm's 90-97 and 100-107 for the bright half. Every terminal that
// takes xterm's control strings paints these bright, whereas many paint
// bold in the same colour.
inline constexpr char kAixtermForeground[] = "\033[%p1%{8}%/%{52}%*%p1%+%{30}%+%dm";
inline constexpr char kAixtermBackground[] = "\033[%p1%{8}%/%{52}%*%p1%+%{40}%+%dm";

// GNU screen: TERM=screen or screen.*, screen-*, or any TERM in a window of
// screen (`screen_window`: STY is set, as screen sets it in every window,
// also where the user's screenrc says `term xterm-256color`), unless tmux
// (which sets TMUX, and often TERM=screen too) runs the program, also when
// tmux itself runs in a window of screen.
bool IsGnuScreen(std::string_view term, bool inside_tmux, bool screen_window = false);

// A terminal's colour strings, as its terminfo entry holds them.
struct ColorTerminal {
  int colours = -1;  // terminfo's colors
  int pairs = -1;
  std::string setaf, setab;
  // SGR 90-97 and 100-107 are bright there: the entry says the terminal
  // is xterm-like (XT), or it is GNU screen, which passes them on.
  bool bright_sgr = false;
};

struct ColorStrings {
  ColorDepth depth = ColorDepth::kNone;
  std::string setaf, setab;
};

// The depth the looks are chosen at and the strings that send them. Bold
// stands for the bright colours only where the terminal has nothing else:
// eight colours without the aixterm SGRs. COLORTERM's RGB outranks the
// entry's strings.
ColorStrings ChooseColorStrings(const ColorTerminal& terminal);

// What the program takes from a terminal's terminfo entry, read once at the
// start: the renderer's strings, the bytes of each mode switched around the
// program's screen, and the colours. A plain value; the terminal is not
// touched, so any TERM the database knows can be read without one.
#pragma once

#include <string>

#include "console/pc_colors.h"
#include "platform/posix/vga_palette.h"
#include "platform/posix/width_probe.h"
#include "platform/vt/frame_writer.h"

struct TerminalProfile {
  // setaf and setab as the colour depth sends them.
  TerminalStrings strings;
  ColorDepth depth = ColorDepth::kNone;
  std::string acsc;            // the line-drawing pairs
  bool line_drawing = false;   // smacs and rmacs, with acsc for the shapes
  ProbeStrings probe_strings;  // u7 empty: the glyphs' width cannot be asked
  int default_lines = 24;      // where the terminal does not say its size
  int default_columns = 80;

  std::string enter_alternate;  // smcup, and enacs: some terminals need it for line drawing
  std::string leave_alternate;  // rmcup; empty: the terminal has no alternate screen
  // Bracketed paste, on while the program's screen is up: a paste then
  // comes as one refused key, and its text cannot run commands.
  std::string paste_on;
  std::string paste_off;
  std::string mouse_on;  // button and wheel reports in SGR form, where the terminal has a mouse
  std::string mouse_off;
  // With 8 or 16 colours, the terminal's palette set to the VGA colours while
  // the program's screen is up (vga_palette.h), and the terminal's own put back.
  PaletteSwitch vga_palette;
  std::string clear_bytes;
  std::string hide_cursor;
  std::string show_cursor;
  std::string bell_bytes;    // bel, else flash, else BEL itself
  std::string move_pattern;  // cup, for the last line on a terminal without rmcup
};

// The entry of `term`, or why it cannot serve (one line for the user).
struct ProfileRead {
  bool ok = true;
  std::string problem;
  TerminalProfile profile;
};

// Reads the entry of `term` from the terminfo database. `inside_tmux`: tmux
// runs the program (TMUX is set), so a TERM=screen is not GNU screen;
// `screen_window`: STY is set, the program runs in a window of GNU screen
// whatever TERM says (IsGnuScreen). COLORTERM is read as TerminalColorDepth
// reads it.
ProfileRead ReadTerminalProfile(const char* term, bool inside_tmux, bool screen_window = false);

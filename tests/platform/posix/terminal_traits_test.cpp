// How the colours reach each kind of terminal, and which TERM is GNU screen.
#include "platform/posix/terminal_traits.h"

#include <gtest/gtest.h>

#include <string>

#include "colorterm_scope.h"
#include "platform/vt/frame_writer.h"

namespace {

// As Debian's terminfo database holds them.
constexpr char kSetaf8[] = "\033[3%p1%dm";
// Adding the digit works only for colours 0 to 7: 9 would come out as 49, the SGR for the default
// background, so bright colours need other strings.
constexpr char kSetab8[] = "\033[4%p1%dm";
// Three ranges: below 8 sends 3n, below 16 sends 9(n-8), the rest 38;5;n. So 12 gives 94, and 231
// gives 38;5;231.
constexpr char kSetaf256[] = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
constexpr char kSetab256[] = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";

TEST(TerminalTraits, BrightColoursAreAixtermSgrsWhereBoldIsNotAllThereIs) {
  // Keeps a COLORTERM in the tester's own environment from outranking the entries below.
  const ColortermScope no_colorterm(nullptr);
  struct Case {
    const char* terminal;
    // In order: colours, pairs, setaf, setab, and whether the entry has XT.
    ColorTerminal entry;
    ColorDepth depth;
    const char* white;  // PC colour 15, ANSI 15, as a foreground
    const char* light_grey_ground;
  };
  const Case cases[] = {
      {"xterm, vte, konsole (XT), GNU screen: 8 colours",
       {8, 64, kSetaf8, kSetab8, true},
       ColorDepth::k16,
       "\033[97m",
       "\033[47m"},
      {"linux, tmux: 8 colours, no XT: bold",
       {8, 64, kSetaf8, kSetab8, false},
       ColorDepth::k8,
       "\033[37m",
       "\033[47m"},
      {"xterm-256color: its own strings",
       {256, 0x10000, kSetaf256, kSetab256, true},
       ColorDepth::k256,
       "\033[38;5;231m",
       "\033[48;5;248m"},
      {"tmux-256color: its own strings",
       {256, 0x10000, kSetaf256, kSetab256, false},
       ColorDepth::k256,
       "\033[38;5;231m",
       "\033[48;5;248m"},
      {"no pairs: no colours", {8, 0, kSetaf8, kSetab8, true}, ColorDepth::kNone, "", ""},
      {"no setab: no colours", {8, 64, kSetaf8, "", true}, ColorDepth::kNone, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    const ColorStrings chosen = ChooseColorStrings(c.entry);
    EXPECT_EQ(chosen.depth, c.depth);
    // Without colours there are no strings to expand, so the empty expectations are not compared.
    if (chosen.depth == ColorDepth::kNone) continue;
    // The low digit is the foreground, F (white), and the high one the ground, 7 (light grey).
    // With 256 colours, white is the cube's last entry, 16 + 36*5 + 6*5 + 5 = 231.
    const TerminalColors white_on_grey = ColoursFor(chosen.depth, 0x7F);
    EXPECT_EQ(TerminfoBytes(chosen.setaf, white_on_grey.foreground), c.white);
    EXPECT_EQ(TerminfoBytes(chosen.setab, white_on_grey.background), c.light_grey_ground);
    // With 8 colours, 15 and 7 both send 37, so bold has to carry the brightness.
    EXPECT_EQ(white_on_grey.bold, chosen.depth == ColorDepth::k8);
  }
}

TEST(TerminalTraits, AixtermStringsSendEverySixteenColours) {
  for (int ansi = 0; ansi < 16; ++ansi) {
    const int sgr = ansi < 8 ? 30 + ansi : 90 + ansi - 8;
    EXPECT_EQ(TerminfoBytes(kAixtermForeground, ansi), "\033[" + std::to_string(sgr) + "m");
    // Grounds lie 10 above foregrounds in both ranges: 37 becomes 47, and 97 becomes 107.
    EXPECT_EQ(TerminfoBytes(kAixtermBackground, ansi), "\033[" + std::to_string(sgr + 10) + "m");
  }
}

TEST(TerminalTraits, ColortermRgbOutranksTheEntry) {
  const ColortermScope truecolor("truecolor");
  // The same entry gives k16 in the first test, so the difference here comes from COLORTERM alone.
  const ColorStrings chosen = ChooseColorStrings({8, 64, kSetaf8, kSetab8, true});
  EXPECT_EQ(chosen.depth, ColorDepth::kRgb);
  // One number carries all three parts: AA is 170, 55 is 85, 00 is 0.
  EXPECT_EQ(TerminfoBytes(chosen.setaf, 0xAA5500), "\033[38;2;170;85;0m");
}

// The rows fix an order: tmux rules screen out first, then STY rules it in, and only then does the
// name decide. The name must be "screen" itself or go on with "." or "-", so "screensaver" does
// not count.
TEST(TerminalTraits, GnuScreenIsToldFromTmux) {
  struct Case {
    const char* term;
    bool inside_tmux;
    bool screen_window;  // STY is set
    bool gnu_screen;
  };
  const Case cases[] = {
      {"screen", false, false, true},
      {"screen.xterm-256color", false, false, true},
      {"screen-256color", false, false, true},
      {"screen.linux", false, false, true},
      {"screen", true, false, false},
      {"screen-256color", true, false, false},
      {"tmux-256color", false, false, false},
      {"xterm-256color", false, false, false},
      {"screensaver", false, false, false},
      {"", false, false, false},
      // screen sets STY in every window, whatever its `term` line makes TERM.
      {"xterm-256color", false, true, true},
      {"xterm", false, true, true},
      {"screen", false, true, true},
      // tmux run in a window of screen keeps STY: TMUX tells.
      {"xterm-256color", true, true, false},
      {"tmux-256color", true, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsGnuScreen(c.term, c.inside_tmux, c.screen_window), c.gnu_screen)
        << c.term << (c.inside_tmux ? " in tmux" : "") << (c.screen_window ? " with STY" : "");
  }
}

}  // namespace

// What the back end takes from the terminfo entries of the terminals it
// meets: read from the database, without a terminal.
#include "platform/posix/terminal_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "colorterm_scope.h"

namespace {

constexpr char kXtermEnter[] = "\033[?1049h\033[22;0;0t";
// Attributes off and a clear first, on every terminal: the program's screen
// goes even where the switch back is ignored.
const std::string kXtermLeave =
    std::string("\033(B\033[m\033[H\033[2J") + "\033[?1049l\033[23;0;0t";
const std::string kScreenLeave = "\033[m\017\033[H\033[J\033[?1049l";
constexpr char kPasteOn[] = "\033[?2004h";
constexpr char kMouseOn[] = "\033[?1000h\033[?1006h";
const std::string kEnacs = "\033(B\033)0";

TEST(TerminalProfile, EachTerminalsModesColoursAndPalette) {
  const ColortermScope no_colorterm(nullptr);
  struct Case {
    const char* term;
    bool inside_tmux;
    bool screen_window;  // STY is set
    ColorDepth depth;
    std::string enter_alternate;
    std::string leave_alternate;
    std::string paste_on;
    std::string mouse_on;
    bool palette_set;   // the VGA colours go to the terminal's palette
    bool palette_asks;  // ... once it has named its own
  };
  const Case cases[] = {
      {"xterm-256color", false, false, ColorDepth::k256, kXtermEnter, kXtermLeave, kPasteOn,
       kMouseOn, false, false},
      {"xterm", false, false, ColorDepth::k16, kXtermEnter, kXtermLeave, kPasteOn, kMouseOn, true,
       true},
      // The console's own palette strings (ccc, initc, oc); no alternate
      // screen (only enacs, for the line-drawing set), no bracketed paste.
      {"linux", false, false, ColorDepth::k8, "\033)0", "", "", kMouseOn, true, false},
      // GNU screen: no mouse, no palette. enacs follows smcup.
      {"screen", false, false, ColorDepth::k16, "\033[?1049h" + kEnacs, kScreenLeave, kPasteOn, "",
       false, false},
      // A window of GNU screen whose screenrc says `term xterm-256color`.
      {"xterm-256color", false, true, ColorDepth::k256, kXtermEnter, kXtermLeave, kPasteOn, "",
       false, false},
      {"xterm", false, true, ColorDepth::k16, kXtermEnter, kXtermLeave, kPasteOn, "", false, false},
      // The same TERM under tmux is no GNU screen, also where tmux runs in
      // a window of screen.
      {"screen", true, false, ColorDepth::k8, "\033[?1049h" + kEnacs, kScreenLeave, kPasteOn,
       kMouseOn, false, false},
      {"xterm-256color", true, true, ColorDepth::k256, kXtermEnter, kXtermLeave, kPasteOn, kMouseOn,
       false, false},
      // No alternate screen; only the line-drawing set's designation.
      {"vt100", false, false, ColorDepth::kNone, kEnacs, "", "", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.inside_tmux ? " inside tmux" : "") +
                 (c.screen_window ? " with STY" : ""));
    const ProfileRead read = ReadTerminalProfile(c.term, c.inside_tmux, c.screen_window);
    ASSERT_TRUE(read.ok) << read.problem;
    const TerminalProfile& p = read.profile;
    EXPECT_EQ(p.depth, c.depth);
    EXPECT_EQ(p.enter_alternate, c.enter_alternate);
    EXPECT_EQ(p.leave_alternate, c.leave_alternate);
    EXPECT_EQ(p.paste_on, c.paste_on);
    EXPECT_EQ(p.paste_on.empty(), p.paste_off.empty());
    EXPECT_EQ(p.mouse_on, c.mouse_on);
    EXPECT_EQ(p.mouse_on.empty(), p.mouse_off.empty());
    EXPECT_EQ(!p.vga_palette.on.empty(), c.palette_set);
    EXPECT_EQ(p.vga_palette.asks_first, c.palette_asks);
    // Every one of them places the cursor, rings BEL, asks where the cursor
    // is in the one form the decoder reads, and draws lines in its own set.
    EXPECT_FALSE(p.strings.cup.empty());
    EXPECT_EQ(p.move_pattern, p.strings.cup);
    EXPECT_EQ(p.bell_bytes, "\a");
    EXPECT_EQ(p.probe_strings.u7, "\033[6n");
    EXPECT_TRUE(p.line_drawing);
    EXPECT_FALSE(p.acsc.empty());
  }
}

// GNU screen's windows erase in the default colours (defbce off), also
// where the screenrc makes TERM xterm-256color, whose entry says bce.
TEST(TerminalProfile, NoErasesInTheCurrentColoursInAWindowOfGnuScreen) {
  struct Case {
    const char* term;
    bool inside_tmux, screen_window, bce;
  };
  const Case cases[] = {
      {"xterm-256color", false, false, true},
      {"xterm-256color", false, true, false},
      {"xterm-256color", true, true, true},  // tmux, run in a window of screen
      {"screen-256color", false, false, false},
  };
  for (const Case& c : cases) {
    const ProfileRead read = ReadTerminalProfile(c.term, c.inside_tmux, c.screen_window);
    ASSERT_TRUE(read.ok) << read.problem;
    EXPECT_EQ(read.profile.strings.bce, c.bce)
        << c.term << (c.inside_tmux ? " in tmux" : "") << (c.screen_window ? " with STY" : "");
  }
}

TEST(TerminalProfile, ATerminalThatCannotServeIsNamedWithWhatToDo) {
  struct Case {
    const char* term;
    const char* problem;
  };
  const Case cases[] = {
      {nullptr, "TERM is not set; set it to your terminal's type (e.g. TERM=xterm-256color)."},
      {"", "TERM is not set; set it to your terminal's type (e.g. TERM=xterm-256color)."},
      {"no-such-terminal",
       "unknown terminal type TERM=no-such-terminal; set TERM to your terminal's type (e.g. "
       "TERM=xterm-256color)."},
      {"dumb",
       "TERM=dumb cannot place the cursor; set TERM to your terminal's type (e.g. "
       "TERM=xterm-256color)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term == nullptr ? "unset" : c.term);
    const ProfileRead read = ReadTerminalProfile(c.term, false);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.problem, c.problem);
  }
}

}  // namespace

// Where the terminal has no alternate screen, or ignores the switch back to
// the user's screen (GNU screen with its default `altscreen off`, whatever
// TERM its screenrc sets; some serial and embedded terminals), the closing
// text stands on an empty screen, as on the PC's 80 x 25 mode.
// Where it has one, the user's own screen comes back (session_end_test).
#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "editor_screens.h"
#include "editor_session.h"
#include "expected_screens.h"

namespace {

using namespace e2e;

using ClosingScreen = EditorTest;

struct Terminal {
  const char* what;
  const char* term;
  bool alternate_screen;       // the emulated terminal's, whatever the entry says
  bool screen_window = false;  // STY is set, as in a window of GNU screen
};
constexpr Terminal kWithoutAlternateScreen[] = {
    {"GNU screen, altscreen off", "screen", false},
    {"GNU screen, altscreen off, `term xterm-256color`", "xterm-256color", false, true},
    {"a terminal that takes smcup but has no alternate screen", "xterm-256color", false},
    {"the Linux console: no smcup", "linux", true},
    {"vt100: no smcup", "vt100", true},
};

// The whole screen holds `rows` from the top, in the terminal's own look,
// and nothing else.
::testing::AssertionResult HoldsOnly(const pty::Session& s, const std::vector<std::string>& rows) {
  for (int row = 1; row <= s.rows(); ++row) {
    const std::size_t index = static_cast<std::size_t>(row - 1);
    const std::string want = index < rows.size() ? rows[index] : "";
    if (TrimRight(s.RowText(row)) != want) {
      return ::testing::AssertionFailure() << "row " << row << " is not \"" << want << "\"\n"
                                           << s.Dump();
    }
    for (int column = 1; column <= s.columns(); ++column) {
      const pty::Cell cell = s.CellAt(column, row);
      if (!cell.default_fg || !cell.default_bg || cell.bold || cell.reverse) {
        return ::testing::AssertionFailure()
               << "cell (" << column << ", " << row << ") is not in the terminal's own look\n"
               << s.Dump();
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(ClosingScreen, ClosingTextStandsOnAnEmptyScreenWithoutAnAlternateScreen) {
  std::vector<std::string> after_sigterm = ClosingScreenRows();
  after_sigterm.insert(after_sigterm.begin() + 1, "Session ended by SIGTERM.");
  for (const Terminal& t : kWithoutAlternateScreen) {
    for (const bool by_signal : {false, true}) {
      SCOPED_TRACE(std::string(t.what) + (by_signal ? ", SIGTERM" : ", Esc"));
      pty::Options options = EditorOptions();
      options.env["TERM"] = t.term;
      if (t.screen_window) options.env["STY"] = "4242.pts-0.host";
      options.alternate_screen = t.alternate_screen;
      pty::Session& s = Start(options);
      ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
      s.Key(VTERM_KEY_DOWN);
      ASSERT_TRUE(ShowsText(s, 21, 46, kDownHint));
      if (by_signal) {
        s.Signal(SIGTERM);
        ASSERT_TRUE(Exits(s, 128 + SIGTERM));
      } else {
        s.Key(VTERM_KEY_ESCAPE);
        ASSERT_TRUE(Exits(s, 0));
      }
      EXPECT_TRUE(HoldsOnly(s, by_signal ? after_sigterm : ClosingScreenRows()));
      EXPECT_EQ(s.cursor(), std::make_pair(1, by_signal ? 9 : 8));
    }
  }
}

// Inside GNU screen a stop leaves the shell an empty screen too, not the
// program's frame under its prompt; fg draws it all again.
TEST_F(ClosingScreen, StopInsideGnuScreenLeavesAnEmptyScreen) {
  pty::Options options = EditorOptions();
  options.env["TERM"] = "screen";
  options.alternate_screen = false;
  options.job_control = true;
  pty::Session& s = Start(options);
  ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
  s.Signal(SIGTSTP);
  ASSERT_TRUE(s.WaitStopped(kDeadline)) << "never stopped\n" << s.Dump();
  EXPECT_TRUE(HoldsOnly(s, {}));
  s.Continue();
  ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
  EXPECT_EQ(s.RowText(1), StartupRows()[0]);
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  EXPECT_TRUE(HoldsOnly(s, ClosingScreenRows()));
}

// GNU screen holds a lone Esc while mouse reports are on, so inside it the
// mouse stays off, also where its screenrc sets `term xterm-256color` (STY
// tells); tmux, also under TERM=screen or run in a window of screen, keeps it.
TEST_F(ClosingScreen, MouseStaysOffInsideGnuScreenOnly) {
  constexpr char kTmux[] = "/tmp/tmux-0/default,4242,0";
  constexpr char kSty[] = "4242.pts-0.host";
  struct Case {
    const char* what;
    const char* term;
    std::optional<std::string> tmux;
    std::optional<std::string> sty;
    bool mouse;
  };
  for (const Case& c :
       {Case{"GNU screen", "screen", std::nullopt, std::nullopt, false},
        Case{"GNU screen, `term xterm-256color`", "xterm-256color", std::nullopt, kSty, false},
        Case{"tmux", "screen", kTmux, std::nullopt, true},
        Case{"tmux in a window of GNU screen", "tmux-256color", kTmux, kSty, true},
        Case{"xterm-256color alone", "xterm-256color", std::nullopt, std::nullopt, true}}) {
    SCOPED_TRACE(c.what);
    pty::Options options = EditorOptions();
    options.env["TERM"] = c.term;
    options.env["TMUX"] = c.tmux;
    options.env["STY"] = c.sty;
    pty::Session& s = Start(options);
    ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
    EXPECT_EQ(s.mouse_reporting(), c.mouse);
    s.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(Exits(s, 0));
  }
}

}  // namespace

// The mouse on a real terminal: clicks and the wheel as the terminal
// reports them in SGR form, and mouse reporting off again at every end.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

using Mouse = EditorTest;

constexpr char kLeftHint[] = "LEFT= move selection bar Left.                            ";
constexpr char kDownHint[] = "DOWN= move selection bar down.                            ";
constexpr int kWheelUp = 4;
constexpr std::size_t kTaggedAmountOffset = 44;

// Tagged Amount's foreground cell: click, click again (Enter), wheel up,
// click (Enter again), Esc.
TEST_F(Mouse, ClickMovesTheBarDoubleClickEditsWheelSteps) {
  pty::Session& s = StartAndWait();
  ASSERT_TRUE(s.mouse_reporting());
  EXPECT_EQ(s.ClickBytes(59, 15).substr(0, 11), "\033[<0;59;15M") << Hex(s.ClickBytes(59, 15));

  s.Click(60, 15);
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 59, 15, kYellow, kBlack); }, "the bar on Tagged Amount"));
  EXPECT_TRUE(ShowsText(s, 21, 46, kLeftHint));
  EXPECT_TRUE(CellIs(s, 73, 8, kWhite, kCyan));  // the bar has left row 8

  s.Click(59, 15);
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 59, 15, kWhite, kBlue); }, "edit mode"));
  s.Click(10, 10, kWheelUp);
  ASSERT_TRUE(ShowsText(s, 59, 15, "10"));
  s.Click(59, 15);  // Enter: edit mode ends
  s.Click(73, 16);  // Down and Right
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 73, 16, kYellow, kBlack); }, "the bar on row 16"));
  EXPECT_TRUE(ShowsText(s, 21, 46, "RIGHT= move selection bar Right."));
  s.Click(30, 30, 3);  // the right button: nothing, no beep
  s.Click(1, 1);       // the frame: nothing
  s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(ShowsText(s, 21, 46, kDownHint));
  EXPECT_EQ(s.bells(), 0);

  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  EXPECT_FALSE(s.mouse_reporting());
  EXPECT_EQ(Hex(pty::ReadFile(File("AutoSave.Col")).value_or("missing")),
            Hex(WithWord(DefaultColourFile(), kTaggedAmountOffset, 10)));
}

TEST_F(Mouse, ClickClosesTheHelpWindow) {
  pty::Session& s = StartAndWait();
  s.Char('H');
  ASSERT_TRUE(Eventually(
      s, [&] { return s.Text(1, 1, 80) != StartupRows()[0]; }, "the help window"));
  s.Click(59, 15);
  ASSERT_TRUE(Eventually(
      s, [&] { return ShowsStartupScreen(s); }, "the screen as before"));
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
}

// Every end gives the terminal back without mouse reporting; a suspended
// session switches it off while it is stopped and on again after.
TEST_F(Mouse, EveryEndSwitchesMouseReportingOff) {
  for (const int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
    SCOPED_TRACE(strsignal(sig));
    pty::Session& s = StartAndWait();
    ASSERT_TRUE(s.mouse_reporting());
    s.Signal(sig);
    ASSERT_TRUE(s.WaitExit(kDeadline));
    EXPECT_FALSE(s.mouse_reporting());
  }

  // A SIGCONT sent before the stop is handled would cancel it; and the
  // harness's session has no job control, so the stop may pass at once:
  // what was written tells.
  pty::Session& s = StartAndWait();
  s.Record(true);
  s.Signal(SIGTSTP);
  ASSERT_TRUE(Eventually(
      s, [&] { return s.output().find("\033[?1000l") != std::string::npos; },
      "mouse reporting off for the stop"));
  s.Signal(SIGCONT);
  ASSERT_TRUE(Eventually(
      s, [&] { return s.output().find("\033[?1000h") != std::string::npos; },
      "the screen taken again after the stop"));
  const std::string written = s.output();
  const std::size_t off = written.find("\033[?1000l");
  const std::size_t left = written.find("\033[?1049l");
  EXPECT_NE(off, std::string::npos) << Hex(written);
  EXPECT_LT(off, written.find("\033[?1000h"));
  EXPECT_LT(off, left) << "off before the alternate screen is left";
  ASSERT_TRUE(Eventually(
      s, [&] { return s.mouse_reporting() && ShowsStartupScreen(s); }, "back after a stop"));
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  EXPECT_FALSE(s.mouse_reporting());
}

// A terminal without a mouse is never asked for one.
TEST_F(Mouse, TerminalsWithoutAMouseAreNotAsked) {
  pty::Options options = EditorOptions();
  options.env["TERM"] = "vt100";
  pty::Session& s = Start(options);
  ASSERT_TRUE(ShowsText(s, 21, 46, "                    "));
  s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
  EXPECT_FALSE(s.mouse_reporting());
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
}

}  // namespace

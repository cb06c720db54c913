// The progressive keyboard enhancement: where the terminal has it (the
// harness plays kitty, foot, WezTerm, ...), the program pushes its
// "disambiguate escape codes" flag while its screen is up, reads Esc as
// CSI 27 u at once, and pops the flag at every end. A terminal without it
// gets the question and nothing else.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

class KeyboardProtocol : public EditorTest {
 protected:
  pty::Options WithProtocol() {
    pty::Options options = EditorOptions();
    options.keyboard_protocol = true;
    return options;
  }

  // Started, with the flag pushed on the program's (alternate) screen.
  pty::Session& StartPushed(pty::Options options) {
    pty::Session& s = StartAndWait(options);
    EXPECT_TRUE(Eventually(
        s, [&] { return s.keyboard_flags(true) == 1; }, "flag 1 pushed"));
    return s;
  }

  // The flag is off on both screens and every push was popped.
  static ::testing::AssertionResult Popped(const pty::Session& s) {
    if (s.keyboard_flags(true) == 0 && s.keyboard_flags(false) == 0 &&
        s.keyboard_pops() == s.keyboard_pushes()) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "flags " << s.keyboard_flags(false) << " (normal screen), " << s.keyboard_flags(true)
           << " (alternate screen); " << s.keyboard_pushes() << " pushes, " << s.keyboard_pops()
           << " pops";
  }
};

TEST_F(KeyboardProtocol, EscAsCsi27uEndsTheSessionAtOnce) {
  pty::Session& s = StartPushed(WithProtocol());
  EXPECT_EQ(s.keyboard_questions(), 1);
  EXPECT_EQ(s.keyboard_pushes(), 1);
  EXPECT_EQ(s.keyboard_flags(false), 0) << "the user's own screen keeps its flags";
  EXPECT_EQ(s.KeyBytes(VTERM_KEY_ESCAPE), "\x1b[27u");
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  EXPECT_TRUE(Popped(s));
  EXPECT_FALSE(s.alt_screen());
  EXPECT_EQ(s.bells(), 0);
}

// Today's keys keep today's effect: an arrow moves the bar, F1 and Ctrl-C
// (CSI 99;5 u now) are refused with one beep each, and nothing ends.
TEST_F(KeyboardProtocol, ArrowsAndRefusedKeysBehaveAsWithoutIt) {
  pty::Session& s = StartPushed(WithProtocol());
  s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(ShowsText(s, 21, 46, kDownHint));
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 73, 9, kYellow, kBlack); }, "the bar on row 9"));
  s.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  ASSERT_TRUE(Eventually(
      s, [&] { return s.bells() == 1; }, "one beep for F1"));
  s.Char('c', VTERM_MOD_CTRL);
  ASSERT_TRUE(Eventually(
      s, [&] { return s.bells() == 2; }, "one beep for Ctrl-C"));
  s.Key(VTERM_KEY_UP);
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 73, 8, kYellow, kBlack); }, "the bar back on row 8"));
  s.Drain(std::chrono::milliseconds(200), std::chrono::milliseconds(60));
  EXPECT_EQ(s.bells(), 2);
  EXPECT_TRUE(s.Running());
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  EXPECT_TRUE(Popped(s));
}

// A signal, a hang-up and a crash give the flag back with the other modes.
TEST_F(KeyboardProtocol, SignalsAndCrashesPopTheFlag) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV}) {
    SCOPED_TRACE(sig);
    pty::Session& s = StartPushed(WithProtocol());
    s.Signal(sig);
    ASSERT_TRUE(s.WaitExit(kDeadline));
    EXPECT_TRUE(Popped(s));
    EXPECT_FALSE(s.alt_screen());
  }
}

// A suspend pops the flag; the resume pushes it again, and Esc is CSI 27 u
// once more.
TEST_F(KeyboardProtocol, SuspendPopsAndResumePushesAgain) {
  pty::Options options = WithProtocol();
  options.job_control = true;
  pty::Session& s = StartPushed(options);
  s.Signal(SIGTSTP);
  ASSERT_TRUE(s.WaitStopped(kDeadline)) << "never stopped\n" << s.Dump();
  EXPECT_TRUE(Popped(s));
  s.Continue();
  ASSERT_TRUE(Eventually(
      s, [&] { return s.alt_screen() && s.keyboard_flags(true) == 1; }, "pushed again"));
  EXPECT_EQ(s.keyboard_pushes(), 2);
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  EXPECT_TRUE(Popped(s));
}

// A terminal that ignores the question gets it, and nothing more: no push,
// no pop, and Esc as the lone ESC byte it sends ends the program as always.
TEST_F(KeyboardProtocol, ATerminalWithoutItGetsOnlyTheQuestion) {
  pty::Session& s = StartAndWait();
  ASSERT_TRUE(Eventually(
      s, [&] { return s.keyboard_questions() == 1; }, "the keyboard question"));
  s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(ShowsText(s, 21, 46, kDownHint));
  EXPECT_EQ(s.KeyBytes(VTERM_KEY_ESCAPE), "\x1b");
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  EXPECT_EQ(s.keyboard_pushes(), 0);
  EXPECT_EQ(s.keyboard_pops(), 0);
}

}  // namespace

// A stop and a continue as a shell's job control does them: the program
// really stops, the terminal is the user's own while it is stopped, and
// after fg the screen comes back in one repaint.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <string_view>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

using Suspend = EditorTest;

// Counts matches that do not overlap: "aa" is found twice in "aaaa". `what` must not be empty, as
// the search would then stay at the same place for ever.
int Count(std::string_view text, std::string_view what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size())) {
    ++count;
  }
  return count;
}

TEST_F(Suspend, StopGivesTheTerminalBackAndContinueRepaintsOnce) {
  for (const char* term : {"xterm-256color", "xterm-16color", "xterm", "mlterm"}) {
    SCOPED_TRACE(term);
    pty::Options options = EditorOptions();
    options.env["TERM"] = term;
    options.job_control = true;
    options.bold_is_bright = std::string(term) == "xterm" || std::string(term) == "mlterm";
    pty::Session& s = StartAndWait(options);
    // Kept to compare with after the continue: false for xterm-256color, true for the other three.
    const bool palette_set = s.palette_changed();
    EXPECT_EQ(palette_set, std::string(term) != "xterm-256color");
    // Off its starting row 8, so that the repaint must show the state from before the stop, not a
    // fresh start-up screen.
    s.Key(VTERM_KEY_DOWN);
    ASSERT_TRUE(Eventually(
        s, [&] { return HasColours(s, 73, 9, kYellow, kBlack); }, "the bar on row 9"));

    s.Signal(SIGTSTP);
    ASSERT_TRUE(s.WaitStopped(kDeadline)) << "never stopped\n" << s.Dump();
    EXPECT_FALSE(s.alt_screen());
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_FALSE(s.bracketed_paste());
    EXPECT_FALSE(s.palette_changed());

    // Begun while the program is still stopped, so that the repaint is caught from its first byte.
    s.Record(true);
    s.Continue();
    ASSERT_TRUE(Eventually(
        s, [&] { return s.alt_screen() && HasColours(s, 73, 9, kYellow, kBlack); },
        "the screen again, bar on row 9"));
    // The wait above ends as soon as the bar shows; a second repaint could still follow, and must
    // be in the output before the screen clears (ESC [2J) are counted.
    s.Drain(std::chrono::milliseconds(500), std::chrono::milliseconds(200));
    EXPECT_EQ(Count(s.output(), "\x1b[2J"), 1) << s.output().size() << " bytes after fg";
    EXPECT_EQ(s.RowText(1), StartupRows()[0]);
    EXPECT_EQ(s.RowText(50), StartupRows()[49]);
    EXPECT_TRUE(s.bracketed_paste());
    EXPECT_EQ(s.palette_changed(), palette_set);
    s.Record(false);

    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0));
    EXPECT_FALSE(s.palette_changed());
  }
}

}  // namespace

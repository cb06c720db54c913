// What reaches the terminal: every frame whole, also when the terminal's
// file is non-blocking and the terminal takes nothing for a while.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

using TerminalOutput = EditorTest;

constexpr char kDownHint[] = "DOWN= move selection bar down.                            ";

// Another program on the same terminal may leave its file non-blocking.
void NonBlockingTerminal() {
  fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
}

// The terminal takes no output while the program draws the next frame: the
// frame arrives whole once the terminal takes output again.
TEST_F(TerminalOutput, FrameWaitsForATerminalThatTakesNothing) {
  pty::Options options = EditorOptions();
  options.before_exec = NonBlockingTerminal;
  pty::Session& s = StartAndWait(options);
  s.HoldOutput(true);
  s.Key(VTERM_KEY_DOWN);
  // Read, drawn and tried to write: asleep again with its input taken.
  const bool tried = s.WaitFor([&] { return s.InputConsumed() && s.Sleeping(); }, kDeadline);
  s.HoldOutput(false);
  ASSERT_TRUE(tried) << "the program never took the key";
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 73, 9, kYellow, kBlack); }, "the bar on row 9"));
  EXPECT_TRUE(ShowsText(s, 21, 46, kDownHint));
  EXPECT_TRUE(CellIs(s, 73, 8, kWhite, kCyan));
  EXPECT_TRUE(CellIs(s, 59, 9, kYellow, kCyan));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

}  // namespace

// The scripted back end that the behaviour tests stand on.
#include <gtest/gtest.h>

#include "console/conio.h"
#include "console/headless_backend.h"
#include "screen_snapshot.h"

namespace {

// Drives the console calls from a script and checks what they return, throw and draw. Each getch
// takes up the script where the last one stopped, so the order of the steps is the order of the
// expectations. Both tests install a local back end and must remove it before it goes out of
// scope.
TEST(HeadlessBackend, ScriptStepsRunInOrderAtEachKeyWait) {
  HeadlessBackend console;
  std::string seen;
  console.Text("a")
      .Check([&](const TextScreen& screen) { seen = RowText(screen, 1, 1, 5); })
      .Keys({'b'})
      .Signal(session_end::kTerminate)
      .HangUp();
  InstallConsoleBackend(&console);
  textmode(C4350);
  EXPECT_EQ(getch(), 'a');
  cprintf("hello\a");
  EXPECT_EQ(getch(), 'b');
  // The check was queued before the 'b', so the second getch ran it, after cprintf had drawn.
  EXPECT_EQ(seen, "hello") << "a check sees the screen as it stands at the next key wait";
  EXPECT_EQ(console.Bells(), 1);
  try {
    getch();
    ADD_FAILURE() << "no ConsoleClosed for the signal";
  } catch (const ConsoleClosed& closed) {
    EXPECT_EQ(closed.signal, session_end::kTerminate);
  }
  try {
    getch();
    ADD_FAILURE() << "no ConsoleClosed for the hang-up";
  } catch (const ConsoleClosed& closed) {
    EXPECT_EQ(closed.signal, session_end::kHangUp);
  }
  EXPECT_TRUE(console.ScriptDone());
  // With the script used up, a further wait throws instead of blocking the test run.
  EXPECT_THROW(getch(), ScriptExhausted);
  InstallConsoleBackend(nullptr);
}

TEST(ScreenSnapshot, RendersCp437GlyphsAndAttributeLetters) {
  HeadlessBackend console;
  InstallConsoleBackend(&console);
  textmode(C4350);
  textattr(0x7F);
  cprintf("%c%c%c%c\xda\xc4\xbf", 30, 31, 17, 16);
  textattr(0x0E);
  cprintf("%c", 1);
  EXPECT_EQ(RowText(ConsoleScreen(), 1, 1, 8), "▲▼◄►┌─┐☺");
  // Four arrows and three line characters make seven W, the face one b; the ninth cell was never
  // written and its attribute is not in the map, hence the '?'.
  EXPECT_EQ(RowAttributes(ConsoleScreen(), 1, {{0x7F, 'W'}, {0x0E, 'b'}}, 1, 9), "WWWWWWWb?");
  EXPECT_EQ(DiffRows({"same", "other"}, {"same", "wanted"}),
            "row 2\n  expected |wanted|\n  actual   |other|\n");
  InstallConsoleBackend(nullptr);
}

}  // namespace

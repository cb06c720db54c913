// The console back end on a real console (Wine's, on the pseudo-terminal of
// the Windows end-to-end tests; skipped without one): what the program's
// screen buffer holds after a wait, its palette and how many cells a wait
// writes. (Under Wine the user's buffer coming back cannot be judged: a mark
// written to it through standard output reads back blank once the program's
// buffer is active.)
#include <gtest/gtest.h>
#include <windows.h>

#include "console/cp437.h"
#include "console/pc_colors.h"
#include "platform/windows/console_backend.h"

namespace {

class ConsoleBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) {
      GTEST_SKIP() << "needs a console: the Windows end-to-end tests run it on one";
    }
    screen_.SetMode(TextScreen::kMaxRows);
    const ConsoleStatus status = backend_.Open();
    ASSERT_TRUE(status.ok) << status.problem;
  }
  void TearDown() override { backend_.Close(); }

  // The active screen buffer: the program's own while it is in the 50-row mode.
  static HANDLE Active() {
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
  }
  static CHAR_INFO CellAt(HANDLE buffer, int column, int row) {
    CHAR_INFO cell{};
    SMALL_RECT region{static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1),
                      static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1)};
    ReadConsoleOutputW(buffer, &cell, COORD{1, 1}, COORD{0, 0}, &region);
    return cell;
  }

  TextScreen screen_;
  WindowsConsoleBackend backend_;
};

TEST_F(ConsoleBackendTest, OwnBufferHoldsTheCellsInThePcAttributesAndTheVgaPalette) {
  screen_.SetAttribute(0x3E);
  screen_.MoveCursor(1, 1);
  for (int ch : {0xC9, 0x41, 0x10, 0xB0}) screen_.Write(static_cast<std::uint8_t>(ch), false);
  screen_.SetAttribute(0x9F);  // blink bit: shown without it
  screen_.MoveCursor(80, 50);
  screen_.Write(0xDB, false);
  backend_.ModeChanged(screen_);
  backend_.Delay(0, screen_);

  const HANDLE active = Active();
  ASSERT_NE(active, INVALID_HANDLE_VALUE);
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetConsoleScreenBufferInfoEx(active, &info));
  EXPECT_EQ(info.dwSize.X, 80);
  EXPECT_EQ(info.dwSize.Y, 50);
  // Wine's console keeps no colour table (it reads back as all black): the
  // palette can only be checked on a real console.
  bool kept = false;
  for (COLORREF colour : info.ColorTable) kept = kept || colour != 0;
  if (kept) {
    for (int n = 0; n < 16; ++n) {
      EXPECT_EQ(info.ColorTable[n], RGB(kVgaPalette[n].r, kVgaPalette[n].g, kVgaPalette[n].b))
          << "colour " << n;
    }
  } else {
    RecordProperty("palette", "not kept by this console");
  }
  const int expected_ch[] = {0xC9, 0x41, 0x10, 0xB0};
  for (int column = 1; column <= 4; ++column) {
    const CHAR_INFO cell = CellAt(active, column, 1);
    EXPECT_EQ(cell.Char.UnicodeChar, static_cast<WCHAR>(kCp437ToUnicode[expected_ch[column - 1]]));
    EXPECT_EQ(cell.Attributes & 0xFF, 0x3E);
  }
  const CHAR_INFO corner = CellAt(active, 80, 50);
  EXPECT_EQ(corner.Char.UnicodeChar, L'\u2588');
  EXPECT_EQ(corner.Attributes & 0xFF, 0x1F);
  CloseHandle(active);
  EXPECT_EQ(backend_.CellsWritten(), 80u * 50u) << "the first wait paints every cell";
}

TEST_F(ConsoleBackendTest, AWaitWritesOnlyTheChangedSpans) {
  backend_.ModeChanged(screen_);
  backend_.Delay(0, screen_);
  const std::size_t first = backend_.CellsWritten();
  backend_.Delay(0, screen_);
  EXPECT_EQ(backend_.CellsWritten(), first) << "nothing changed";

  // A bar step: two cells on one row, two on the next.
  for (int row : {8, 9}) {
    for (int column : {73, 74}) screen_.At(column, row).attr = row == 8 ? 0x3F : 0x0E;
  }
  backend_.Delay(0, screen_);
  EXPECT_EQ(backend_.CellsWritten() - first, 4u);
}

}  // namespace

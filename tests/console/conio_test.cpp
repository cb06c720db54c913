// The console services on the in-memory screen: attribute arithmetic, the
// output rules at the edges of the screen, rectangles and modes.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/conio.h"
#include "console/headless_backend.h"
#include "console/pc_keys.h"
#include "screen_snapshot.h"

namespace {

// Drives the console calls against a HeadlessBackend and reads the result back from memory. Output
// from cprintf, puttext and the attribute calls lands in the TextScreen that Screen() returns,
// while keys, bells, tones and delays go through the console member. Each test starts in the
// 50-row mode. _wscroll is a global that the tests about wrapping set for themselves before they
// print.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend has to be in place before textmode, which sets up the screen the tests read.
    InstallConsoleBackend(&console);
    textmode(C4350);
  }
  // The backend is a member of the fixture, so it is uninstalled before it is destroyed and no
  // pointer to it is left behind.
  void TearDown() override { InstallConsoleBackend(nullptr); }

  const TextScreen& Screen() const { return ConsoleScreen(); }
  int Column() const { return Screen().CursorColumn(); }
  int Row() const { return Screen().CursorRow(); }

  HeadlessBackend console;
};

TEST_F(ConsoleTest, TextcolorAndTextbackgroundTouchOnlyTheirBits) {
  struct Case {
    int start;
    bool foreground;  // textcolor, else textbackground
    int color;
    int expected;
  };
  // textcolor replaces the low four bits and bit 7 and keeps bits 4 to 6: 0x1F with 0x8E gives
  // 0x10 | 0x8E = 0x9E, and 0xF0 with 1 loses bit 7 and gives 0x71. textbackground replaces bits 4
  // to 6 with the low three bits of its argument and keeps the rest: 0x8F with 1 gives 0x8F | 0x10
  // = 0x9F, and 0x13 counts as 3.
  const Case cases[] = {
      {0x07, true, 15, 0x0F},   {0x70, true, 15, 0x7F},   {0x7F, true, 0, 0x70},
      {0x1F, true, 0x8E, 0x9E}, {0x3F, true, 0x7E, 0x3E}, {0xF0, true, 1, 0x71},
      {0x0F, false, 7, 0x7F},   {0x7F, false, 3, 0x3F},   {0x8F, false, 1, 0x9F},
      {0x0E, false, 15, 0x7E},  {0xFF, false, 0, 0x8F},   {0x00, false, 0x13, 0x30},
  };
  for (const Case& c : cases) {
    textattr(c.start);
    c.foreground ? textcolor(c.color) : textbackground(c.color);
    EXPECT_EQ(Screen().Attribute(), c.expected)
        << std::hex << "start 0x" << c.start << (c.foreground ? " textcolor " : " textbackground ")
        << c.color;
  }
}

TEST_F(ConsoleTest, OutputRulesForEachByteAtTheEdges) {
  struct Case {
    const char* what;
    char byte;
    int column, row, wscroll;
    int expected_column, expected_row;
    bool drawn;     // the byte is put into the cell as a glyph
    bool scrolled;  // the screen moved up one line
    bool bell;
  };
  // _wscroll decides where a glyph in column 80 leaves the cursor: column 1 of the same row when
  // 0, of the next row when 1, with a scroll if there is no next row. A line feed on the last row
  // scrolls whatever _wscroll says, and it keeps the column.
  const Case cases[] = {
      {"glyph mid-screen", 'A', 10, 10, 0, 11, 10, true, false, false},
      {"glyph at column 80, no wrap", 'A', 80, 10, 0, 1, 10, true, false, false},
      {"glyph at column 80, wrap", 'A', 80, 10, 1, 1, 11, true, false, false},
      {"glyph at the last cell, wrap", 'A', 80, 50, 1, 1, 50, true, true, false},
      {"glyph at the last cell, no wrap", 'A', 80, 50, 0, 1, 50, true, false, false},
      {"line feed mid-screen", '\n', 10, 10, 0, 10, 11, false, false, false},
      {"line feed on the last row", '\n', 10, 50, 0, 10, 50, false, true, false},
      {"line feed on the last row, wrap", '\n', 80, 50, 1, 80, 50, false, true, false},
      {"carriage return", '\r', 80, 50, 1, 1, 50, false, false, false},
      {"bell", '\a', 80, 50, 1, 80, 50, false, false, true},
      {"backspace", '\b', 10, 10, 0, 9, 10, false, false, false},
      {"backspace at column 1", '\b', 1, 10, 1, 1, 10, false, false, false},
      {"tab is a glyph", '\t', 80, 10, 0, 1, 10, true, false, false},
      {"escape is a glyph", '\x1b', 5, 5, 1, 6, 5, true, false, false},
      {"NUL is a glyph", '\0', 5, 5, 1, 6, 5, true, false, false},
      {"0xFF is a glyph", '\xff', 80, 1, 1, 1, 2, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The screen is cleared in 0x07 and the byte printed in 0x1E, so the attribute of a cell shows
    // whether it was written.
    textattr(0x07);
    clrscr();
    gotoxy(1, 50);
    cprintf("bottom");  // marks the last row, to see a scroll
    textattr(0x1E);
    _wscroll = c.wscroll;
    gotoxy(c.column, c.row);
    // The bell count runs on through all cases, so each one compares with the count before its own
    // byte.
    const int bells = console.Bells();
    const char text[2] = {c.byte, 0};
    // A NUL would end the string under %s, so it is passed as a character argument.
    if (c.byte == '\0') {
      cprintf("%c", 0);
    } else {
      cprintf("%s", text);
    }
    EXPECT_EQ(Column(), c.expected_column);
    EXPECT_EQ(Row(), c.expected_row);
    EXPECT_EQ(console.Bells() - bells, c.bell ? 1 : 0);
    // After a scroll the glyph has moved up with its line: printed on row 50, it is found on row
    // 49.
    const int drawn_row = c.scrolled ? c.row - 1 : c.row;
    const Cell cell = Screen().At(c.column, drawn_row);
    if (c.drawn) {
      EXPECT_EQ(cell, (Cell{static_cast<std::uint8_t>(c.byte), 0x1E}));
    } else {
      EXPECT_EQ(cell.attr, 0x07);
    }
    EXPECT_EQ(RowText(Screen(), c.scrolled ? 49 : 50, 1, 6), "bottom");
    if (c.scrolled) {
      // The new last line is blank in the attribute current at the scroll.
      for (int column = 1; column <= 80; ++column) {
        if (c.drawn && column == c.column) continue;
        ASSERT_EQ(Screen().At(column, 50), (Cell{' ', 0x1E})) << "column " << column;
      }
    }
  }
}

TEST_F(ConsoleTest, FormattedOutputPastTheEndOfTheScreenStaysInside) {
  // A multiple of the 80-column width, so the text ends exactly at a row's edge and the next
  // output starts in column 1.
  const std::string long_text(10000, 'x');
  _wscroll = 1;
  gotoxy(1, 1);
  cprintf("%s%2d", long_text.c_str(), 7);
  // 10000 characters are exactly 125 rows: the number starts the last row.
  EXPECT_EQ(RowText(Screen(), 49), std::string(80, 'x'));
  // The last x fills column 80 of row 50 and scrolls, leaving that row blank for " 7" and the
  // cursor in column 3.
  EXPECT_EQ(RowText(Screen(), 50, 1, 3), " 7 ");
  EXPECT_EQ(Column(), 3);
  EXPECT_EQ(Row(), 50);

  _wscroll = 0;
  clrscr();
  gotoxy(1, 3);
  cprintf("%s|%-5s|%c", long_text.c_str(), "ab", 'Z');
  // 10000 characters wrap onto row 3 itself: 10000 = 125 rows of 80.
  EXPECT_EQ(RowText(Screen(), 3, 1, 9), "|ab   |Zx");
  EXPECT_EQ(RowText(Screen(), 2), std::string(80, ' '));
  EXPECT_EQ(RowText(Screen(), 4), std::string(80, ' '));
}

TEST_F(ConsoleTest, PrintfFormattingAndTheCharactersCount) {
  gotoxy(1, 1);
  // The width of 2 is a minimum, so 100 keeps its three digits. The pieces with their bars are 3 +
  // 3 + 3 + 4 + 3 characters, and the final A makes 17.
  EXPECT_EQ(cprintf("%2d|%2d|%2d|%2d|%s|%c", 7, 15, -1, 100, "ok", 65), 17);
  EXPECT_EQ(RowText(Screen(), 1, 1, 17), " 7|15|-1|100|ok|A");
}

TEST_F(ConsoleTest, GotoxyOffTheScreenIsIgnored) {
  const std::array<std::array<int, 2>, 8> off = {
      {{0, 1}, {1, 0}, {81, 1}, {1, 51}, {-1, 5}, {5, -1}, {0, 0}, {32767, 32767}}};
  // A known position away from the corner, so a call that clamped or homed the cursor would show.
  gotoxy(10, 20);
  for (const auto& position : off) {
    gotoxy(position[0], position[1]);
    EXPECT_EQ(Column(), 10) << position[0] << "," << position[1];
    EXPECT_EQ(Row(), 20) << position[0] << "," << position[1];
  }
  gotoxy(80, 50);
  EXPECT_EQ(Column(), 80);
  EXPECT_EQ(Row(), 50);

  // The limit follows the current mode: row 26 was valid a moment ago in 50 rows.
  textmode(C80);
  gotoxy(1, 26);
  EXPECT_EQ(Row(), 1) << "row 26 is off the 25-row screen";
}

TEST_F(ConsoleTest, RectanglesOffTheScreenOrInvertedAreRefused) {
  struct Case {
    int left, top, right, bottom;
  };
  // The first four break one bound each by a single cell, the next two have their edges reversed,
  // and the last two lie wholly off the screen.
  const Case refused[] = {{0, 1, 79, 50}, {1, 0, 79, 50}, {1, 1, 81, 50},   {1, 1, 79, 51},
                          {10, 1, 9, 50}, {1, 10, 79, 9}, {-5, -5, -1, -1}, {81, 51, 90, 60}};
  gotoxy(1, 1);
  cprintf("screen before");
  const std::vector<std::string> before = ScreenText(Screen());
  for (const Case& c : refused) {
    // A full 80 x 50 screen takes 8000 bytes. The buffer is two bytes longer, and its 0xAA fill
    // shows a write anywhere in it.
    std::vector<unsigned char> buffer(8002, 0xAA);
    EXPECT_EQ(gettext(c.left, c.top, c.right, c.bottom, buffer.data()), 0);
    EXPECT_EQ(buffer, std::vector<unsigned char>(8002, 0xAA)) << "gettext wrote";
    // The buffer still holds 0xAA, so even a partial copy would change the screen text.
    EXPECT_EQ(puttext(c.left, c.top, c.right, c.bottom, buffer.data()), 0);
    EXPECT_EQ(ScreenText(Screen()), before) << "puttext wrote";
  }
  textmode(C80);
  std::vector<unsigned char> buffer(8002, 0xAA);
  EXPECT_EQ(gettext(1, 1, 79, 50, buffer.data()), 0) << "rows 26-50 do not exist in 80 x 25";
}

TEST_F(ConsoleTest, GettextAndPuttextCopyTwoByteCellsRowByRow) {
  _wscroll = 0;  // so the last cell does not scroll the screen
  for (int row = 1; row <= 50; ++row) {
    for (int column = 1; column <= 80; ++column) {
      gotoxy(column, row);
      textattr((row * 7 + column) & 0xFF);
      // cprintf acts on bytes 7, 8, 10 and 13 and draws no glyph for them, as at row 3, column 26,
      // where 266 & 0xFF is 10. The cells checked by value below avoid those bytes.
      cprintf("%c", (row * 80 + column) & 0xFF);
    }
  }
  std::vector<unsigned char> saved(8000);
  ASSERT_EQ(gettext(1, 1, 80, 50, saved.data()), 1);
  // A cell is stored as character, then attribute: row 1, column 1 gives 81 and 7 + 1 = 8, and the
  // next cell starts at byte 2.
  EXPECT_EQ(saved[0], (80 + 1) & 0xFF);
  EXPECT_EQ(saved[1], 8);
  EXPECT_EQ(saved[2], (80 + 2) & 0xFF);

  // Three columns by two rows at two bytes a cell, 12 bytes in all, so index 11 is the attribute
  // of the last cell.
  unsigned char corner[2 * 3 * 2];
  ASSERT_EQ(gettext(78, 49, 80, 50, corner), 1);
  EXPECT_EQ(corner[0], (49 * 80 + 78) & 0xFF);
  EXPECT_EQ(corner[6], (50 * 80 + 78) & 0xFF);  // second row starts after three cells
  EXPECT_EQ(corner[11], (50 * 7 + 80) & 0xFF);

  gotoxy(33, 22);
  textattr(0x07);
  // Clears the cells so that puttext has to restore them, and also homes the cursor, which is why
  // position 1, 1 is expected at the end.
  clrscr();
  ASSERT_EQ(puttext(1, 1, 80, 50, saved.data()), 1);
  std::vector<unsigned char> again(8000);
  ASSERT_EQ(gettext(1, 1, 80, 50, again.data()), 1);
  EXPECT_EQ(again, saved);
  EXPECT_EQ(Column(), 1) << "the rectangle services do not move the cursor";
  EXPECT_EQ(Row(), 1);
}

TEST_F(ConsoleTest, TextmodeResetsTheConsole) {
  // Attribute, cursor shape and position are all moved off their starting values first, so the
  // checks below prove a reset.
  textattr(0x1F);
  _setcursortype(kNoCursor);
  gotoxy(40, 45);
  cprintf("x");
  textmode(C80);
  EXPECT_EQ(Screen().Rows(), 25);
  EXPECT_EQ(Screen().Attribute(), TextScreen::kStartAttribute);
  EXPECT_TRUE(Screen().CursorVisible());
  EXPECT_EQ(Column(), 1);
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(RowText(Screen(), 1), std::string(80, ' '));
  EXPECT_EQ(Screen().At(1, 1).attr, TextScreen::kStartAttribute);

  textmode(C4350);
  EXPECT_EQ(Screen().Rows(), 50);
  _setcursortype(kNoCursor);
  EXPECT_FALSE(Screen().CursorVisible());
  _setcursortype(kNormalCursor);
  EXPECT_TRUE(Screen().CursorVisible());
}

TEST_F(ConsoleTest, ClrscrFillsWithTheCurrentAttribute) {
  textbackground(7);
  textcolor(15);
  // Moves off the corner, so the final position shows that clrscr homes the cursor.
  gotoxy(5, 5);
  clrscr();
  EXPECT_EQ(Screen().At(1, 1), (Cell{' ', 0x7F}));
  EXPECT_EQ(Screen().At(80, 50), (Cell{' ', 0x7F}));
  EXPECT_EQ(Column(), 1);
  EXPECT_EQ(Row(), 1);
}

TEST_F(ConsoleTest, GetchGivesZeroThenTheScanCodeOfAnExtendedKey) {
  // An extended key takes two reads, 0 and then its scan code, so these keys last for exactly four
  // calls.
  console.Keys({'a', kExtendedKey, kScanUp, kKeyEsc});
  EXPECT_EQ(getch(), 'a');
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(getch(), kScanUp);
  EXPECT_EQ(getch(), kKeyEsc);
  // With no keys left getch throws and does not wait, so a test that reads too much ends at once.
  EXPECT_THROW(getch(), ScriptExhausted);
}

TEST_F(ConsoleTest, TheBeepIsRecordedOnAVirtualClock) {
  sound(300);
  delay(50);
  nosound();
  delay(20);
  sound(440);
  nosound();
  // A tone lasts as long as the delays between sound and nosound. The 20 ms come after nosound and
  // belong to no tone, and the second tone has no delay and lasts 0.
  EXPECT_EQ(console.Tones(), (std::vector<RecordedTone>{{300, 50}, {440, 0}}));
  EXPECT_EQ(console.Beeps(), 1);
  EXPECT_EQ(console.Delays(), (std::vector<unsigned>{50, 20}));
  // Every delay moves the clock, with or without a tone: 50 + 20 = 70.
  EXPECT_EQ(console.ClockMs(), 70);
}

}  // namespace

// The general help window: the 50 lines it draws over columns 7-73, the key
// that closes it, and the screen it puts back.
#include "screen/help_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/conio.h"
#include "console/pc_keys.h"
#include "editor_fixture.h"
#include "screen_snapshot.h"

namespace {

// Fills the 80x50 screen with a known pattern and keeps a copy in `before`, so each test can tell
// a restored or untouched cell from a changed one.
class HelpWindowTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    textmode(C4350);
    // The same wrap and cursor state that DrawFrame leaves behind, set by hand because these tests
    // open the window without drawing the frame.
    _wscroll = 0;
    _setcursortype(kNoCursor);
    // Every character code in many attributes, so a cell put back from the
    // wrong place, or half of one, shows.
    std::vector<unsigned char> cells(80 * 50 * 2);
    for (std::size_t cell = 0; cell < 80 * 50; ++cell) {
      cells[2 * cell] = static_cast<unsigned char>(cell);
      // No two cells get the same pair. The character repeats every 256 cells, and so would cell *
      // 7 (256 * 7 wraps to 0), so cell / 256 is added: cell 0 gives (0, 0) and cell 256 gives (0,
      // 1).
      cells[2 * cell + 1] = static_cast<unsigned char>(cell * 7 + cell / 256);
    }
    puttext(1, 1, 80, 50, cells.data());
    // Read back from the screen after puttext, so later comparisons are cell against cell, not
    // against the raw bytes.
    before = Cells(Screen());
  }

  // Row by row, left to right; Before() relies on this order for its index.
  static std::vector<Cell> Cells(const TextScreen& screen) {
    std::vector<Cell> cells;
    for (int row = 1; row <= 50; ++row) {
      for (int column = 1; column <= 80; ++column) cells.push_back(screen.At(column, row));
    }
    return cells;
  }
  // Takes 1-based screen coordinates: column 80 of row 2 is index 80 + 79 = 159.
  const Cell& Before(int column, int row) const { return before[(row - 1) * 80 + (column - 1)]; }

  std::vector<Cell> before;
};

// Both numbers are 1-based screen positions, not offsets into the window.
struct HelpText {
  int row, column;
  const char* text;
};

// The window's texts and where each starts; every other field cell is blank.
const HelpText kHelpTexts[] = {
    {3, 32, "GENERAL HELP"},
    {4, 32, "------------"},
    {6, 13, "Special keys list..."},
    {8, 17, "ESC = Quits to DOS."},
    {9, 19, "H = This help page."},
    {10, 19, "L = LOAD"},
    {11, 19, "S = SAVE"},
    {12, 11, "UP-CURSOR = Moves SELECTION BAR up ."},
    {13, 10, "DWN-CURSOR = Moves SELECTION BAR down."},
    {14, 11, "Rt-CURSOR = Moves SELECTION BAR to the RIGHT-MOST COLLUM."},
    {15, 11, "Lt-CURSOR = Moves SELECTION BAR to the LEFT-MOST COLLUM."},
    {16, 15, "Enter = General Action Key.(Puts you into edit mode)"},
    {18, 13, "EDIT Key list..."},
    {20, 17, "ESC = Quits to DOS."},
    {21, 19, "H = This help page."},
    {22, 19, "L = (no funtion while in edit mode )"},
    {23, 19, "S = (no funtion while in edit mode )"},
    {24, 11, "UP-CURSOR = Incriments SELECTED NUMBER up ."},
    {25, 10, "DWN-CURSOR = Incriments SELECTED NUMBER down."},
    {26, 11, "Rt-CURSOR = (no funtion while in edit mode )"},
    {27, 11, "Lt-CURSOR = (no funtion while in edit mode )"},
    {28, 15, "Enter = General Action Key.(TAKES you OUT of edit mode)"},
    {31, 11, "Procedure:"},
    {32, 22, "Begin by moving the cursor bar to the color type"},
    {33, 11, "you wish to change. Hit the ENTER Key to begin EDIT Mode."},
    {34, 11, "now simply run the number up or down with the up/down cursor"},
    {35, 11, "keys till you get the color you want for that line."},
    {36, 11, "Now, hit ENTER again to except the changes and exit the"},
    {37, 11, "EDIT Mode."},
    {39, 14, "Be sure to save your changes before exiting this program."},
    {41, 12, "If You Mess up the colors so bad that you want the default"},
    {42, 11, "colors back simply delete the file KELVAR.COL and"},
    {43, 11, "Kelvarnstoke(tm) will use its default colors and try again."},
    {46, 13, "[Keys]=H,h,L,l,S,s,enter,Esc,cursors."},
    {48, 30, "Any Key to Continue"},
};

// 67 is the window's full width, columns 7 to 73 inclusive.
const std::string kBlankLine(67, ' ');
const std::string kTopBorder =
    " ╔═══════════════════════════════════════════════════════════════╗ ";
const std::string kBottomBorder =
    " ╚═══════════════════════════════════════════════════════════════╝ ";

// Columns 7-73 of `row` while the window is up: a blank, "║", the 63-column
// field with its text (columns 9-71), "║", a blank.
std::string ExpectedLine(int row) {
  if (row == 1 || row == 50) return kBlankLine;
  if (row == 2) return kTopBorder;
  if (row == 49) return kBottomBorder;
  std::string field(63, ' ');
  for (const HelpText& t : kHelpTexts) {
    // Replaces as many blanks as the text has characters, so the field stays 63 wide. Column 9 is
    // offset 0: "GENERAL HELP" at column 32 starts at offset 23. The text of row 34 is 60 long
    // from offset 2, which leaves one blank before the border.
    if (t.row == row) field.replace(t.column - 9, std::string(t.text).size(), t.text);
  }
  // The borders go on last because "║" takes several bytes in the string; while the field is plain
  // ASCII, byte offsets and columns agree.
  return " ║" + field + "║ ";
}

TEST_F(HelpWindowTest, DrawsFiftyLinesWhiteOnBlueOverColumns7To73) {
  bool checked = false;
  // Scripted ahead of the key, so it looks at the screen while the window is still up.
  console.Check([&](const TextScreen& screen) {
    checked = true;
    std::vector<std::string> shown, expected;
    for (int row = 1; row <= 50; ++row) {
      shown.push_back(RowText(screen, row, 7, 73));
      expected.push_back(ExpectedLine(row));
    }
    EXPECT_EQ(DiffRows(shown, expected), "");
    // A few lines exactly as they read.
    EXPECT_EQ(shown[2], " ║                       GENERAL HELP                            ║ ");
    EXPECT_EQ(shown[13], " ║  Rt-CURSOR = Moves SELECTION BAR to the RIGHT-MOST COLLUM.    ║ ");
    EXPECT_EQ(shown[33], " ║  now simply run the number up or down with the up/down cursor ║ ");
    EXPECT_EQ(shown[47], " ║                     Any Key to Continue                       ║ ");

    for (int row = 1; row <= 50; ++row) {
      EXPECT_EQ(RowAttributes(screen, row, {{0x1F, 'B'}}, 7, 73), std::string(67, 'B'))
          << "row " << row;
      // The screen's outer columns and the two that touch the window, so a line drawn one cell too
      // wide on either side shows.
      for (const int column : {1, 6, 74, 80}) {
        EXPECT_TRUE(screen.At(column, row) == Before(column, row)) << column << "," << row;
      }
    }
  });
  console.Keys({kKeyEsc});
  PopDwnGeneralHelp();
  // Without this flag the test would pass even if the callback never ran.
  EXPECT_TRUE(checked);
}

TEST_F(HelpWindowTest, SavesColumns1To79CellByCellIntoBuffer) {
  console.Check([&](const TextScreen&) {
    for (int row = 1; row <= 50; ++row) {
      for (int column = 1; column <= 79; ++column) {
        // Two bytes a cell, character then attribute, with 79 cells to a row rather than 80:
        // column 1 of row 2 is cell 79, at bytes 158 and 159.
        const std::size_t at = 2 * static_cast<std::size_t>((row - 1) * 79 + (column - 1));
        // The cast keeps codes from 128 up comparable if char is signed. A failed ASSERT leaves
        // only this lambda, at the first wrong cell, and the test still goes on to the key.
        ASSERT_EQ(static_cast<std::uint8_t>(Buffer[at]), Before(column, row).ch)
            << column << "," << row;
        ASSERT_EQ(static_cast<std::uint8_t>(Buffer[at + 1]), Before(column, row).attr)
            << column << "," << row;
      }
    }
  });
  console.Keys({kKeyEsc});
  PopDwnGeneralHelp();
}

TEST_F(HelpWindowTest, PutsColumns1To79BackExactlyAndLeavesColumn80Alone) {
  // Column 80 changes while the window is up; the window must not put the
  // old column back, since it never saved it.
  std::vector<unsigned char> column80(50 * 2);
  for (std::size_t row = 0; row < 50; ++row) {
    column80[2 * row] = 'Z';
    // `row` counts from 0 here, hence the row - 1 in the check below.
    column80[2 * row + 1] = static_cast<unsigned char>(row);
  }
  console.Check([&](const TextScreen&) { puttext(80, 1, 80, 50, column80.data()); });
  console.Keys({kKeyEsc});
  PopDwnGeneralHelp();

  for (int row = 1; row <= 50; ++row) {
    for (int column = 1; column <= 79; ++column) {
      ASSERT_TRUE(Screen().At(column, row) == Before(column, row)) << column << "," << row;
    }
    EXPECT_TRUE(Screen().At(80, row) == (Cell{'Z', static_cast<std::uint8_t>(row - 1)}))
        << "row " << row;
  }
  // Attribute and cursor stay as the window's drawing left them: column 74 is just past its last
  // column, 73, on row 50.
  EXPECT_EQ(Screen().Attribute(), 0x1F);
  EXPECT_EQ(Screen().CursorColumn(), 74);
  EXPECT_EQ(Screen().CursorRow(), 50);
  EXPECT_FALSE(Screen().CursorVisible());
}

// A key that arrives as two codes must be read as two. If only the first were taken, the scan code
// would reach the caller as a key press of its own.
TEST_F(HelpWindowTest, AnyKeyClosesItAndAnExtendedKeyIsTakenWhole) {
  struct Case {
    const char* key;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"Esc", {kKeyEsc}},
      {"H", {'H'}},
      {"Enter", {kKeyEnter}},
      {"Up", {kExtendedKey, kScanUp}},
      {"Down", {kExtendedKey, kScanDown}},
      {"F1", {kExtendedKey, kScanF1}},
      {"extended key with scan code 0", {kExtendedKey, 0}},
  };
  for (const Case& c : cases) {
    // A new backend for each case, so the read and beep counts start afresh.
    HeadlessBackend keys;
    InstallConsoleBackend(&keys);
    textmode(C4350);
    for (const int code : c.codes) keys.Keys({code});
    // A sentinel: it must still be waiting once the window has closed.
    keys.Keys({'x'});
    PopDwnGeneralHelp();
    EXPECT_EQ(keys.KeyReads(), c.codes.size()) << c.key;
    // Comes after the KeyReads check because this getch is a read of its own.
    EXPECT_EQ(getch(), 'x') << c.key << ": the key after the closing one is the caller's";
    EXPECT_EQ(keys.Beeps(), 0) << c.key;
    EXPECT_EQ(RowText(Screen(), 3, 7, 73), kBlankLine) << c.key << ": the window is gone";
  }
  // The last `keys` is out of scope by now, so the fixture's console has to be the installed one
  // again.
  InstallConsoleBackend(&console);
}

TEST_F(HelpWindowTest, AnEndedSessionPropagatesFromTheKeyWait) {
  console.Signal(session_end::kTerminate);
  EXPECT_THROW(PopDwnGeneralHelp(), ConsoleClosed);

  HeadlessBackend hung_up;
  InstallConsoleBackend(&hung_up);
  textmode(C4350);
  // Only the first half of an extended key arrives, so the session ends at the read for its scan
  // code, not at the first wait.
  hung_up.Keys({kExtendedKey}).HangUp();
  EXPECT_THROW(PopDwnGeneralHelp(), ConsoleClosed);
  // Done before `hung_up` goes out of scope, so the installed backend is one that still exists.
  InstallConsoleBackend(&console);
}

}  // namespace

// The frame as the user sees it: every row's text, the raised-panel colours
// (white tops and left edges, black bottoms and right edges), and where it
// leaves the cursor and the console.
#include "screen/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/conio.h"
#include "editor_fixture.h"
#include "screen_snapshot.h"

namespace {

class FrameTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    textmode(C4350);
  }
};

const std::vector<std::string> kFrameRows = {
    "┌──────────────────────────────────────────────────────────────────────────────┐",  // 1
    "│                        Kelvarnstoke(tm) Huecrafterium                        │",  // 2
    "└──────────────────────────────────────────────────────────────────────────────┘",  // 3
    "┌───────────────────────────────────────────────────┐┌───────────┐┌────────────┐",  // 4
    "│  (Foreground)    Color Examples.    (Background)  ││ FORGROUND ││ BACKGROUND │",  // 5
    "└───────────────────────────────────────────────────┘└───────────┘└────────────┘",  // 6
    "┌───────────────────────────────────────────────────┐┌───────────┐┌────────────┐",  // 7
    "│ Income Name       = 15 │ Income  Name        =  7 ││           ││            │",  // 8
    "│                        │ Expense Amount      =  7 ││           ││            │",  // 9
    "│                        │ Expense Status      =  7 ││           ││            │",  // 10
    "│                        │ Expense Date        =  7 ││           ││            │",  // 11
    "│                        │ Expense Comment     =  7 ││           ││            │",  // 12
    "│                        │                          ││           ││            │",  // 13
    "│ Tagged Name       =  9 │                          ││           ││            │",  // 14
    "│ Tagged Amount     =  9 │                          ││           ││            │",  // 15
    "│ Tagged Date       =  9 │                          ││           ││            │",  // 16
    "│ Tagged Comment    =  9 │                          ││           ││            │",  // 17
    "│ Status UnPaidName = 12 │                          ││           ││            │",  // 18
    "│ Status UnPaidAmt  = 12 │                          ││           ││            │",  // 19
    "│ Status UnPaidStat = 12 │                          ││           ││            │",  // 20
    "│ Status UnPaidDate = 12 │                          ││           ││            │",  // 21
    "│ Status UnPaidAcc  = 12 │                          ││           ││            │",  // 22
    "│ Status PaidName   = 10 │                          ││           ││            │",  // 23
    "│ Status PaidAmount = 10 │                          ││           ││            │",  // 24
    "│ Status PaidStatus = 10 │                          ││           ││            │",  // 25
    "│ Status PaidDate   = 10 │                          ││           ││            │",  // 26
    "│ Status PaidComment= 10 │                          ││           ││            │",  // 27
    "│ Status HOLDName   =  0 │                          ││           ││            │",  // 28
    "│ Status HOLDAmount =  0 │                          ││           ││            │",  // 29
    "│ Status HOLDStatus =  0 │                          ││           ││            │",  // 30
    "│ Status HOLDDate   =  0 │                          ││           ││            │",  // 31
    "│ Status HOLDComment=  0 │                          ││           ││            │",  // 32
    "│                        │ ALT Expense Name    =  3 ││           ││            │",  // 33
    "│                        │ ALT Expense Amount  =  3 ││           ││            │",  // 34
    "│                        │ ALT Expense Status  =  3 ││           ││            │",  // 35
    "│                        │ ALT Expense Date    =  3 ││           ││            │",  // 36
    "│                        │ ALT Expense Comment =  3 ││           ││            │",  // 37
    "│ Cursor            = 14 │ Cursor              =  1 ││           ││            │",  // 38
    "│ Incomes Paydays   = 15 │ Incomes Paydays     =  7 ││           ││            │",  // 39
    "│ Incomes Totals    = 15 │ Incomes Totals      =  7 ││           ││            │",  // 40
    "│                   =    │ ALT Incomes Paydays =  3 ││           ││            │",  // 41
    "│                   =    │ ALT Incomes Totals  =  3 ││           ││            │",  // 42
    "│                                                   ││           ││            │",  // 43
    "└───────────────────────────────────────────────────┘└───────────┘└────────────┘",  // 44
    "┌──────────────────────────────────────────────────────────────────────────────┐",  // 45
    "│ Command line Help.                                                           │",  // 46
    "│                                                                              │",  // 47
    "│ (L) Load, (S) Save, (H) Help!                                                │",  // 48
    "│ KEYS Cursor movement= ▲=up ▼=down ◄=left ►=right   Enter= enter/leave EDIT.  │",  // 49
    "└──────────────────────────────────────────────────────────────────────────────┘",  // 50
};

// W: white on light grey (0x7F), k: black on light grey (0x70).
const AttributeLegend kFrameColours = {{0x7F, 'W'}, {0x70, 'k'}};
const std::string kTopBorder =
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
const std::string kBottomBorder =
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk";
// Title row and footer rows: one box across the screen.
const std::string kWideRow =
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWk";
// Header row 5 and rows 8-43: label box, foreground box, background box.
const std::string kBoxedRow =
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWkWWWWWWWWWWWWkWWWWWWWWWWWWWk";

std::string ExpectedColours(int row) {
  if (row == 1 || row == 4 || row == 7 || row == 45) return kTopBorder;
  if (row == 3 || row == 6 || row == 44 || row == 50) return kBottomBorder;
  if (row == 2 || row >= 46) return kWideRow;
  return kBoxedRow;  // 5 and 8-43
}

// Every row whose colours differ from the raised-panel look, empty if none.
std::string ColourDiff(const TextScreen& screen) {
  std::string report;
  for (int row = 1; row <= 50; ++row) {
    const std::string actual = RowAttributes(screen, row, kFrameColours);
    if (actual == ExpectedColours(row)) continue;
    report += "row " + std::to_string(row) + "\n  expected " + ExpectedColours(row) +
              "\n  actual   " + actual + "\n";
  }
  return report;
}

TEST_F(FrameTest, EveryRowShowsItsTextInItsColours) {
  DrawFrame();
  EXPECT_EQ(DiffRows(ScreenText(Screen()), kFrameRows), "") << DumpScreen(Screen());
  EXPECT_EQ(ColourDiff(Screen()), "");
}

TEST_F(FrameTest, LeavesCursorOnLastRowUnscrolledAndWrapOff) {
  _setcursortype(kNormalCursor);
  DrawFrame();
  EXPECT_EQ(Screen().CursorColumn(), 1);
  EXPECT_EQ(Screen().CursorRow(), 50);
  EXPECT_EQ(Screen().Attribute(), 0x7F);
  EXPECT_EQ(_wscroll, 0);
  EXPECT_FALSE(Screen().CursorVisible());
  // A scroll would have pushed the title box's top border off row 1.
  EXPECT_EQ(RowText(Screen(), 1), kFrameRows[0]);
}

TEST_F(FrameTest, DoesNotDependOnWhatWasShownOrTheAttributeBefore) {
  std::vector<unsigned char> cells(80 * 50 * 2);
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = '#';
    cells[i + 1] = 0x1E;
  }
  ASSERT_EQ(puttext(1, 1, 80, 50, cells.data()), 1);
  textattr(0x9E);  // with the blink bit, which must not reach the frame
  DrawFrame();
  EXPECT_EQ(DiffRows(ScreenText(Screen()), kFrameRows), "") << DumpScreen(Screen());
  EXPECT_EQ(ColourDiff(Screen()), "");
}

}  // namespace

// The frame as the user sees it: every row's text, the raised-panel colours
// (white tops and left edges, black bottoms and right edges), and where it
// leaves the cursor and the console.
#include "screen/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/conio.h"
#include "editor_fixture.h"
#include "expected_screens.h"
#include "screen_snapshot.h"

namespace {

class FrameTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    textmode(C4350);
  }
};

const std::vector<std::string> kFrameRows = FrameScreenRows();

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

// Which part of the 80 x 50 screen a smaller terminal shows.
#include <gtest/gtest.h>

#include <cstdint>

#include "console/text_screen.h"
#include "console/viewport.h"

namespace {

TEST(Viewport, FitsTheScreenIntoEveryTerminalSize) {
  struct Case {
    const char* what;
    int terminal_rows, terminal_columns, focus_row, previous_top;
    Viewport expected;  // top, left, rows, columns, notice
  };
  const Case cases[] = {
      {"exact size", 50, 80, 8, 0, {0, 0, 50, 80, false}},
      {"larger: top left", 60, 132, 42, 0, {0, 0, 50, 80, false}},
      {"24 lines, bar at the top", 24, 80, 8, 0, {0, 0, 23, 80, true}},
      {"24 lines, bar one row below", 24, 80, 24, 0, {1, 0, 23, 80, true}},
      {"24 lines, bar on the last grid row", 24, 80, 42, 0, {19, 0, 23, 80, true}},
      {"24 lines, bar back up within view", 24, 80, 30, 19, {19, 0, 23, 80, true}},
      {"24 lines, bar above the view", 24, 80, 12, 19, {11, 0, 23, 80, true}},
      {"no bar yet keeps the view", 24, 80, 0, 5, {5, 0, 23, 80, true}},
      {"grown: old top is clamped", 45, 80, 0, 19, {6, 0, 44, 80, true}},
      {"tall but narrow: notice below", 60, 70, 8, 0, {0, 4, 50, 70, true}},
      {"narrow shifts to the value cells", 50, 60, 8, 0, {0, 14, 49, 60, true}},
      {"only the notice line", 1, 80, 8, 0, {0, 0, 0, 80, true}},
  };
  for (const Case& c : cases) {
    const Viewport view =
        FitScreen(c.terminal_rows, c.terminal_columns, 50, c.focus_row, c.previous_top);
    EXPECT_EQ(view, c.expected) << c.what << ": got top " << view.top << " left " << view.left
                                << " rows " << view.rows << " columns " << view.columns
                                << " notice " << view.notice;
  }
}

TEST(Viewport, SizeNoticeNamesBothSizes) {
  EXPECT_EQ(SizeNotice(24, 80), "Huecrafterium needs 80 x 50; this terminal is 80 x 24.");
  EXPECT_EQ(SizeNotice(50, 132), "Huecrafterium needs 80 x 50; this terminal is 132 x 50.");
}

class SelectionRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.SetMode(50);
    screen.SetAttribute(0x7F);
    screen.Clear();
    for (int row = 8; row <= 42; ++row) {
      for (int column : {59, 60, 73, 74}) screen.At(column, row).attr = 0x3F;
    }
  }
  void Look(int row, std::uint8_t foreground_cell, std::uint8_t background_cell) {
    screen.At(59, row).attr = screen.At(60, row).attr = foreground_cell;
    screen.At(73, row).attr = screen.At(74, row).attr = background_cell;
  }
  TextScreen screen;
};

TEST_F(SelectionRowTest, FindsTheBarInEveryLookAndUnderTheHelpWindow) {
  EXPECT_EQ(SelectionRow(screen), 0) << "no bar drawn yet";
  Look(20, 0x3E, 0x0E);
  EXPECT_EQ(SelectionRow(screen), 20) << "bar on the background cell";
  Look(20, 0x3F, 0x3F);
  Look(33, 0x0E, 0x3E);
  EXPECT_EQ(SelectionRow(screen), 33) << "bar on the foreground cell";
  Look(33, 0x1F, 0x3E);
  EXPECT_EQ(SelectionRow(screen), 33) << "edit mode on the foreground cell";
  // The help window paints columns 7-73 of every row white on blue.
  for (int row = 1; row <= 50; ++row) {
    for (int column = 7; column <= 73; ++column) screen.At(column, row).attr = 0x1F;
  }
  EXPECT_EQ(SelectionRow(screen), 33) << "help window over the edit cell";
}

}  // namespace

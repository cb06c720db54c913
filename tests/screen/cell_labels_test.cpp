// The labels of the value cells, as the frame prints them.
#include "screen/cell_labels.h"

#include <gtest/gtest.h>

#include "colorset/item_grid.h"

namespace {

TEST(CellLabelsTest, LabelsAsTheFrameShowsThem) {
  // The `which` of 7 in row 34 expects the same label as 1, and row -1 expects an empty label
  // rather than a failure.
  const struct {
    int row, which;
    const char* label;
  } kCells[] = {
      {0, 0, "Income Name"},
      {0, 1, "Income  Name"},
      {1, 0, ""},
      {1, 1, "Expense Amount"},
      {5, 0, ""},
      {5, 1, ""},
      {7, 0, "Tagged Amount"},
      {7, 1, ""},
      {19, 0, "Status PaidComment"},
      {24, 0, "Status HOLDComment"},
      {29, 1, "ALT Expense Comment"},
      {30, 0, "Cursor"},
      {30, 1, "Cursor"},
      {33, 0, ""},
      {34, 1, "ALT Incomes Totals"},
      {34, 7, "ALT Incomes Totals"},
      {35, 0, ""},
      {-1, 1, ""},
  };
  for (const auto& cell : kCells) {
    EXPECT_EQ(CellLabel(cell.row, cell.which), cell.label) << cell.row << "," << cell.which;
  }
}

// Ties the labels to the grid: a label is non-empty exactly where sEditable is non-zero. The `!=
// 0` turns the entry into a bool, so the comparison holds whatever non-zero number the grid
// stores.
TEST(CellLabelsTest, ExactlyTheCellsWithAVariableHaveALabel) {
  for (int row = 0; row < kGridRows; ++row) {
    for (int which = 0; which < 2; ++which) {
      EXPECT_EQ(!CellLabel(row, which).empty(), sEditable[row][which] != 0) << row << "," << which;
    }
  }
}

}  // namespace

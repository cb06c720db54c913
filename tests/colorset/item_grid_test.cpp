// The item grid, the editability table and stepping a cell's colour.
#include <gtest/gtest.h>

#include <set>

#include "colorset/item_grid.h"
#include "colorset_tables.h"

namespace {

// Compares the grid functions with kGrid, a table of member pointers in which a null entry marks
// an empty cell. Expected reads that table and Address turns an entry into a location in
// gColorSet, the global set that GridVariable points into and DoCount changes. The stepping tests
// put known values into gColorSet, call DoCount and compare the whole set, so a change to the
// wrong variable fails as well. Expected does no bounds check: row must be 0 to 34 and column 0 or
// 1.
Member Expected(int row, int column) { return kGrid[row][column]; }

// The null check comes first because applying a null member pointer is undefined; an empty cell
// becomes a null address, as GridVariable reports it.
std::int16_t* Address(Member member) { return member ? &(gColorSet.*member) : nullptr; }

// gColorSet outlives each test, so it is put back to the defaults before and after; otherwise one
// test's steps would leak into the next.
class ItemGridTest : public ::testing::Test {
 protected:
  void SetUp() override { gColorSet = ColorSet{}; }
  void TearDown() override { gColorSet = ColorSet{}; }
};

TEST(ColorSetDefaults, EachVariableHoldsItsBuiltInDefault) {
  // Listed in the order of kVariables, since the loop pairs the two by index.
  const int defaults[42] = {15, 7,  15, 7,  7,  15, 7,  15, 7,  15, 9,  9, 9, 9,
                            12, 12, 12, 12, 12, 10, 10, 10, 10, 10, 0,  0, 0, 0,
                            0,  3,  3,  3,  3,  3,  14, 1,  15, 7,  15, 7, 3, 3};
  const ColorSet set;
  for (int i = 0; i < 42; ++i)
    EXPECT_EQ(set.*kVariables[i].member, defaults[i]) << kVariables[i].name;
}

TEST_F(ItemGridTest, EveryCellMapsToItsVariableAndEditableAgrees) {
  for (int row = 0; row < 35; ++row) {
    for (int column = 0; column < 2; ++column) {
      SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << column);
      EXPECT_EQ(GridVariable(row, column), Address(Expected(row, column)));
      // The editability table must be non-zero exactly where the grid holds a variable.
      EXPECT_EQ(sEditable[row][column] != 0, Expected(row, column) != nullptr);
      EXPECT_TRUE(sEditable[row][column] == 0 || sEditable[row][column] == 1);
    }
  }
}

TEST_F(ItemGridTest, AnyNonZeroColumnIsTheBackgroundAndRowsOutsideTheGridAreEmpty) {
  for (int row = 0; row < 35; ++row) {
    // Column 0 is the foreground and anything else the background, negative numbers included.
    for (int column : {2, 7, -1, 32767}) {
      EXPECT_EQ(GridVariable(row, column), GridVariable(row, 1)) << row << " " << column;
    }
  }
  for (int row : {-32768, -35, -1, 35, 36, 100, 32767}) {
    for (int column : {0, 1, 7}) EXPECT_EQ(GridVariable(row, column), nullptr) << row;
  }
}

TEST_F(ItemGridTest, ThirtyEightCellsHoldThirtyEightDistinctVariables) {
  std::set<const std::int16_t*> seen;
  int foreground = 0, background = 0;
  for (int row = 0; row < 35; ++row) {
    // The comma operator keeps the count and the insertion under the same if, so an empty cell
    // does neither.
    if (const auto* v = GridVariable(row, 0)) ++foreground, seen.insert(v);
    if (const auto* v = GridVariable(row, 1)) ++background, seen.insert(v);
  }
  EXPECT_EQ(foreground, 23);
  EXPECT_EQ(background, 15);
  // 23 + 15 = 38 distinct addresses, so no variable sits in two cells.
  EXPECT_EQ(seen.size(), 38u);
  for (Member off_grid : {&ColorSet::sGLOBFCAmt, &ColorSet::sGLOBFCDate, &ColorSet::sGLOBFCAcc,
                          &ColorSet::sGLOBStatusFC}) {
    EXPECT_EQ(seen.count(&(gColorSet.*off_grid)), 0u);
  }
}

TEST_F(ItemGridTest, DoCountStepsWithinZeroToFifteenOnly) {
  struct Case {
    const char* what;
    int row, column;
    int start, step, expected;
  };
  // A step is taken only when the full sum lies in 0 to 15; otherwise the value stays as it was
  // and is not clamped. The start itself may be out of range: 16 - 1 = 15 is accepted, while 20 -
  // 1 = 19 leaves 20.
  const Case cases[] = {
      {"up at 15 stays", 0, 0, 15, +1, 15},
      {"down at 0 stays", 20, 0, 0, -1, 0},
      {"up to 15", 6, 0, 14, +1, 15},
      {"down to 0", 25, 1, 1, -1, 0},
      {"ordinary step up", 7, 0, 9, +1, 10},
      {"ordinary step down", 34, 1, 3, -1, 2},
      {"loaded 16 steps down into range", 10, 0, 16, -1, 15},
      {"loaded -1 steps up into range", 4, 1, -1, +1, 0},
      {"loaded 16 cannot step up", 10, 0, 16, +1, 16},
      {"loaded -1 cannot step down", 4, 1, -1, -1, -1},
      {"loaded 20 stays going down", 15, 0, 20, -1, 20},
      {"loaded 20 stays going up", 15, 0, 20, +1, 20},
      {"loaded -5 stays going up", 26, 1, -5, +1, -5},
      {"loaded -5 stays going down", 26, 1, -5, -1, -5},
      {"10 + 5 gives 15", 30, 0, 10, +5, 15},
      {"12 + 5 is refused", 30, 1, 12, +5, 12},
      {"5 - 5 gives 0", 31, 1, 5, -5, 0},
      {"3 - 4 is refused", 32, 0, 3, -4, 3},
      {"-32768 down does not wrap", 0, 1, -32768, -1, -32768},
      {"32767 up does not wrap", 0, 0, 32767, +1, 32767},
      // Both sums wrap into 0..15 in 16 bits.
      {"-32768 - 32768 does not wrap to 0", 33, 1, -32768, -32768, -32768},
      {"-32760 - 32768 does not wrap to 8", 24, 0, -32760, -32768, -32760},
      {"32767 + 32767 stays", 12, 0, 32767, 32767, 32767},
      {"column 7 steps the background", 30, 7, 4, +1, 5},
      {"column -1 steps the background", 0, -1, 4, -1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Columns such as 7 and -1 are folded to 1 here, because kGrid has just two columns to index.
    const Member member = Expected(c.row, c.column == 0 ? 0 : 1);
    ASSERT_NE(member, nullptr);
    gColorSet = ColorSet{};
    gColorSet.*member = static_cast<std::int16_t>(c.start);
    // The expected set differs from the start in this one member, so the comparison also catches a
    // step that touches a neighbour.
    ColorSet expected = gColorSet;
    expected.*member = static_cast<std::int16_t>(c.expected);
    DoCount(static_cast<std::int16_t>(c.row), static_cast<std::int16_t>(c.column),
            static_cast<std::int16_t>(c.step));
    EXPECT_EQ(gColorSet, expected);
  }
}

TEST_F(ItemGridTest, DoCountOnAnEmptyCellOrOutsideTheGridChangesNothing) {
  const ColorSet before = DistinctSet(2);  // values 2..43, some steppable either way
  for (int row = 0; row < 35; ++row) {
    for (int column = 0; column < 2; ++column) {
      if (Expected(row, column) != nullptr) continue;
      for (int step : {+1, -1}) {
        gColorSet = before;
        DoCount(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column),
                static_cast<std::int16_t>(step));
        EXPECT_EQ(gColorSet, before) << "row " << row << ", column " << column;
      }
    }
  }
  for (int row : {-32768, -1, 35, 36, 32767}) {
    for (int column : {0, 1, 7}) {
      gColorSet = before;
      DoCount(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), 1);
      EXPECT_EQ(gColorSet, before) << "row " << row;
    }
  }
}

TEST_F(ItemGridTest, TheFourVariablesOffTheGridNeverStep) {
  const Member off_grid[] = {&ColorSet::sGLOBFCAmt, &ColorSet::sGLOBFCDate, &ColorSet::sGLOBFCAcc,
                             &ColorSet::sGLOBStatusFC};
  // From 8 each step used below lands in range, from 8 - 8 = 0 to 8 + 7 = 15, so the range rule
  // would not hide a wrong hit.
  for (Member m : off_grid) gColorSet.*m = 8;
  for (int row = -2; row < 38; ++row) {
    for (int column : {0, 1, 7}) {
      // The steps add up to -1, so a variable reached by mistake ends at 7 and does not drift back
      // to 8.
      for (int step : {+1, -1, +7, -8}) {
        DoCount(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column),
                static_cast<std::int16_t>(step));
      }
    }
  }
  for (Member m : off_grid) EXPECT_EQ(gColorSet.*m, 8);
}

}  // namespace

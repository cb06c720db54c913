// The variables by name: declaration order, values, and the grid cells.
#include "colorset/color_variables.h"

#include <gtest/gtest.h>

#include <string>

#include "colorset/item_grid.h"
#include "colorset_tables.h"

namespace {

// Checks that several views of one ColorSet agree: the kVariables table, the ColorVariable
// enumeration, the grid lookups and the file order. Each test goes out through one view and comes
// back through another, for example writing by member pointer and reading by enumerator, so an
// entry out of place in either shows up. kNone stands for no variable and has to come back from
// lookups that find nothing.
TEST(ColorVariables, NamesAndValuesInDeclarationOrder) {
  ColorSet set;
  // Every member gets its own number, 100 for the first and 101 for the next, so two swapped
  // entries cannot pass.
  for (int i = 0; i < kColorVariableCount; ++i)
    set.*kVariables[i].member = static_cast<std::int16_t>(100 + i);
  for (int i = 0; i < kColorVariableCount; ++i) {
    const ColorVariable variable = ColorVariableAt(i);
    EXPECT_STREQ(VariableName(variable), kVariables[i].name);
    EXPECT_EQ(ValueOf(set, variable), 100 + i) << kVariables[i].name;
    EXPECT_NE(std::string(VariablePurpose(variable)), "") << kVariables[i].name;
  }
  EXPECT_STREQ(VariableName(ColorVariable::kNone), "");
  EXPECT_STREQ(VariablePurpose(ColorVariable::kNone), "");
}

TEST(ColorVariables, GridCellsNameTheVariableTheGridHolds) {
  int held = 0;
  // One row beyond each end of the grid is included, where both lookups must report nothing.
  for (int row = -1; row <= 35; ++row) {
    for (int column : {0, 1, 5}) {
      const std::int16_t* address = GridVariable(row, column);
      const ColorVariable variable = GridCellVariable(row, column);
      if (address == nullptr) {
        EXPECT_EQ(variable, ColorVariable::kNone) << row << "," << column;
        continue;
      }
      // This has to stop the test, because the next line uses the variable as an index.
      ASSERT_NE(variable, ColorVariable::kNone) << row << "," << column;
      EXPECT_EQ(&(gColorSet.*kVariables[IndexOf(variable)].member), address);
      // Column 5 repeats the background of column 1, so counting it would count those variables
      // twice.
      if (column != 5) ++held;
    }
  }
  EXPECT_EQ(held, 38);
  EXPECT_EQ(GridCellVariable(7, 0), ColorVariable::sGLOBTAGFCAmt);
  EXPECT_EQ(GridCellVariable(34, 1), ColorVariable::sGLOBALTBCTot);
}

}  // namespace

namespace {

TEST(ColorVariables, FileOrderIsTheLayoutOfTheWords) {
  ASSERT_EQ(kColorFileOrder.size(), std::size(kFileWords));
  ColorSet set;
  for (std::size_t i = 0; i < kColorFileOrder.size(); ++i) {
    EXPECT_EQ(kFileWords[i].offset, 32 + 2 * static_cast<int>(i));
    // Written through the enumerator and read through the table's member pointer, so both must
    // reach the same word.
    ValueIn(set, kColorFileOrder[i]) = static_cast<std::int16_t>(i);
    EXPECT_EQ(set.*kFileWords[i].member, static_cast<std::int16_t>(i)) << "word " << i;
  }
}

TEST(ColorVariables, NamedOnlyByTheExactSpelling) {
  for (int i = 0; i < kColorVariableCount; ++i) {
    EXPECT_EQ(VariableNamed(kVariables[i].name), ColorVariableAt(i)) << kVariables[i].name;
  }
  // A difference in case, a trailing space or the enumerator's own name is enough for no match.
  for (const char* text : {"sGLOBBCAcc", "sGLOBFCName ", "sglobfcname", "", "kNone"}) {
    EXPECT_EQ(VariableNamed(text), ColorVariable::kNone) << '"' << text << '"';
  }
}

TEST(ColorVariables, GridCellOfIsTheInverseOfTheGrid) {
  int with_cell = 0;
  for (int i = 0; i < kColorVariableCount; ++i) {
    const auto cell = GridCellOf(ColorVariableAt(i));
    if (!cell) continue;
    ++with_cell;
    EXPECT_EQ(GridCellVariable(cell->sIndex, cell->sWhich), ColorVariableAt(i))
        << kVariables[i].name;
  }
  EXPECT_EQ(with_cell, 38);
  for (const ColorVariable outside :
       {ColorVariable::sGLOBFCAmt, ColorVariable::sGLOBFCDate, ColorVariable::sGLOBFCAcc,
        ColorVariable::sGLOBStatusFC, ColorVariable::kNone}) {
    EXPECT_EQ(GridCellOf(outside), std::nullopt);
  }
  EXPECT_EQ(GridCellOf(ColorVariable::sGLOBBCCursor), (GridCell{30, 1}));
}

}  // namespace

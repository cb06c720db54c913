// The variables by name: declaration order, values, and the grid cells.
#include "colorset/color_variables.h"

#include <gtest/gtest.h>

#include <string>

#include "colorset_tables.h"

namespace {

TEST(ColorVariables, NamesAndValuesInDeclarationOrder) {
  ColorSet set;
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
  for (int row = -1; row <= 35; ++row) {
    for (int column : {0, 1, 5}) {
      const std::int16_t* address = GridVariable(row, column);
      const ColorVariable variable = GridCellVariable(row, column);
      if (address == nullptr) {
        EXPECT_EQ(variable, ColorVariable::kNone) << row << "," << column;
        continue;
      }
      ASSERT_NE(variable, ColorVariable::kNone) << row << "," << column;
      EXPECT_EQ(&(gColorSet.*kVariables[IndexOf(variable)].member), address);
      if (column != 5) ++held;
    }
  }
  EXPECT_EQ(held, 38);
  EXPECT_EQ(GridCellVariable(7, 0), ColorVariable::sGLOBTAGFCAmt);
  EXPECT_EQ(GridCellVariable(34, 1), ColorVariable::sGLOBALTBCTot);
}

}  // namespace

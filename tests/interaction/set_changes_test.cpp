// A load, from start-up or the L key, shows the set as it now stands in
// every value cell, whether the file was read or not.
#include <gtest/gtest.h>

#include "colorset/color_set.h"
#include "console/conio.h"
#include "editor_fixture.h"
#include "interaction/set_changes.h"

namespace {

using SetChanges = EditorTest;

TEST_F(SetChanges, ALoadRedrawsEveryValueCell) {
  textmode(C4350);
  textattr(0x07);
  gColorSet.sGLOBFCName = 3;
  gColorSet.sGLOBBCTot = 12;
  LoadColorSet("Kelvar.Col");  // missing: the set stands as it is
  EXPECT_EQ(Screen().At(59, 8), (Cell{' ', 0x3F}));
  EXPECT_EQ(Screen().At(60, 8), (Cell{'3', 0x3F}));
  EXPECT_EQ(Screen().At(73, 40), (Cell{'1', 0x3F}));
  EXPECT_EQ(Screen().At(74, 40), (Cell{'2', 0x3F}));
  EXPECT_EQ(Screen().At(59, 13), (Cell{' ', 0x3F}));  // row 5 is empty

  WriteBytes("Kelvar.Col", DefaultColorFileBytes());
  LoadColorSet("Kelvar.Col");
  EXPECT_EQ(Screen().At(59, 8), (Cell{'1', 0x3F}));
  EXPECT_EQ(Screen().At(60, 8), (Cell{'5', 0x3F}));
  EXPECT_EQ(Screen().At(73, 40), (Cell{' ', 0x3F}));
  EXPECT_EQ(Screen().At(74, 40), (Cell{'7', 0x3F}));
}

}  // namespace

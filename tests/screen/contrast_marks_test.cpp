// The dots the live sample puts beside text below 4.5:1: where they stand,
// in which colour, and that a readable set shows none.
#include "screen/contrast_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colorset/presets.h"
#include "sample_rows.h"
#include "screen_snapshot.h"

namespace {

SampleInput WithColours(const ColorSet& colours) {
  SampleInput input;
  input.colours = colours;
  input.sIndex = 0;
  input.sWhich = 1;
  return input;
}

// The built-in colours: white, light blue, light red and light green on
// light grey and cyan are all below 4.5:1; only on-hold black and the cursor
// pass.
TEST(ContrastMarks, BuiltInColoursMarkAllButOnHoldAndTheCursor) {
  const std::vector<std::string> expected = {
      "►Salary·             ·25th     ·2,450.00",  // 6
      " Rent from flat·      ·1st       ·600.00",  // 7
      "►Child benefit·       ·7th        ·88.10",  // 8
      " Interest·           ·31st         ·4.75",  // 9
      "                                        ",  // 10
      " Expense     Amount Status  Date Comment",  // 11
      "►Rent·      ·850.00·Due   ·01/12·monthly",  // 12
      " Power·      ·64.20·Due   ·03/12·meter  ",  // 13
      "►Phone·      ·39.99·Due   ·08/12·tagged ",  // 14
      " Water·      ·28.15·Unpaid·10/12·late   ",  // 15
      "►Internet·   ·45.00·Paid  ·12/12·bank   ",  // 16
      " Gym          30.00 Hold   15/12 query  ",  // 17
      " Books        18.50 Due    18/12 cursor ",  // 18
      " Travel·    ·120.00·Due   ·20/12·train  ",  // 19
      "                                        ",  // 20
      "► marks what the selected cell paints:  ",  // 21
      "  name field, background                ",  // 22
      " · marks text below 4.5:1 contrast      ",  // 23
  };
  const LiveSample block = BuildLiveSample(WithColours(ColorSet{}));
  EXPECT_EQ(DiffRows(SampleRows(block), expected, 6), "");

  // Black shows best on light grey and on cyan; the cell keeps painting its
  // field's background and still belongs to its variables.
  const SampleCell& on_grey = block.At(6, 12);
  EXPECT_EQ(on_grey.foreground, 0);
  EXPECT_EQ(on_grey.background, 7);
  EXPECT_EQ(on_grey.foreground_variable, ColorVariable::sGLOBFCName);
  EXPECT_EQ(on_grey.background_variable, ColorVariable::sGLOBBCName);
  const SampleCell& on_cyan = block.At(20, 15);
  EXPECT_EQ(on_cyan.foreground, 0);
  EXPECT_EQ(on_cyan.background, 3);
  EXPECT_EQ(on_cyan.foreground_variable, ColorVariable::sGLOBUnPaidFCStat);
}

TEST(ContrastMarks, OneWeakFieldGetsOneDotInAColourThatShows) {
  ColorSet colours = FindPreset("colour-blind")->colours;
  colours.sGLOBPaidFCAmt = 9;  // light blue on black, 4.1:1
  const LiveSample block = BuildLiveSample(WithColours(colours));
  EXPECT_EQ(SampleRow(block, 16), "►Internet    ·45.00 Paid   12/12 bank   ");
  EXPECT_EQ(block.At(14, 16).foreground, 15);  // white on black
  EXPECT_EQ(block.At(14, 16).background, 0);
  EXPECT_EQ(SampleRow(block, 23), " · marks text below 4.5:1 contrast      ");

  SampleInput unmarked = WithColours(colours);
  unmarked.marks_weak_contrast = false;
  const LiveSample plain = BuildLiveSample(unmarked);
  EXPECT_EQ(SampleRow(plain, 16), "►Internet     45.00 Paid   12/12 bank   ");
  EXPECT_EQ(SampleRow(plain, 23), std::string(40, ' '));
}

TEST(ContrastMarks, ReadablePresetsShowNoDots) {
  for (const char* name : {"high-contrast", "colour-blind", "monochrome"}) {
    SampleInput marked = WithColours(FindPreset(name)->colours), unmarked = marked;
    unmarked.marks_weak_contrast = false;
    const LiveSample a = BuildLiveSample(marked), b = BuildLiveSample(unmarked);
    for (int row = 1; row <= LiveSample::kRows; ++row) {
      for (int column = 1; column <= LiveSample::kColumns; ++column) {
        EXPECT_EQ(a.At(column, row), b.At(column, row)) << name << " " << column << "," << row;
      }
    }
  }
}

}  // namespace

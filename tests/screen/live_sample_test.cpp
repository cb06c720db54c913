// The live sample: literal rows of the block for the built-in colours, the
// colours and variables each field is painted with, the marks of the
// selected cell, and what the panel says about the set it shows.
#include "screen/live_sample.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sample_rows.h"
#include "screen_snapshot.h"

namespace {

using V = ColorVariable;
using namespace live_sample_layout;

// One hex digit per cell: the foreground colours of a row, or the backgrounds.
std::string Colours(const LiveSample& block, int row, bool background) {
  // The digit at index i belongs to column i + 1, so the result is always kColumns long and can be
  // compared with a literal.
  std::string digits;
  for (int column = 1; column <= LiveSample::kColumns; ++column) {
    const SampleCell& cell = block.At(column, row);
    // Indexing the literal needs a colour of 0 to 15, which is the range ShownColour gives.
    digits += "0123456789ABCDEF"[background ? cell.background : cell.foreground];
  }
  return digits;
}

// The sample as start-up shows it: built-in colours, no file, the bar on
// the background cell of grid row 0.
SampleInput StartUp() {
  // Fields not set here keep their defaults; the tests that use this input then change just the
  // one they are about.
  SampleInput input;
  input.marks_weak_contrast = false;  // contrast_marks_test.cpp shows them
  input.sIndex = 0;
  input.sWhich = 1;
  return input;
}

std::set<int> PointerRows(const LiveSample& block) {
  std::set<int> rows;
  for (int row = 1; row <= LiveSample::kRows; ++row) {
    // Row 21 is skipped because it explains the pointer and so carries the same character in that
    // column without marking anything.
    if (row != 21 && block.At(kPointerColumn, row).ch == 0x10) rows.insert(row);
  }
  return rows;
}

// Spells out the whole block, blank rows included, so a text that moves by one column or lands on
// a wrong row shows up as a difference. Rows 3, 23, 24 and 25 are blank here because their
// messages have no cause at start-up; other tests make them appear.
TEST(LiveSample, StartUpRows) {
  const std::vector<std::string> expected = {
      " Kelvarnstoke's lists in these colours  ",  // 1
      " Built-in colours: no usable Kelvar.Col ",  // 2
      "                                        ",  // 3
      "                                        ",  // 4
      " Income             Payday         Total",  // 5
      "►Salary               25th      2,450.00",  // 6
      " Rent from flat        1st        600.00",  // 7
      "►Child benefit         7th         88.10",  // 8
      " Interest             31st          4.75",  // 9
      "                                        ",  // 10
      " Expense     Amount Status  Date Comment",  // 11
      "►Rent        850.00 Due    01/12 monthly",  // 12
      " Power        64.20 Due    03/12 meter  ",  // 13
      "►Phone        39.99 Due    08/12 tagged ",  // 14
      " Water        28.15 Unpaid 10/12 late   ",  // 15
      "►Internet     45.00 Paid   12/12 bank   ",  // 16
      " Gym          30.00 Hold   15/12 query  ",  // 17
      " Books        18.50 Due    18/12 cursor ",  // 18
      " Travel      120.00 Due    20/12 train  ",  // 19
      "                                        ",  // 20
      "► marks what the selected cell paints:  ",  // 21
      "  name field, background                ",  // 22
      "                                        ",  // 23
      "                                        ",  // 24
      "                                        ",  // 25
  };
  const LiveSample block = BuildLiveSample(StartUp());
  EXPECT_EQ(DiffRows(SampleRows(block), expected), "");
}

TEST(LiveSample, StartUpColours) {
  // Each string holds one digit per column. The first is the pointer column: E on black where the
  // pointer stands, 7 on black elsewhere, whatever colours the row itself has. In row 14 the seven
  // F digits are columns 20 to 26, the status field, which keeps its ordinary colour while the
  // rest of the tagged entry is 9.
  struct Case {
    int row;
    const char* foreground;
    const char* background;
  };
  // Headings marked where the selected variable (the name background) paints.
  const Case cases[] = {
      {1, "7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF77", "0000000000000000000000000000000000000000"},
      {5, "7000000000000000777777777777777777777777", "0777777777777777000000000000000000000000"},
      {6, "EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "0777777777777777777777777777777777777777"},
      {7, "7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "0333333333333333333333333333333333333333"},
      {11, "7000000000777777777777777777777777777777", "0777777777000000000000000000000000000000"},
      {12, "EFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "0777777777777777777777777777777777777777"},
      {14, "E999999999999999999FFFFFFF99999999999999", "0777777777777777777777777777777777777777"},
      {15, "7CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC", "0333333333333333333333333333333333333333"},
      {16, "EAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "0777777777777777777777777777777777777777"},
      {17, "7000000000000000000000000000000000000000", "0333333333333333333333333333333333333333"},
      {18, "7EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE", "0111111111111111111111111111111111111111"},
      {21, "E777777777777777777777777777777777777777", "0000000000000000000000000000000000000000"},
  };
  const LiveSample block = BuildLiveSample(StartUp());
  for (const Case& c : cases) {
    // Foreground and background are compared apart, so a failure tells which of the two is wrong.
    EXPECT_EQ(Colours(block, c.row, false), c.foreground) << "row " << c.row;
    EXPECT_EQ(Colours(block, c.row, true), c.background) << "row " << c.row;
  }
}

// Which variables paint each field: (row, first column, last column) ->
// (foreground, background). Together the rows name all 42 variables.
TEST(LiveSample, FieldsTraceToTheirVariables) {
  // `first` and `last` are both included, so a row's fields must join without a gap: 2-10, 11-19,
  // 20-26, 27-32 and 33-40 cover an expense line from column 2 to its end.
  struct Case {
    int row, first, last;
    V foreground, background;
  };
  const Case cases[] = {
      // Income: name, payday, total on plain and alternate rows.
      {6, 2, 16, V::sGLOBFCName, V::sGLOBBCName},
      {6, 17, 26, V::sGLOBFCPDs, V::sGLOBBCPDs},
      {6, 27, 40, V::sGLOBFCTot, V::sGLOBBCTot},
      {7, 2, 16, V::sGLOBFCName, V::sGLOBALTBCName},
      {7, 17, 26, V::sGLOBFCPDs, V::sGLOBALTBCPDs},
      {7, 27, 40, V::sGLOBFCTot, V::sGLOBALTBCTot},
      // A plain expense: name, amount, status, date, comment.
      {12, 2, 10, V::sGLOBFCName, V::sGLOBBCName},
      {12, 11, 19, V::sGLOBFCAmt, V::sGLOBBCAmt},
      {12, 20, 26, V::sGLOBStatusFC, V::sGLOBBCStat},
      {12, 27, 32, V::sGLOBFCDate, V::sGLOBBCDate},
      {12, 33, 40, V::sGLOBFCAcc, V::sGLOBBCACC},
      // Alternate row.
      {13, 2, 10, V::sGLOBFCName, V::sGLOBALTBCName},
      {13, 11, 19, V::sGLOBFCAmt, V::sGLOBALTBCAmt},
      {13, 20, 26, V::sGLOBStatusFC, V::sGLOBALTBCStat},
      {13, 27, 32, V::sGLOBFCDate, V::sGLOBALTBCDate},
      {13, 33, 40, V::sGLOBFCAcc, V::sGLOBALTBCACC},
      // Tagged: no status colour of its own.
      {14, 2, 10, V::sGLOBTAGFCName, V::sGLOBBCName},
      {14, 11, 19, V::sGLOBTAGFCAmt, V::sGLOBBCAmt},
      {14, 20, 26, V::sGLOBStatusFC, V::sGLOBBCStat},
      {14, 27, 32, V::sGLOBTAGFCDate, V::sGLOBBCDate},
      {14, 33, 40, V::sGLOBTAGFCAcc, V::sGLOBBCACC},
      // Unpaid on an alternate row, paid on a plain one, on hold alternate.
      {15, 2, 10, V::sGLOBUnPaidFCName, V::sGLOBALTBCName},
      {15, 11, 19, V::sGLOBUnPaidFCAmt, V::sGLOBALTBCAmt},
      {15, 20, 26, V::sGLOBUnPaidFCStat, V::sGLOBALTBCStat},
      {15, 27, 32, V::sGLOBUnPaidFCDate, V::sGLOBALTBCDate},
      {15, 33, 40, V::sGLOBUnPaidFCAcc, V::sGLOBALTBCACC},
      {16, 2, 10, V::sGLOBPaidFCName, V::sGLOBBCName},
      {16, 11, 19, V::sGLOBPaidFCAmt, V::sGLOBBCAmt},
      {16, 20, 26, V::sGLOBPaidFCStat, V::sGLOBBCStat},
      {16, 27, 32, V::sGLOBPaidFCDate, V::sGLOBBCDate},
      {16, 33, 40, V::sGLOBPaidFCAcc, V::sGLOBBCACC},
      {17, 2, 10, V::sGLOBHOLDFCName, V::sGLOBALTBCName},
      {17, 11, 19, V::sGLOBHOLDFCAmt, V::sGLOBALTBCAmt},
      {17, 20, 26, V::sGLOBHOLDFCStat, V::sGLOBALTBCStat},
      {17, 27, 32, V::sGLOBHOLDFCDate, V::sGLOBALTBCDate},
      {17, 33, 40, V::sGLOBHOLDFCAcc, V::sGLOBALTBCACC},
      // The cursor paints the whole row.
      {18, 2, 40, V::sGLOBFCCursor, V::sGLOBBCCursor},
      // The panel's own texts belong to no variable.
      {1, 1, 40, V::kNone, V::kNone},
      {11, 1, 40, V::kNone, V::kNone},
      {12, 1, 1, V::kNone, V::kNone},
  };
  const LiveSample block = BuildLiveSample(StartUp());
  // Collects the variables from the table, not from the block; the loop below has already shown
  // that the block agrees with the table.
  std::set<V> named;
  for (const Case& c : cases) {
    for (int column = c.first; column <= c.last; ++column) {
      const SampleCell& cell = block.At(column, c.row);
      EXPECT_EQ(cell.foreground_variable, c.foreground) << c.row << "," << column;
      EXPECT_EQ(cell.background_variable, c.background) << c.row << "," << column;
    }
    named.insert(c.foreground);
    named.insert(c.background);
  }
  // kNone marks cells that belong to no variable, so it must go before the count.
  named.erase(V::kNone);
  // The set drops repeats, so 42 means that the sample shows each variable somewhere. A variable
  // whose cells were dropped from the table would lower the count.
  EXPECT_EQ(named.size(), 42u);
}

// Every painted cell shows its variables' values, whatever they are.
TEST(LiveSample, CellsShowTheirVariablesValues) {
  SampleInput input = StartUp();
  for (int i = 0; i < kColorVariableCount; ++i) {
    std::int16_t* slots = &input.colours.sGLOBFCName;
    // Because 7 and 16 share no factor, any 16 variables in a row get 16 different values (3, 10,
    // 1, 8 and so on), so a cell painted from a neighbouring variable shows the wrong colour.
    slots[i] = static_cast<std::int16_t>((i * 7 + 3) % 16);
  }
  input.colours.sGLOBBCAmt = 12;  // bright backgrounds are shown bright
  // This and the next value lie outside 0 to 15 on purpose: -4 must show as 0 and 300 as 15.
  input.colours.sGLOBFCAmt = -4;
  input.colours.sGLOBALTBCTot = 300;
  const LiveSample block = BuildLiveSample(input);
  int painted = 0;
  for (int row = 1; row <= LiveSample::kRows; ++row) {
    for (int column = 1; column <= LiveSample::kColumns; ++column) {
      const SampleCell& cell = block.At(column, row);
      // Skips the panel's own texts, the pointer column and the blank cells, which have no
      // variable to look up.
      if (cell.foreground_variable == V::kNone) continue;
      ++painted;
      EXPECT_EQ(cell.foreground, ShownColour(ValueOf(input.colours, cell.foreground_variable)));
      EXPECT_EQ(cell.background, ShownColour(ValueOf(input.colours, cell.background_variable)));
    }
  }
  // Guards the loop above, which would pass on a block without variables. Twelve list rows, 6 to 9
  // and 12 to 19, each have 39 painted cells, columns 2 to 40, which makes 468.
  EXPECT_EQ(painted, 12 * 39);
  // Literal results for the three special values, so the test does not rest on ShownColour alone.
  // Column 11 of row 12 is the amount field on a plain row; column 40 of row 7 is the total on an
  // alternate one.
  EXPECT_EQ(block.At(11, 12).background, 12);
  EXPECT_EQ(block.At(11, 12).foreground, 0);
  EXPECT_EQ(block.At(40, 7).background, 15);
}

// Values are clamped, not cut to their low four bits: 20 shows as 15, not 4, and -1 shows as 0,
// not 15.
TEST(LiveSample, OutOfRangeShowsAsNearestColour) {
  const struct {
    std::int16_t value;
    std::uint8_t shown;
  } cases[] = {{0, 0}, {15, 15}, {7, 7}, {-1, 0}, {-32768, 0}, {16, 15}, {20, 15}, {32767, 15}};
  for (const auto& c : cases) EXPECT_EQ(ShownColour(c.value), c.shown) << c.value;

  SampleInput input = StartUp();
  EXPECT_EQ(SampleRow(BuildLiveSample(input), 25), std::string(40, ' '));
  // One value out of range is enough to bring up the message.
  input.colours.sGLOBStatusFC = 20;
  const LiveSample block = BuildLiveSample(input);
  EXPECT_EQ(SampleRow(block, 25), " Values outside 0-15 show as 0 or 15.   ");
  EXPECT_EQ(block.At(20, 12).foreground, 15);
  // Only the display is clamped; the set itself keeps 20.
  EXPECT_EQ(input.colours.sGLOBStatusFC, 20);
}

// The pointer stands beside every row the selected cell's variable paints,
// and the line under the lists says what that is.
TEST(LiveSample, MarksWhatTheSelectedCellPaints) {
  // `rows` is the full set of rows expected to have a pointer, and is empty when the cell holds no
  // variable. The name foreground leaves out rows 14 to 17, whose entries have name colours of
  // their own, and row 18, where the cursor paints the whole line. The name background leaves out
  // row 18 for the same reason.
  struct Case {
    int sIndex, sWhich;
    std::set<int> rows;
    const char* purpose;
  };
  const Case cases[] = {
      {0, 0, {6, 7, 8, 9, 12, 13, 19}, "  name field, foreground"},
      {0, 1, {6, 8, 12, 14, 16}, "  name field, background"},
      {1, 1, {12, 14, 16}, "  amount field, background"},
      {4, 7, {12, 14, 16}, "  comment field, background"},
      {6, 0, {14}, "  name of a tagged entry"},
      {12, 0, {15}, "  status of an unpaid entry"},
      {19, 0, {16}, "  comment of a paid entry"},
      {24, 0, {17}, "  comment of an entry on hold"},
      {25, 1, {7, 9, 13, 15, 17, 19}, "  name field, alternate background"},
      {27, 1, {13, 15, 17, 19}, "  status field, alternate background"},
      {30, 0, {18}, "  cursor, foreground"},
      {30, 1, {18}, "  cursor, background"},
      {31, 0, {6, 7, 8, 9}, "  income paydays, foreground"},
      {32, 1, {6, 8}, "  income totals, background"},
      {34, 1, {7, 9}, "  income totals, alternate background"},
      {5, 0, {}, "  nothing: that cell is empty"},
      {1, 0, {}, "  nothing: that cell is empty"},
      {35, 1, {}, "  nothing: that cell is empty"},
      {-1, 0, {}, "  nothing: that cell is empty"},
  };
  for (const Case& c : cases) {
    SampleInput input;
    input.sIndex = c.sIndex;
    input.sWhich = c.sWhich;
    const LiveSample block = BuildLiveSample(input);
    // Compares whole sets, so a pointer too many fails just as a missing one does.
    EXPECT_EQ(PointerRows(block), c.rows) << c.sIndex << "," << c.sWhich;
    // Compares only as many characters as the expected text has, so the blanks that fill the row
    // need not be written out.
    EXPECT_EQ(SampleRow(block, 22).substr(0, std::string(c.purpose).size()), c.purpose);
  }
}

// A marked heading is shown by its background, 7 instead of 0, and only over the columns that the
// variable paints.
TEST(LiveSample, MarksTheHeadingsOfThePaintedColumns) {
  SampleInput input;
  input.sIndex = 1;  // amount background
  input.sWhich = 1;
  LiveSample block = BuildLiveSample(input);
  // The sevens are columns 11 to 19, the amount field of the expense list.
  EXPECT_EQ(Colours(block, 11, true), "0000000000777777777000000000000000000000");
  // The income list has no amount column, so none of its headings is marked.
  EXPECT_EQ(Colours(block, 5, true), std::string(40, '0'));

  // sWhich is still 1, so this is the cursor's background. Only the pointer column stays unmarked.
  input.sIndex = 30;  // the cursor: every column of the expense list
  block = BuildLiveSample(input);
  EXPECT_EQ(Colours(block, 11, true), "0" + std::string(39, '7'));
}

TEST(LiveSample, SaysWhereTheColoursCameFrom) {
  struct Case {
    bool from_file;
    const char* file_name;
    int changes;
    const char* source;
    const char* changed;
  };
  const Case cases[] = {
      {true, "Kelvar.Col", 0, " Colours of Kelvar.Col as read", ""},
      {true, "Kelvar.Col", 1, " Colours of Kelvar.Col as read",
       " 1 of 42 colours changed since then"},
      {false, "Kelvar.Col", 0, " Built-in colours: no usable Kelvar.Col", ""},
      {false, "Kelvar.Col", 3, " Built-in colours: no usable Kelvar.Col",
       " 3 of 42 colours changed since then"},
      // Another file, as a preview names it; a long name keeps its end.
      {true, "schemes/mine.col", 0, " Colours of schemes/mine.col as read", ""},
      {true, "/home/ann/schemes/mine.col", 0, " Colours of .../schemes/mine.col as read", ""},
      {false, "standard input", 0, " Built-in colours: the file is unusable", ""},
  };
  for (const Case& c : cases) {
    SampleInput input = StartUp();
    input.from_file = c.from_file;
    input.file_name = c.file_name;
    input.as_read.sGLOBHOLDFCAcc = 9;  // a file's own value, as read
    input.colours = input.as_read;
    std::int16_t* slots = &input.colours.sGLOBFCName;
    // Flipping the lowest bit always gives a different value, so `changes` is the exact number of
    // differing variables; three changes touch numbers 0, 5 and 10.
    for (int i = 0; i < c.changes; ++i) slots[i * 5] = static_cast<std::int16_t>(slots[i * 5] ^ 1);
    const LiveSample block = BuildLiveSample(input);
    auto trimmed = [&](int row) {
      std::string text = SampleRow(block, row);
      // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is
      // the empty string that the table expects.
      return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(trimmed(2), c.source);
    EXPECT_EQ(trimmed(3), c.changed);
  }
}

TEST(LiveSample, SaysWhenTheTerminalShowsNoColours) {
  SampleInput input = StartUp();
  EXPECT_EQ(SampleRow(BuildLiveSample(input), 24), std::string(40, ' '));
  input.shows_colours = false;
  // This text fills all 40 columns, so it needs no padding; a longer one would not fit on the
  // line.
  EXPECT_EQ(SampleRow(BuildLiveSample(input), 24), " Not in colour: this terminal shows none");
}

// The editor's sample under each vision: the selector in row 4 with the
// chosen word marked, the title saying how the colours are shown, the
// lists' cells in the colours that vision sees (exact, and the nearest of
// the 16 as the attribute), the panel's own texts as they were.
TEST(LiveSample, SeenAsEachVision) {
  SampleInput input = StartUp();
  input.shows_vision_selector = true;
  EXPECT_EQ(SampleRow(BuildLiveSample(input), 4), "normal · protan · deutan · tritan · mono");
  EXPECT_EQ(Colours(BuildLiveSample(input), 4, true), "7777770000000000000000000000000000000000");

  input.vision = Deficiency::kDeuteranopia;
  LiveSample block = BuildLiveSample(input);
  EXPECT_EQ(SampleRow(block, 1), " Deuteranopia, nearest of the 16 colours");
  EXPECT_EQ(Colours(block, 4, true), "0000000000000000007777770000000000000000");
  EXPECT_EQ(Colours(block, 4, false), "7777777777777777770000007777777777777777");
  // Water, unpaid: light red on cyan becomes a khaki on a greyish blue.
  const SampleCell& water = block.At(2, 15);
  EXPECT_TRUE(water.simulated);
  EXPECT_EQ(water.seen_foreground, (Rgb{0xAE, 0x9F, 0x50}));
  EXPECT_EQ(water.seen_background, (Rgb{0x8A, 0x92, 0xAB}));
  EXPECT_EQ(water.foreground, 7);  // light grey is nearest to that khaki
  EXPECT_EQ(water.background, 7);
  EXPECT_FALSE(block.At(2, 21).simulated);  // the panel's texts and marks keep theirs
  EXPECT_EQ(block.At(kPointerColumn, 21).foreground, 14);

  input.exact_colours = true;
  input.vision = Deficiency::kAchromatopsia;
  block = BuildLiveSample(input);
  EXPECT_EQ(SampleRow(block, 1), " Mono (grey), in the simulated colours  ");
  EXPECT_EQ(block.At(2, 15).seen_foreground, (Rgb{0x91, 0x91, 0x91}));
  input.vision = Deficiency::kTritanopia;
  EXPECT_EQ(SampleRow(BuildLiveSample(input), 1), " Tritanopia, in the simulated colours   ");

  // Back to normal: the sample as before, but for the selector.
  input.vision = Deficiency::kNone;
  block = BuildLiveSample(input);
  const LiveSample plain = BuildLiveSample(StartUp());
  for (int row = 1; row <= LiveSample::kRows; ++row) {
    for (int column = 1; column <= LiveSample::kColumns; ++column) {
      if (row == 4) continue;
      EXPECT_EQ(block.At(column, row), plain.At(column, row)) << column << "," << row;
    }
  }
}

// Under a vision the marks are the states it cannot tell apart, in place of
// the dots of weak contrast.
TEST(LiveSample, MarksTheStatesThatRunTogether) {
  SampleInput input = StartUp();
  input.marks_weak_contrast = true;
  input.colours.sGLOBUnPaidFCDate = 14;  // yellow beside the paid light green
  input.vision = Deficiency::kProtanopia;
  const LiveSample block = BuildLiveSample(input);
  EXPECT_EQ(SampleRow(block, 15), " Water        28.15 Unpaid≈10/12 late   ");
  EXPECT_EQ(SampleRow(block, 16), "►Internet     45.00 Paid  ≈12/12 bank   ");
  EXPECT_EQ(SampleRow(block, 12), "►Rent        850.00 Due    01/12 monthly");
  EXPECT_EQ(SampleRow(block, 23), " ≈ marks states that run together       ");
  input.vision = Deficiency::kTritanopia;  // apart for tritanopes
  EXPECT_EQ(SampleRow(BuildLiveSample(input), 23), std::string(40, ' '));
  EXPECT_EQ(VisionSelectorAt(1), Deficiency::kNone);
  EXPECT_EQ(VisionSelectorAt(6), Deficiency::kNone);
  EXPECT_EQ(VisionSelectorAt(7), std::nullopt);
  EXPECT_EQ(VisionSelectorAt(20), Deficiency::kDeuteranopia);
  EXPECT_EQ(VisionSelectorAt(40), Deficiency::kAchromatopsia);
  EXPECT_EQ(VisionSelectorAt(41), std::nullopt);
}

}  // namespace

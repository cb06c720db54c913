// The value cells in their four looks and the palette strip: what each call
// writes, where, and in which attribute; and what it leaves alone.
#include "screen/value_cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "colorset/item_grid.h"
#include "console/conio.h"
#include "editor_fixture.h"
#include "screen_snapshot.h"

namespace {

// Each dot of the backdrop carries this attribute, so a column that still has it next to a written
// one shows where the writing stopped.
constexpr std::uint8_t kBackdrop = 0x07;

class ValueCellsTest : public EditorTest {
 protected:
  // The mode is set before the fill because textmode clears the screen, and because the fill
  // reaches down to row 50.
  void SetUp() override {
    EditorTest::SetUp();
    textmode(C4350);
    FillBackdrop();
  }

  // Dots all over, so every blank the cells write shows.
  static void FillBackdrop() {
    // puttext takes two bytes a cell, the character and then its attribute, row by row: 80 * 50 *
    // 2 = 8000 bytes, which is why the loop steps by two.
    std::vector<unsigned char> cells(80 * 50 * 2);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = '.';
      cells[i + 1] = kBackdrop;
    }
    puttext(1, 1, 80, 50, cells.data());
  }

  std::string Text(int first, int last, int row) const {
    return RowText(Screen(), row, first, last);
  }
  std::uint8_t Attr(int column, int row) const { return Screen().At(column, row).attr; }

  // The two cells of grid row `grid_row`: text of both columns and the
  // attribute that both columns share (0 when they differ).
  std::string Foreground(int grid_row) const { return Text(59, 60, 8 + grid_row); }
  // Grid row 0 lies on screen row 8, so grid row 34 is on screen row 42.
  std::string Background(int grid_row) const { return Text(73, 74, 8 + grid_row); }
  int ForegroundLook(int grid_row) const { return CellLook(59, 8 + grid_row); }
  int BackgroundLook(int grid_row) const { return CellLook(73, 8 + grid_row); }

 private:
  // Looking at both columns lets one assertion cover a whole cell; a cell painted only halfway
  // does not pass for the look of its first column.
  int CellLook(int column, int row) const {
    return Attr(column, row) == Attr(column + 1, row) ? Attr(column, row) : 0;
  }
};

// Copies the screen row by row, left to right, so the same index in two snapshots is the same
// place and they can be compared element by element.
std::vector<Cell> AllCells(const TextScreen& screen) {
  std::vector<Cell> cells;
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column)
      cells.push_back(screen.At(column, row));
  }
  return cells;
}

TEST_F(ValueCellsTest, DrawItemLooksByArguments) {
  struct Case {
    std::int16_t sWhich, sInc, sErase;
    int foreground, background;
  };
  // The rule behind the table: a non-zero sErase gives both cells the normal look. Otherwise
  // sWhich 0 picks the foreground cell and any other value the background cell; the picked cell
  // gets the bar look when sInc is 0 and the edit look when it is not, and the other cell gets the
  // partner look. So {-1, 1, 0} picks the background for editing.
  const Case cases[] = {
      {0, 0, 0, kBarLook, kPartnerLook},   {1, 0, 0, kPartnerLook, kBarLook},
      {0, 1, 0, kEditLook, kPartnerLook},  {1, 1, 0, kPartnerLook, kEditLook},
      {0, 0, 1, kNormalLook, kNormalLook}, {1, 0, 1, kNormalLook, kNormalLook},
      {0, 1, 1, kNormalLook, kNormalLook}, {1, 1, 1, kNormalLook, kNormalLook},
      {2, 0, 0, kPartnerLook, kBarLook},   {-1, 1, 0, kPartnerLook, kEditLook},
      {0, -3, 0, kEditLook, kPartnerLook}, {1, 0, -1, kNormalLook, kNormalLook},
  };
  // The cases share one screen with no refill between them, so each must repaint both cells to
  // replace the looks left by the case before.
  for (const Case& c : cases) {
    DrawItem(0, c.sWhich, c.sInc, c.sErase);
    const std::string args = "DrawItem(0, " + std::to_string(c.sWhich) + ", " +
                             std::to_string(c.sInc) + ", " + std::to_string(c.sErase) + ")";
    EXPECT_EQ(ForegroundLook(0), c.foreground) << args;
    EXPECT_EQ(BackgroundLook(0), c.background) << args;
    EXPECT_EQ(Foreground(0), "15") << args;
    EXPECT_EQ(Background(0), " 7") << args;
    EXPECT_EQ(Screen().Attribute(), c.background)
        << args << ": the attribute is left at the second cell's";
  }
  // Bit 7 of a text attribute means blinking or a bright background, depending on the video
  // setting; looks that leave it clear do not depend on that.
  for (const int look : {kNormalLook, kBarLook, kEditLook, kPartnerLook}) EXPECT_EQ(look & 0x80, 0);
}

TEST_F(ValueCellsTest, DrawItemWritesOnlyItsTwoCells) {
  const std::vector<Cell> before = AllCells(Screen());
  DrawItem(34, 1, 0, 0);
  const std::vector<Cell> after = AllCells(Screen());
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] == after[i] ? 0 : 1;
  // Two cells of two columns each. The empty foreground cell counts as well, because its blanks
  // replace dots.
  EXPECT_EQ(changed, 4);
  EXPECT_EQ(Foreground(34), "  ");
  EXPECT_EQ(Background(34), " 3");
  // The background cell is written last and ends in column 74, so the cursor rests one column
  // further, on screen row 8 + 34 = 42.
  EXPECT_EQ(Screen().CursorColumn(), 75);
  EXPECT_EQ(Screen().CursorRow(), 42);
}

TEST_F(ValueCellsTest, DrawItemOffTheGridPrintsNothing) {
  // 35 is the first index past the last grid row and -1 the last one before the first; the two
  // extremes are the ends of what sInd can hold.
  for (const std::int16_t sInd : {35, -1, 100, -32768, 32767}) {
    // Taken anew for each index, so a stray write is reported for the index that caused it.
    const std::vector<Cell> before = AllCells(Screen());
    DrawItem(sInd, 0, 0, 0);
    EXPECT_TRUE(AllCells(Screen()) == before) << "sInd " << sInd;
  }
}

TEST_F(ValueCellsTest, EmptyCellsAreTwoBlanksInTheirLook) {
  // Grid row 5 has no variable in either column, yet the bar must still be visible when it stands
  // there.
  DrawItem(5, 0, 0, 0);
  EXPECT_EQ(Foreground(5), "  ");
  EXPECT_EQ(ForegroundLook(5), kBarLook);
  EXPECT_EQ(Background(5), "  ");
  EXPECT_EQ(BackgroundLook(5), kPartnerLook);

  DrawItem(1, 0, 1, 0);  // foreground of row 1 is empty; its partner has a number
  EXPECT_EQ(Foreground(1), "  ");
  EXPECT_EQ(ForegroundLook(1), kEditLook);
  EXPECT_EQ(Background(1), " 7");
  EXPECT_EQ(BackgroundLook(1), kPartnerLook);
}

TEST_F(ValueCellsTest, ValuesOutsideTheRangePrintAsPrintfDoesRunningOnToTheRight) {
  struct Case {
    std::int16_t value;
    const char* shown;  // from the cell's first column on, up to the backdrop
  };
  // Each text ends with at least one dot of backdrop, which proves that the number stopped there.
  // For -1 the text "-1.." covers columns 59 to 62: two printed characters, then two untouched
  // ones.
  const Case cases[] = {
      {-1, "-1.."}, {100, "100."}, {-32768, "-32768."}, {32767, "32767."}, {7, " 7.."}, {0, " 0.."},
  };
  for (const Case& c : cases) {
    // Without a fresh backdrop a shorter number would keep the tail of a longer one: after 32767,
    // drawing 7 rewrites columns 59 and 60 only, and 767 would still stand in 61 to 63.
    FillBackdrop();
    // These two variables are the cells of grid row 0, so one DrawItem call tests both columns.
    // Even -32768 ends at column 64, well before the background cell at 73.
    gColorSet.sGLOBFCName = c.value;
    gColorSet.sGLOBBCName = c.value;
    DrawItem(0, 1, 0, 0);
    const int width = static_cast<int>(std::string(c.shown).size());
    EXPECT_EQ(Text(59, 59 + width - 1, 8), c.shown) << c.value;
    EXPECT_EQ(Text(73, 73 + width - 1, 8), c.shown) << c.value;
    // No number contains a dot, so the position of the first one is the count of printed
    // characters: 2 for " 7..", 6 for "-32768.".
    const int printed = static_cast<int>(std::string(c.shown).find('.'));
    for (int i = 0; i < printed; ++i) {
      EXPECT_EQ(Attr(59 + i, 8), kPartnerLook) << c.value;
      EXPECT_EQ(Attr(73 + i, 8), kBarLook) << c.value;
    }
    // The text comparison cannot tell a dot that was repainted from one left alone; the attribute
    // just past the number can.
    EXPECT_EQ(Attr(59 + printed, 8), kBackdrop) << c.value;
    EXPECT_EQ(Attr(73 + printed, 8), kBackdrop) << c.value;
  }
}

// Default values by grid row as the grid lays them out; "  " is an empty cell.
const char* const kDefaultCells[kGridRows][2] = {
    {"15", " 7"}, {"  ", " 7"}, {"  ", " 7"}, {"  ", " 7"}, {"  ", " 7"},  // 0-4
    {"  ", "  "},                                                          // 5
    {" 9", "  "}, {" 9", "  "}, {" 9", "  "}, {" 9", "  "},                // 6-9
    {"12", "  "}, {"12", "  "}, {"12", "  "}, {"12", "  "}, {"12", "  "},  // 10-14
    {"10", "  "}, {"10", "  "}, {"10", "  "}, {"10", "  "}, {"10", "  "},  // 15-19
    {" 0", "  "}, {" 0", "  "}, {" 0", "  "}, {" 0", "  "}, {" 0", "  "},  // 20-24
    {"  ", " 3"}, {"  ", " 3"}, {"  ", " 3"}, {"  ", " 3"}, {"  ", " 3"},  // 25-29
    {"14", " 1"}, {"15", " 7"}, {"15", " 7"},                              // 30-32
    {"  ", " 3"}, {"  ", " 3"},                                            // 33-34
};

TEST_F(ValueCellsTest, DrawlistShowsEveryCellInTheNormalLookAndRemovesTheBar) {
  // These two calls leave edit, bar and partner looks on grid rows 7 and 0, so the normal look
  // expected below has to come from Drawlist itself.
  DrawItem(7, 0, 1, 0);
  DrawItem(0, 1, 0, 0);
  Drawlist();
  for (int row = 0; row < kGridRows; ++row) {
    EXPECT_EQ(Foreground(row), kDefaultCells[row][0]) << "grid row " << row;
    EXPECT_EQ(Background(row), kDefaultCells[row][1]) << "grid row " << row;
    EXPECT_EQ(ForegroundLook(row), kNormalLook) << "grid row " << row;
    EXPECT_EQ(BackgroundLook(row), kNormalLook) << "grid row " << row;
  }
  EXPECT_EQ(Screen().Attribute(), kNormalLook);
  // Nothing beside the cells: the frame's boxes keep what they show.
  EXPECT_EQ(Text(57, 58, 15), "..");
  // Screen row 15 is grid row 7. Its cells take columns 59-60 and 73-74, so the 12 columns between
  // them and the 6 to their right must still be dots.
  EXPECT_EQ(Text(61, 72, 15), "............");
  EXPECT_EQ(Text(75, 80, 15), "......");
}

// Each grid cell shows its own variable: with all 38 set to different
// values, every cell shows the number of the variable that the grid names.
TEST_F(ValueCellsTest, EachCellShowsItsOwnVariable) {
  struct Case {
    int row, column;
    // A pointer to member, so that one table serves both to set the variables and to name the cell
    // where each must appear.
    std::int16_t ColorSet::*variable;
  };
  // Of the 35 grid rows, row 5 is empty and rows 0, 30, 31 and 32 fill both columns: 34 + 4 = 38
  // entries.
  const Case cases[] = {
      {0, 0, &ColorSet::sGLOBFCName},        {0, 1, &ColorSet::sGLOBBCName},
      {1, 1, &ColorSet::sGLOBBCAmt},         {2, 1, &ColorSet::sGLOBBCStat},
      {3, 1, &ColorSet::sGLOBBCDate},        {4, 1, &ColorSet::sGLOBBCACC},
      {6, 0, &ColorSet::sGLOBTAGFCName},     {7, 0, &ColorSet::sGLOBTAGFCAmt},
      {8, 0, &ColorSet::sGLOBTAGFCDate},     {9, 0, &ColorSet::sGLOBTAGFCAcc},
      {10, 0, &ColorSet::sGLOBUnPaidFCName}, {11, 0, &ColorSet::sGLOBUnPaidFCAmt},
      {12, 0, &ColorSet::sGLOBUnPaidFCStat}, {13, 0, &ColorSet::sGLOBUnPaidFCDate},
      {14, 0, &ColorSet::sGLOBUnPaidFCAcc},  {15, 0, &ColorSet::sGLOBPaidFCName},
      {16, 0, &ColorSet::sGLOBPaidFCAmt},    {17, 0, &ColorSet::sGLOBPaidFCStat},
      {18, 0, &ColorSet::sGLOBPaidFCDate},   {19, 0, &ColorSet::sGLOBPaidFCAcc},
      {20, 0, &ColorSet::sGLOBHOLDFCName},   {21, 0, &ColorSet::sGLOBHOLDFCAmt},
      {22, 0, &ColorSet::sGLOBHOLDFCStat},   {23, 0, &ColorSet::sGLOBHOLDFCDate},
      {24, 0, &ColorSet::sGLOBHOLDFCAcc},    {25, 1, &ColorSet::sGLOBALTBCName},
      {26, 1, &ColorSet::sGLOBALTBCAmt},     {27, 1, &ColorSet::sGLOBALTBCStat},
      {28, 1, &ColorSet::sGLOBALTBCDate},    {29, 1, &ColorSet::sGLOBALTBCACC},
      {30, 0, &ColorSet::sGLOBFCCursor},     {30, 1, &ColorSet::sGLOBBCCursor},
      {31, 0, &ColorSet::sGLOBFCPDs},        {31, 1, &ColorSet::sGLOBBCPDs},
      {32, 0, &ColorSet::sGLOBFCTot},        {32, 1, &ColorSet::sGLOBBCTot},
      {33, 1, &ColorSet::sGLOBALTBCPDs},     {34, 1, &ColorSet::sGLOBALTBCTot},
  };
  // The values run from 50 to 87: all different, none equal to a default, and all of two digits,
  // so they fill a cell without padding and match std::to_string as they are.
  std::int16_t value = 50;
  for (const Case& c : cases) gColorSet.*c.variable = value++;

  Drawlist();
  // Counting again from 50 in the same table order gives the value that each variable received
  // above.
  value = 50;
  for (const Case& c : cases) {
    const std::string shown = c.column == 0 ? Foreground(c.row) : Background(c.row);
    EXPECT_EQ(shown, std::to_string(value)) << "grid row " << c.row << " column " << c.column;
    // DrawItem goes through the same mapping.
    DrawItem(static_cast<std::int16_t>(c.row), static_cast<std::int16_t>(c.column), 0, 0);
    const std::string again = c.column == 0 ? Foreground(c.row) : Background(c.row);
    EXPECT_EQ(again, std::to_string(value)) << "grid row " << c.row << " column " << c.column;
    ++value;
  }
}

TEST_F(ValueCellsTest, PaletteStripShowsEachNumberInItsColourOnGreySeparators) {
  DrawColors();
  EXPECT_EQ(Text(1, 80, 43),
            "... 0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 "
            ".............................");
  // An entry takes three columns, two for the number and one for the separator. Entry 0 starts at
  // column 4 and entry 15 at 4 + 45 = 49, so the last separator is in column 51.
  for (int i = 0; i < 16; ++i) {
    // The low four bits of an attribute are the text colour and the bits above them the
    // background, so attribute i is colour i on black. Entry 0 is black on black and can be
    // checked only by reading the cells.
    EXPECT_EQ(Attr(4 + 3 * i, 43), i) << "entry " << i;
    EXPECT_EQ(Attr(5 + 3 * i, 43), i) << "entry " << i;
    EXPECT_EQ(Attr(6 + 3 * i, 43), 0x77) << "separator after entry " << i;
  }
  EXPECT_EQ(Attr(3, 43), kBackdrop);
  // Column 52 is where the cursor ends up, but nothing has been written there.
  EXPECT_EQ(Attr(52, 43), kBackdrop);
  EXPECT_EQ(Screen().Attribute(), 0x77);
  EXPECT_EQ(Screen().CursorColumn(), 52);
  EXPECT_EQ(Screen().CursorRow(), 43);
}

}  // namespace

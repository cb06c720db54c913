// Edit mode: stepping within 0..15, loaded values outside it, empty cells,
// refused keys, and numbers that do not fit the cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colorset/color_set.h"
#include "editor_keys.h"

namespace {

using namespace editor_test;

// --- Steps --------------------------------------------------------------------

struct StepCase {
  std::string name;
  Bytes file;  // Kelvar.Col at start; empty for none
  int row, column;
  std::vector<Key> keys;           // inside edit mode
  // Needs one entry for each key, and at least one, because the test indexes it by key and reads
  // back() at the end.
  std::vector<std::string> shown;  // the cell after each key
};
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class EditStep : public EditorTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EditStep, ShowsEachStepInTheEditLookWithoutBeeping) {
  const StepCase& c = GetParam();
  if (!c.file.empty()) WriteBytes("Kelvar.Col", c.file);
  GoTo(console, c.row, c.column);
  Press(console, kEnter);
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    Press(console, c.keys[i]);
    console.Check([&c, i](const TextScreen& s) {
      SCOPED_TRACE("after key " + std::to_string(i + 1) + ", " + c.keys[i].name);
      EXPECT_EQ(CellText(s, c.row, c.column), c.shown[i]);
      EXPECT_EQ(CellLook(s, c.row, c.column), "ee");
      EXPECT_EQ(CellLook(s, c.row, 1 - c.column), "pp");
    });
  }
  Press(console, kEnter);
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 0);
  char last[16];
  // Formats the final value as the cell does: 9 gives " 9", and -32768 gives six characters of
  // which the cell's two columns hold "-3", hence the cut to two.
  std::snprintf(last, sizeof last, "%2d", gColorSet.*kGrid[c.row][c.column]);
  EXPECT_EQ(std::string(last).substr(0, 2), c.shown.back())
      << "the colour set holds what the cell showed";
}

// A step is taken when its result lies in 0 to 15. So 16 goes down to 15 but not up, -1 goes up to
// 0 but not down, and 20 and -5 stay put, because 19 and -4 are still outside. A step that is not
// taken makes no beep. The file entries pair a byte offset with a value, for example 44 for the
// foreground of row 7.
INSTANTIATE_TEST_SUITE_P(
    Values, EditStep,
    ::testing::Values(
        StepCase{"UpStopsAt15", {}, 0, 0, {kUp, kDown, kUp, kUp}, {"15", "14", "15", "15"}},
        StepCase{"DownStopsAt0", {}, 20, 0, {kDown, kUp, kDown, kDown}, {" 0", " 1", " 0", " 0"}},
        StepCase{"BackgroundToZero", {}, 30, 1, {kDown, kDown, kUp}, {" 0", " 0", " 1"}},
        StepCase{"CursorForegroundTo15", {}, 30, 0, {kUp, kUp}, {"15", "15"}},
        StepCase{"LastRow", {}, 34, 1, {kUp, kUp}, {" 4", " 5"}},
        StepCase{"Loaded16StepsDownTo15",
                 ColorFileWith({{32, 16}}),
                 0,
                 0,
                 {kUp, kDown, kDown},
                 {"16", "15", "14"}},
        StepCase{"LoadedMinus1StepsUpTo0",
                 ColorFileWith({{42, -1}}),
                 6,
                 0,
                 {kDown, kUp, kUp},
                 {"-1", " 0", " 1"}},
        StepCase{"Loaded20Stays", ColorFileWith({{44, 20}}), 7, 0, {kUp, kDown}, {"20", "20"}},
        StepCase{"LoadedMinus5Stays", ColorFileWith({{102, -5}}), 0, 1, {kUp, kDown}, {"-5", "-5"}},
        StepCase{"LoadedMinus32768Stays",
                 ColorFileWith({{100, -32768}}),
                 34,
                 1,
                 {kUp, kDown},
                 {"-3", "-3"}}),
    [](const auto& info) { return info.param.name; });

// --- Empty cells --------------------------------------------------------------

struct Place {
  int row, column;
};

class EnterOnEmptyCell : public EditorTest, public ::testing::WithParamInterface<Place> {};

// Enter prints its hint even where there is nothing to edit, but the cell must not take the edit
// look, and the bar has to stay where it was.
TEST_P(EnterOnEmptyCell, PrintsTheHintAndReturnsAtOnce) {
  const Place p = GetParam();
  GoTo(console, p.row, p.column);
  Press(console, kEnter);
  console.Check([p](const TextScreen& s) {
    EXPECT_EQ(Hint(s), kEnterHint);
    EXPECT_EQ(CellText(s, p.row, p.column), "  ");
    EXPECT_EQ(CellLook(s, p.row, p.column), "EE") << "the bar look stays";
    EXPECT_EQ(CellLook(s, p.row, 1 - p.column), "pp");
  });
  // In edit mode S would beep; in the command loop it saves.
  Press(console, Plain('S', "S"));
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 0);
  // The file did not exist before, so it comes from S, and the default bytes show that Enter
  // changed no value.
  EXPECT_EQ(ReadBytes("Kelvar.Col"), DefaultColorFileBytes());
}

INSTANTIATE_TEST_SUITE_P(Cells, EnterOnEmptyCell,
                         ::testing::Values(Place{5, 0}, Place{5, 1}, Place{1, 0}, Place{4, 0},
                                           Place{6, 1}, Place{24, 1}, Place{25, 0}, Place{29, 0},
                                           Place{33, 0}, Place{34, 0}),
                         [](const auto& info) {
                           // Place carries no name, so the test name is built from the cell: row
                           // 5, column 0 becomes row5_fg.
                           return "row" + std::to_string(info.param.row) +
                                  (info.param.column == 0 ? "_fg" : "_bg");
                         });

// --- Refused keys -------------------------------------------------------------

class RefusedInEditMode : public EditorTest, public ::testing::WithParamInterface<Key> {};

TEST_P(RefusedInEditMode, BeepsAndEditModeGoesOn) {
  // The set holds 9 at offset 44 and the file gets 3. If L worked here the cell would show 3, and
  // if S worked the file would hold 9.
  const Bytes onDisk = ColorFileWith({{44, 3}});
  GoTo(console, 7, 0);
  Press(console, kEnter);
  // From here on Kelvar.Col differs from the set: neither L nor S may touch it.
  console.Check([&onDisk](const TextScreen&) { WriteBytes("Kelvar.Col", onDisk); });
  Press(console, GetParam());
  console.Check([this](const TextScreen& s) {
    EXPECT_EQ(console.Beeps(), 1);
    EXPECT_EQ(CellText(s, 7, 0), " 9");
    EXPECT_EQ(CellLook(s, 7, 0), "ee");
    EXPECT_EQ(Hint(s), kEnterHint);
    EXPECT_EQ(DiffRows({CellLook(s, 6, 0), CellLook(s, 8, 0)}, {"nn", "nn"}), "")
        << "the bar did not move";
  });
  Press(console, kUp);
  console.Check([](const TextScreen& s) { EXPECT_EQ(CellText(s, 7, 0), "10"); });
  Press(console, kEnter);
  QuitAndExpectOk(console);
  // Still the one beep of the refused key: Up and Enter, pressed after it, add none.
  EXPECT_EQ(console.Beeps(), 1);
  EXPECT_EQ(gColorSet.sGLOBTAGFCAmt, 10);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), onDisk);
}

// Up, Down, H and Enter are absent because they act in edit mode. Esc is here although it quits
// from the command loop, as are L, S and R, which work there.
INSTANTIATE_TEST_SUITE_P(Keys, RefusedInEditMode,
                         ::testing::Values(kEsc, Plain('L', "L"), Plain('l', "l"), Plain('S', "S"),
                                           Plain('s', "s"), Plain('R', "R"), Plain('r', "r"),
                                           Plain('x', "x"), Plain('P', "PlainP"),
                                           Plain(0xE0, "HighCharacter"), kLeft, kRight,
                                           Extended(kScanF1, "F1"), Extended(kScanPgUp, "PgUp"),
                                           Extended(kScanHome, "Home"),
                                           Extended(0xFF, "UnknownSequence")),
                         [](const auto& info) { return info.param.name; });

// --- Numbers wider than the cell ------------------------------------------------

class WideValues : public EditorTest {};

// Follows three out-of-range numbers from the file through the screen and an editing session to
// AutoSave.Col. They are 2, 3 and 6 characters wide, where a cell has two columns.
TEST_F(WideValues, LoadedMinus1And100AndMinus32768AreShownAndKept) {
  const Bytes file = ColorFileWith({{32, -1}, {42, 100}, {44, -32768}});
  WriteBytes("Kelvar.Col", file);
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(CellText(s, 0, 0), "-1");
    EXPECT_EQ(CellLook(s, 0, 0), "pp");
    EXPECT_EQ(RowText(s, 14, 59, 62), "100 ");
    // 100 takes columns 59 to 61 in the cell's look, and column 62 keeps the W look beside it.
    EXPECT_EQ(RowAttributes(s, 14, kLegend, 59, 62), "nnnW");
    EXPECT_EQ(RowText(s, 15, 59, 66), "-32768 │");
    EXPECT_EQ(RowAttributes(s, 15, kLegend, 59, 66), "nnnnnnWK");
  });
  GoTo(console, 7, 0);
  Press(console, kEnter);
  Press(console, kUp);
  // Neither step is taken, because -32767 and -32769 both lie outside 0 to 15; the number is still
  // painted in the edit look across its six columns, 59 to 64.
  Press(console, kDown);
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(RowText(s, 15, 59, 64), "-32768");
    EXPECT_EQ(RowAttributes(s, 15, kLegend, 59, 64), "eeeeee");
  });
  Press(console, kEnter);
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 0);
  // Compares the whole file, so saving must neither clip nor change the three numbers.
  EXPECT_EQ(ReadBytes("AutoSave.Col"), file);
}

}  // namespace

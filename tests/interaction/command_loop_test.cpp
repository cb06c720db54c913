// The command loop: the selection bar, the hints, the commands and the keys
// it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "colorset/color_set.h"
#include "editor_keys.h"
#include "interaction/startup.h"

namespace {

using namespace editor_test;

// The looks of all 70 value cells: per grid row, its number and the letters
// of the foreground and background cells.
std::vector<std::string> AllLooks(const TextScreen& s) {
  std::vector<std::string> looks;
  for (int row = 0; row < 35; ++row) {
    looks.push_back(std::to_string(row) + " " + CellLook(s, row, 0) + CellLook(s, row, 1));
  }
  return looks;
}

// Builds what AllLooks returns when the bar stands on one cell: EE for that cell, pp for its
// neighbour in the row and nn elsewhere. The edit look ee does not occur here, so a match also
// shows that no cell was left in it.
std::vector<std::string> LooksWithBar(int barRow, int barColumn) {
  std::vector<std::string> looks;
  for (int row = 0; row < 35; ++row) {
    const char* letters = row != barRow ? "nnnn" : barColumn == 0 ? "EEpp" : "ppEE";
    looks.push_back(std::to_string(row) + " " + letters);
  }
  return looks;
}

// --- Bar movement -----------------------------------------------------------

struct BarCase {
  std::string name;
  std::vector<Key> keys;
  int row, column;
  std::string hint;
};
void PrintTo(const BarCase& c, std::ostream* out) { *out << c.name; }

class BarMovement : public EditorTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarMovement, EndsOnTheCellWithItsHintAndNoBeep) {
  const BarCase& c = GetParam();
  for (const Key& key : c.keys) Press(console, key);
  console.Check([&c](const TextScreen& s) {
    EXPECT_EQ(DiffRows(AllLooks(s), LooksWithBar(c.row, c.column)), "");
    EXPECT_EQ(Hint(s), c.hint);
    // Columns 21 to 79 make the 59 W and column 80 the one K, so a hint that changes the look of
    // its line or of the border is caught.
    EXPECT_EQ(RowAttributes(s, 46, kLegend, 21, 80), std::string(59, 'W') + "K");
    EXPECT_EQ(RowText(s, 46, 79, 80), " │") << "hints leave column 79 and the border alone";
    for (int row = 0; row < 35; ++row) {
      for (int column = 0; column < 2; ++column) {
        // The loads, saves and redraws among the cases must leave the numbers at their defaults
        // too, as there is no colour file at the start.
        EXPECT_EQ(CellText(s, row, column), Shown(ColorSet{}, row, column)) << row << "," << column;
      }
    }
  });
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 0);
}

// Returns times copies of key followed by then. Repeat(kDown, 34, {kUp}) is 35 keys: down to the
// last row and back up to 33. times must not be negative, because the cast would turn it into a
// huge size.
std::vector<Key> Repeat(const Key& key, int times, std::vector<Key> then = {}) {
  std::vector<Key> keys(static_cast<std::size_t>(times), key);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

// A move against an edge still prints its hint and makes no beep: of 40 Downs 34 move the bar and
// six stay on row 34. Load and Save print hints of their own, while Redraw and a closed help
// window leave the earlier hint in place.
INSTANTIATE_TEST_SUITE_P(
    Keys, BarMovement,
    ::testing::Values(
        BarCase{"StartPosition", {}, 0, 1, kNoHint},
        BarCase{"UpOnRowZeroStays", {kUp}, 0, 1, kUpHint},
        BarCase{"DownOnce", {kDown}, 1, 1, kDownHint},
        BarCase{"DownThenUp", {kDown, kDown, kUp}, 1, 1, kUpHint},
        BarCase{"DownStopsOnRow34", Repeat(kDown, 40), 34, 1, kDownHint},
        BarCase{"UpFromTheBottom", Repeat(kDown, 34, {kUp}), 33, 1, kUpHint},
        BarCase{"Left", {kLeft}, 0, 0, kLeftHint},
        BarCase{"LeftTwice", {kLeft, kLeft}, 0, 0, kLeftHint},
        BarCase{"RightTwice", {kRight, kRight}, 0, 1, kRightHint},
        BarCase{"LeftThenRight", {kLeft, kRight}, 0, 1, kRightHint},
        BarCase{"ColumnKeptWhileMoving", {kLeft, kDown, kDown}, 2, 0, kDownHint},
        BarCase{"BarOnEmptyCell", {kDown, kDown, kDown, kDown, kDown, kLeft}, 5, 0, kLeftHint},
        BarCase{"UpOnRowZeroInForeground", {kLeft, kUp, kUp}, 0, 0, kUpHint},
        BarCase{"LoadKeepsTheCell", {kDown, kDown, kLeft, Plain('L', "L")}, 2, 0, kLoadHint},
        BarCase{"SaveKeepsTheCell", {kDown, kDown, kLeft, Plain('s', "s")}, 2, 0, kSaveHint},
        BarCase{"RedrawKeepsCellAndHint", {kDown, kDown, kLeft, Plain('R', "R")}, 2, 0, kLeftHint},
        BarCase{"HelpKeepsCellAndHint",
                {kDown, kDown, Plain('h', "h"), Plain('x', "x")},
                2,
                1,
                kDownHint}),
    [](const auto& info) { return info.param.name; });

// --- Refused keys -------------------------------------------------------------

class RefusedKey : public EditorTest, public ::testing::WithParamInterface<Key> {};

// Takes the screen after one Down as the reference for the refused key. The second Down must then
// reach row 2, which shows that no half-read key sequence was left behind.
TEST_P(RefusedKey, BeepsOnceAndChangesNothing) {
  TextScreen before;
  Press(console, kDown);  // a hint and a bar that a wrong action would disturb
  console.Check([&before](const TextScreen& s) { before = s; });
  Press(console, GetParam());
  console.Check([&before](const TextScreen& s) { EXPECT_EQ(CellDiff(before, s), ""); });
  Press(console, kDown);
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(DiffRows(AllLooks(s), LooksWithBar(2, 1)), "") << "the next key works as usual";
  });
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 1);
  EXPECT_EQ(console.Tones(), (std::vector<RecordedTone>{{300, 50}}));
  // No file existed at the start and quitting writes AutoSave.Col instead, so a Kelvar.Col here
  // would mean that the key was taken for a save.
  EXPECT_FALSE(Exists("Kelvar.Col"));
}

// Up, Left, Right and Down arrive as extended codes whose values equal the letters H, K, M and P.
// The plain K, M and P must therefore not move the bar, and the extended 'h' must not open help.
INSTANTIATE_TEST_SUITE_P(
    Keys, RefusedKey,
    ::testing::Values(Plain('K', "PlainK"), Plain('M', "PlainM"), Plain('P', "PlainP"),
                      Plain('k', "PlainLowerK"), Plain('x', "x"), Plain('E', "E"), Plain('q', "q"),
                      Plain(' ', "Space"), Plain(3, "CtrlC"), Plain(kKeyTab, "Tab"),
                      Plain(kKeyBackspace, "Backspace"), Plain(0xE4, "HighCharacter"),
                      Extended(kScanPgUp, "PgUp"), Extended(kScanPgDn, "PgDn"),
                      Extended(kScanHome, "Home"), Extended(kScanEnd, "End"),
                      Extended(kScanIns, "Ins"), Extended(kScanDel, "Del"), Extended(kScanF1, "F1"),
                      Extended(0x44, "F10"), Extended(kScanF11, "F11"), Extended(kScanF12, "F12"),
                      Extended(0xFF, "UnknownSequence"), Extended('h', "ScanCodeOfLowerH")),
    [](const auto& info) { return info.param.name; });

// --- Commands -----------------------------------------------------------------

class CommandLoop : public EditorTest {};

// Plain H and the Up arrow share one value and differ in being extended or not. Up from row 1 has
// to give row 0 with no help title, and the x that closes the window must not reach the command
// loop, where it would beep.
TEST_F(CommandLoop, PlainHOpensHelpWhileUpMovesTheBar) {
  Press(console, kDown);
  Press(console, Plain('H', "H"));
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(RowText(s, 3, 32, 43), "GENERAL HELP");
    EXPECT_EQ(RowAttributes(s, 3, kLegend, 7, 73), std::string(67, 'e'));
  });
  Press(console, Plain('x', "x"));
  console.Check(
      [](const TextScreen& s) { EXPECT_EQ(DiffRows(AllLooks(s), LooksWithBar(1, 1)), ""); });
  Press(console, kUp);
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(DiffRows(AllLooks(s), LooksWithBar(0, 1)), "");
    EXPECT_EQ(RowText(s, 3, 1, 80).find("GENERAL"), std::string::npos);
  });
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 0);
}

struct HelpCase {
  std::string name;
  std::vector<Key> before;  // keys that lead to the moment H is pressed
  Key closing;
  // Edit mode refuses Esc, so the cases that begin there need Enter before the quit.
  std::vector<Key> after;  // keys back to the command loop
};
void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }

class HelpWindow : public EditorTest, public ::testing::WithParamInterface<HelpCase> {};

// The window saves and restores columns 1-79; column 80 is never its own,
// so a change there while the window is up must survive the restore.
TEST_P(HelpWindow, RestoresColumns1To79AndLeavesColumn80) {
  const HelpCase& c = GetParam();
  TextScreen before;
  for (const Key& key : c.before) Press(console, key);
  console.Check([&before](const TextScreen& s) { before = s; });
  Press(console, Plain('h', "h"));
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(RowText(s, 48, 30, 48), "Any Key to Continue");
    // The check is handed a const screen; the cast lets it plant a marker in column 80 of each row
    // while the window is up. A restore of 80 columns would overwrite the markers with the saved
    // cells.
    auto& poked = const_cast<TextScreen&>(s);
    for (int row = 1; row <= 50; ++row) poked.At(80, row) = Cell{'#', 0x4C};
  });
  Press(console, c.closing);
  console.Check([&before](const TextScreen& s) {
    EXPECT_EQ(CellDiff(before, s, 1, 79), "");
    for (int row = 1; row <= 50; ++row) {
      EXPECT_EQ(s.At(80, row), (Cell{'#', 0x4C})) << "column 80 written, row " << row;
    }
  });
  for (const Key& key : c.after) Press(console, key);
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 0);
}

// Several closing keys have a meaning outside the window: Esc quits, H opens help, Down moves the
// bar and Up steps a value. The window has to consume them, or the run would not return to the
// saved screen.
INSTANTIATE_TEST_SUITE_P(
    Loops, HelpWindow,
    ::testing::Values(HelpCase{"CommandLoopClosedByLetter", {kDown, kLeft}, Plain('x', "x"), {}},
                      HelpCase{"CommandLoopClosedByEsc", {kDown}, kEsc, {}},
                      HelpCase{"CommandLoopClosedByH", {kRight}, Plain('H', "H"), {}},
                      HelpCase{"CommandLoopClosedByArrow", {}, kDown, {}},
                      HelpCase{"CommandLoopClosedByF1", {kLeft}, Extended(kScanF1, "F1"), {}},
                      HelpCase{
                          "EditModeClosedByLetter", {kEnter, kDown}, Plain('x', "x"), {kEnter}},
                      HelpCase{"EditModeClosedByArrow", {kEnter}, kUp, {kEnter}},
                      HelpCase{"EditModeClosedByEsc", {kEnter}, kEsc, {kEnter}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CommandLoop, EditModeGoesOnAfterHelp) {
  // This cell starts at 9, so one Up gives 10. If the Down that closes the window were passed on,
  // the cell would be back at 9 and the later Up would give 10 instead of 11.
  GoTo(console, 7, 0);
  Press(console, kEnter);
  Press(console, kUp);
  Press(console, Plain('H', "H"));
  Press(console, kDown);  // closes the window; must not step the value
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(CellText(s, 7, 0), "10");
    EXPECT_EQ(CellLook(s, 7, 0), "ee");
    EXPECT_EQ(Hint(s), kEnterHint);
  });
  Press(console, kUp);
  console.Check([](const TextScreen& s) { EXPECT_EQ(CellText(s, 7, 0), "11"); });
  Press(console, kEnter);
  QuitAndExpectOk(console);
  EXPECT_EQ(gColorSet.sGLOBTAGFCAmt, 11);
  EXPECT_EQ(console.Beeps(), 0);
}

// What a small terminal must show, at every key wait: both cells of the
// bar's row and the hint line; in the help window all of it and its last
// line, and after it the bar again.
TEST_F(CommandLoop, FocusFollowsTheBarAndTheHelpWindow) {
  Press(console, kDown, 2);
  Press(console, kEnter);
  Press(console, Plain('H', "H"));
  Press(console, Plain('x', "x"));
  Press(console, kEnter);
  Press(console, kLeft);
  QuitAndExpectOk(console);
  // The screen row is the grid row plus 8, so bar(8) is grid row 0; columns 59 to 74 take in both
  // cells, and 46 is the hint line.
  const auto bar = [](int row) { return ScreenFocus{59, row, 74, row, 46}; };
  const ScreenFocus help{7, 1, 73, 50, 48};
  // An arrow accounts for two entries and an ordinary key for one: three arrows and five other
  // keys, the final Esc included, make 11.
  const std::vector<ScreenFocus> expected = {
      bar(8),  bar(8),  bar(9),  bar(9), bar(10),  // Down, Down, Enter
      bar(10), help,    bar(10),                   // H in edit mode, any key, Enter
      bar(10), bar(10), bar(10),                   // Left, Esc
  };
  EXPECT_EQ(console.Focuses(), expected);
}

// Three values tell the sources apart: 5 from the first file, 8 after three steps up, 2 from the
// rewritten file. Offset 102 changes as well, to show that a load also replaces a cell that was
// not edited.
TEST_F(CommandLoop, LoadReplacesEditsWithTheFileAsItIsNow) {
  WriteBytes("Kelvar.Col", ColorFileWith({{44, 5}}));  // Tagged Amount
  GoTo(console, 7, 0);
  console.Check([](const TextScreen& s) { EXPECT_EQ(CellText(s, 7, 0), " 5"); });
  Press(console, kEnter);
  Press(console, kUp, 3);
  Press(console, kEnter);
  // The file changes on disk while the editor runs: L reads it anew.
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(CellText(s, 7, 0), " 8");
    WriteBytes("Kelvar.Col", ColorFileWith({{44, 2}, {102, 12}}));
  });
  Press(console, Plain('l', "l"));
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(CellText(s, 7, 0), " 2");
    EXPECT_EQ(CellText(s, 0, 1), "12");
    EXPECT_EQ(DiffRows(AllLooks(s), LooksWithBar(7, 0)), "");
    EXPECT_EQ(Hint(s), kLoadHint);
  });
  QuitAndExpectOk(console);
  EXPECT_EQ(gColorSet.sGLOBTAGFCAmt, 2);
  EXPECT_EQ(gColorSet.sGLOBBCName, 12);
  EXPECT_EQ(ReadBytes("AutoSave.Col"), ColorFileWith({{44, 2}, {102, 12}}));
}

// With no file to read, L must keep the stepped value, 9 down to 8, instead of going back to the
// default.
TEST_F(CommandLoop, LoadWithoutFileKeepsEditsAndPrintsItsHint) {
  GoTo(console, 7, 0);
  Press(console, kEnter);
  Press(console, kDown);
  Press(console, kEnter);
  Press(console, Plain('L', "L"));
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(CellText(s, 7, 0), " 8");
    EXPECT_EQ(DiffRows(AllLooks(s), LooksWithBar(7, 0)), "");
    EXPECT_EQ(Hint(s), kLoadHint);
  });
  QuitAndExpectOk(console);
  EXPECT_EQ(gColorSet.sGLOBTAGFCAmt, 8);
  EXPECT_EQ(console.Beeps(), 0);
}

TEST_F(CommandLoop, SaveReplacesAnyEarlierFileWithThe116Bytes) {
  Bytes longer = ColorFileWith({{44, 4}});
  // resize fills just the added bytes, 116 to 299, so the file keeps a valid start and gets a tail
  // of 0xAA. If saving did not cut the old file, that tail would remain and the comparison would
  // fail.
  longer.resize(300, 0xAA);
  WriteBytes("Kelvar.Col", longer);
  GoTo(console, 30, 1);  // Cursor background, 1
  Press(console, kEnter);
  Press(console, kUp);
  Press(console, kEnter);
  Press(console, Plain('s', "s"));
  console.Check([](const TextScreen& s) {
    // Read before the quit, so S itself must have finished the write. The 4 at offset 44 came from
    // the loaded file, the 2 at offset 92 from the edit.
    EXPECT_EQ(ReadBytes("Kelvar.Col"), ColorFileWith({{44, 4}, {92, 2}}));
    EXPECT_EQ(Hint(s), kSaveHint);
    EXPECT_EQ(DiffRows(AllLooks(s), LooksWithBar(30, 1)), "");
  });
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 0);
}

// Leaving edit mode keeps the edit look on the cell; R brings back the bar look without touching
// the stepped number or the hint.
TEST_F(CommandLoop, RedrawTurnsTheEditLookBackAndKeepsTheHint) {
  GoTo(console, 6, 0);
  Press(console, kEnter);
  Press(console, kUp);
  Press(console, kEnter);
  console.Check([this](const TextScreen&) { EXPECT_EQ(console.Repaints(), 0); });
  Press(console, Plain('r', "r"));
  console.Check([this](const TextScreen& s) {
    EXPECT_EQ(DiffRows(AllLooks(s), LooksWithBar(6, 0)), "");
    EXPECT_EQ(CellText(s, 6, 0), "10");
    EXPECT_EQ(Hint(s), kEnterHint);
    // The whole display too, over whatever else was written to it.
    EXPECT_EQ(console.Repaints(), 1);
  });
  QuitAndExpectOk(console);
}

// Each letter command in both cases, told apart by what only it does. The
// start cell is left in the edit look first, so a redraw shows.
struct LetterCase {
  char letter;
  std::function<void(const TextScreen&)> check;
};
void PrintTo(const LetterCase& c, std::ostream* out) { *out << c.letter; }

class LetterCommand : public EditorTest, public ::testing::WithParamInterface<LetterCase> {};

// Left and two Enters go into edit mode and out again on the foreground cell of row 0. That leaves
// the Enter hint and the edit look in place, against which the checks can see what the letter did.
TEST_P(LetterCommand, WorksInBothCases) {
  const LetterCase& c = GetParam();
  Press(console, kLeft);
  Press(console, kEnter);
  Press(console, kEnter);
  Press(console, Plain(c.letter, std::string(1, c.letter)));
  console.Check(c.check);
  // An open help window would take the quitting Esc as its closing key, and the editor would go on
  // waiting for keys.
  if (c.letter == 'h' || c.letter == 'H') Press(console, Plain('x', "x"));
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 0);
}

// The run starts without the file, so its existence comes from S; the bar look shows that a save
// redraws the grid too.
void ExpectSaved(const TextScreen& s) {
  EXPECT_TRUE(std::filesystem::exists("Kelvar.Col"));
  EXPECT_EQ(Hint(s), kSaveHint);
  EXPECT_EQ(DiffRows(AllLooks(s), LooksWithBar(0, 0)), "");
}
void ExpectLoaded(const TextScreen& s) {
  EXPECT_EQ(Hint(s), kLoadHint);
  EXPECT_EQ(DiffRows(AllLooks(s), LooksWithBar(0, 0)), "");
}
// R prints no hint of its own: the Enter hint stays and the edit look is gone.
void ExpectRedrawn(const TextScreen& s) {
  EXPECT_EQ(Hint(s), kEnterHint);
  EXPECT_EQ(DiffRows(AllLooks(s), LooksWithBar(0, 0)), "");
}
void ExpectHelp(const TextScreen& s) { EXPECT_EQ(RowText(s, 3, 32, 43), "GENERAL HELP"); }

INSTANTIATE_TEST_SUITE_P(
    Letters, LetterCommand,
    ::testing::Values(LetterCase{'S', ExpectSaved}, LetterCase{'s', ExpectSaved},
                      LetterCase{'L', ExpectLoaded}, LetterCase{'l', ExpectLoaded},
                      LetterCase{'R', ExpectRedrawn}, LetterCase{'r', ExpectRedrawn},
                      LetterCase{'H', ExpectHelp}, LetterCase{'h', ExpectHelp}),
    [](const auto& info) {
      const char letter = info.param.letter;
      return std::string(1, letter) + (letter >= 'a' ? "_lower" : "_upper");
    });

}  // namespace

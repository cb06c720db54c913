// The typical edit, key by key: to "Tagged Amount", two steps up, save, quit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_keys.h"
#include "expected_screens.h"
#include "interaction/startup.h"

namespace {

using namespace editor_test;

// The colour data file with "Tagged Amount" at 11 and every other colour at
// its built-in default, byte by byte.
Bytes EditedColorFile() {
  // The header is exactly 32 characters, and the copy takes no terminating zero, so the first
  // value lands at offset 32. The 84 bytes below bring the file to 116.
  const std::string header = "Kelvarnstoke(tm) Color Data File";
  Bytes bytes(header.begin(), header.end());
  // Each value takes two bytes, low byte first: 0x0B, 0x00 at offset 44 is the edited 11, next to
  // neighbours still at 9.
  const Bytes words = {
      0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00,  // 32: plain foregrounds
      0x09, 0x00, 0x0B, 0x00, 0x09, 0x00, 0x09, 0x00,              // 42: tagged, amount = 11
      0x0C, 0x00, 0x0C, 0x00, 0x0C, 0x00, 0x0C, 0x00, 0x0C, 0x00,  // 50: unpaid
      0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x00,  // 60: paid
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 70: on hold
      0x03, 0x00, 0x03, 0x00, 0x03, 0x00, 0x03, 0x00, 0x03, 0x00,  // 80: alternate backgrounds
      0x0E, 0x00, 0x01, 0x00,                                      // 90: cursor
      0x0F, 0x00, 0x0F, 0x00, 0x03, 0x00, 0x03, 0x00,              // 94: paydays, totals
      0x07, 0x00, 0x07, 0x00, 0x07, 0x00, 0x07, 0x00, 0x07, 0x00,  // 102: plain backgrounds
      0x07, 0x00, 0x07, 0x00,                                      // 112
  };
  bytes.insert(bytes.end(), words.begin(), words.end());
  return bytes;
}

const std::vector<std::string>& kClosingScreen = ClosingScreenRows();

// Takes the rows by value, so the caller's table stays as it is. Missing rows become blank ones,
// and each row is filled with spaces, or cut, to 80 columns.
std::vector<std::string> Padded(std::vector<std::string> rows, std::size_t count) {
  rows.resize(count);
  for (auto& row : rows) row.resize(80, ' ');
  return rows;
}

class TypicalEdit : public EditorTest {};

// The steps are gathered first, then queued as key and check in turn; RunEditor plays them, so the
// file checks see the disk while the editor is still running.
TEST_F(TypicalEdit, KeyByKeyToSavedAndAutoSavedFiles) {
  struct Step {
    Key key;
    std::function<void(const TextScreen&)> check;
  };
  std::vector<Step> steps;
  // Starting at 1 keeps row - 1 valid: the first press leaves row 0 and the seventh ends on row 7.
  // The row is captured by value because the check runs long after this loop.
  for (int row = 1; row <= 7; ++row) {
    steps.push_back({kDown, [row](const TextScreen& s) {
                       EXPECT_EQ(Hint(s), kDownHint);
                       EXPECT_EQ(CellLook(s, row, 1), "EE");
                       EXPECT_EQ(CellLook(s, row, 0), "pp");
                       EXPECT_EQ(CellLook(s, row - 1, 0) + CellLook(s, row - 1, 1), "nnnn");
                     }});
  }
  // Left stays on row 7 and swaps the looks of its two cells. The 9 is padded to two characters.
  steps.push_back({kLeft, [](const TextScreen& s) {
                     EXPECT_EQ(Hint(s), kLeftHint);
                     EXPECT_EQ(CellText(s, 7, 0), " 9");
                     EXPECT_EQ(CellLook(s, 7, 0), "EE");
                     EXPECT_EQ(CellLook(s, 7, 1), "pp");
                   }});
  steps.push_back({kEnter, [](const TextScreen& s) {
                     EXPECT_EQ(Hint(s), kEnterHint);
                     EXPECT_EQ(CellText(s, 7, 0), " 9");
                     EXPECT_EQ(CellLook(s, 7, 0), "ee");
                     EXPECT_EQ(CellLook(s, 7, 1), "pp");
                   }});
  // Two steps up take 9 to 10 and then 11, while the hint stays the one Enter brought up.
  for (const char* shown : {"10", "11"}) {
    steps.push_back({kUp, [shown](const TextScreen& s) {
                       EXPECT_EQ(CellText(s, 7, 0), shown);
                       EXPECT_EQ(CellLook(s, 7, 0), "ee");
                       EXPECT_EQ(Hint(s), kEnterHint);
                     }});
  }
  // Leaving edit mode must not write the colour file by itself; only the S step below does.
  steps.push_back({kEnter, [](const TextScreen& s) {
                     EXPECT_EQ(CellLook(s, 7, 0), "ee") << "edit look stays after edit mode";
                     EXPECT_EQ(Hint(s), kEnterHint);
                     EXPECT_FALSE(Exists("Kelvar.Col"));
                   }});
  steps.push_back({Plain('S', "S"), [](const TextScreen& s) {
                     EXPECT_EQ(Hint(s), kSaveHint);
                     EXPECT_EQ(CellText(s, 7, 0), "11");
                     EXPECT_EQ(CellLook(s, 7, 0), "EE");
                     EXPECT_EQ(ReadBytes("Kelvar.Col"), EditedColorFile());
                   }});
  // The check holds a reference into steps, so the vector must not change from here on and must
  // outlive RunEditor.
  for (const Step& step : steps) {
    Press(console, step.key);
    console.Check([&step](const TextScreen& s) {
      SCOPED_TRACE("after " + step.key.name);
      step.check(s);
    });
  }
  Press(console, kEsc);

  EXPECT_EQ(huecrafterium::RunEditor(), huecrafterium::kExitOk);
  EXPECT_TRUE(console.ScriptDone());
  EXPECT_EQ(console.Beeps(), 0);
  EXPECT_TRUE(console.Finished()) << "the console was not given back";
  // Leaving the editor must not alter the saved file, and the autosave must hold the same bytes.
  EXPECT_EQ(ReadBytes("Kelvar.Col"), EditedColorFile());
  EXPECT_EQ(ReadBytes("AutoSave.Col"), EditedColorFile());

  const TextScreen& s = Screen();
  // A wrong row count ends the test here, since the loop below reads rows 1 to 25.
  ASSERT_EQ(s.Rows(), 25);
  EXPECT_EQ(DiffRows(ScreenText(s), Padded(kClosingScreen, 25)), "");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowAttributes(s, row, kLegend), std::string(80, '7')) << "row " << row;
  }
  EXPECT_EQ(s.CursorColumn(), 1);
  EXPECT_EQ(s.CursorRow(), 8);
  EXPECT_TRUE(s.CursorVisible());
}

}  // namespace

// The whole start-up screen without a colour data file, cell by cell,
// against the screen as the frame, value-cell and palette tables lay it out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_keys.h"
#include "interaction/startup.h"

namespace {

using namespace editor_test;

// Legend of the attribute rows: see kLegend ('W' white and 'K' black on
// light grey, 'n' normal look, 'p' partner look, 'E' bar look and palette
// 14, '0'-'F' palette entries, 'g' palette separators).
const std::vector<std::string> kStartupText = {
    "┌──────────────────────────────────────────────────────────────────────────────┐",
    "│                        Kelvarnstoke(tm) Huecrafterium                        │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
    "┌───────────────────────────────────────────────────┐┌───────────┐┌────────────┐",
    "│  (Foreground)    Color Examples.    (Background)  ││ FORGROUND ││ BACKGROUND │",
    "└───────────────────────────────────────────────────┘└───────────┘└────────────┘",
    "┌───────────────────────────────────────────────────┐┌───────────┐┌────────────┐",
    "│ Income Name       = 15 │ Income  Name        =  7 ││    15     ││      7     │",
    "│                        │ Expense Amount      =  7 ││           ││      7     │",
    "│                        │ Expense Status      =  7 ││           ││      7     │",
    "│                        │ Expense Date        =  7 ││           ││      7     │",
    "│                        │ Expense Comment     =  7 ││           ││      7     │",
    "│                        │                          ││           ││            │",
    "│ Tagged Name       =  9 │                          ││     9     ││            │",
    "│ Tagged Amount     =  9 │                          ││     9     ││            │",
    "│ Tagged Date       =  9 │                          ││     9     ││            │",
    "│ Tagged Comment    =  9 │                          ││     9     ││            │",
    "│ Status UnPaidName = 12 │                          ││    12     ││            │",
    "│ Status UnPaidAmt  = 12 │                          ││    12     ││            │",
    "│ Status UnPaidStat = 12 │                          ││    12     ││            │",
    "│ Status UnPaidDate = 12 │                          ││    12     ││            │",
    "│ Status UnPaidAcc  = 12 │                          ││    12     ││            │",
    "│ Status PaidName   = 10 │                          ││    10     ││            │",
    "│ Status PaidAmount = 10 │                          ││    10     ││            │",
    "│ Status PaidStatus = 10 │                          ││    10     ││            │",
    "│ Status PaidDate   = 10 │                          ││    10     ││            │",
    "│ Status PaidComment= 10 │                          ││    10     ││            │",
    "│ Status HOLDName   =  0 │                          ││     0     ││            │",
    "│ Status HOLDAmount =  0 │                          ││     0     ││            │",
    "│ Status HOLDStatus =  0 │                          ││     0     ││            │",
    "│ Status HOLDDate   =  0 │                          ││     0     ││            │",
    "│ Status HOLDComment=  0 │                          ││     0     ││            │",
    "│                        │ ALT Expense Name    =  3 ││           ││      3     │",
    "│                        │ ALT Expense Amount  =  3 ││           ││      3     │",
    "│                        │ ALT Expense Status  =  3 ││           ││      3     │",
    "│                        │ ALT Expense Date    =  3 ││           ││      3     │",
    "│                        │ ALT Expense Comment =  3 ││           ││      3     │",
    "│ Cursor            = 14 │ Cursor              =  1 ││    14     ││      1     │",
    "│ Incomes Paydays   = 15 │ Incomes Paydays     =  7 ││    15     ││      7     │",
    "│ Incomes Totals    = 15 │ Incomes Totals      =  7 ││    15     ││      7     │",
    "│                   =    │ ALT Incomes Paydays =  3 ││           ││      3     │",
    "│                   =    │ ALT Incomes Totals  =  3 ││           ││      3     │",
    "│   0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15  ││           ││            │",
    "└───────────────────────────────────────────────────┘└───────────┘└────────────┘",
    "┌──────────────────────────────────────────────────────────────────────────────┐",
    "│ Command line Help.                                                           │",
    "│                                                                              │",
    "│ (L) Load, (S) Save, (H) Help!                                                │",
    "│ KEYS Cursor movement= ▲=up ▼=down ◄=left ►=right   Enter= enter/leave EDIT.  │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
};
const std::vector<std::string> kStartupAttributes = {
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK",
    "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWWWWWWWWKWWWWWWWWWWWWWK",
    "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWppWWWWWKWWWWWWEEWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
    "WWW00g11g22g33g44g55g66g77g88g99gAAgBBgCCgDDgEEgFFgWKWWWWWWWWWWWWKWWWWWWWWWWWWWK",
    "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK",
    "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
};

class HeadlessStartupScreen : public EditorTest {};

TEST_F(HeadlessStartupScreen, WithoutColorFileShowsFrameDefaultsPaletteAndBar) {
  console
      .Check([](const TextScreen& screen) {
        ASSERT_EQ(screen.Rows(), 50);
        std::vector<std::string> attributes;
        for (int row = 1; row <= 50; ++row)
          attributes.push_back(RowAttributes(screen, row, kLegend));
        EXPECT_EQ(DiffRows(ScreenText(screen), kStartupText), "") << "characters differ";
        EXPECT_EQ(DiffRows(attributes, kStartupAttributes), "") << "attributes differ";
        EXPECT_FALSE(screen.CursorVisible());
      })
      .Keys({kKeyEsc});
  EXPECT_EQ(huecrafterium::main(), huecrafterium::kExitOk);
  EXPECT_TRUE(console.ScriptDone());
  EXPECT_EQ(console.Beeps(), 0);
}

}  // namespace

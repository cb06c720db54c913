// The texts of the frame, row by row, as they appear on the screen.
#pragma once

#include "colorset/item_grid.h"
#include "screen/line_text.h"

namespace frame_text {

inline constexpr LineText kLineEnd{u8"\n\r"};

// Horizontal borders: the title and footer boxes span the screen; the three
// boxes below the title (header boxes, and the label, foreground and
// background boxes under them) share their widths.
inline constexpr LineText kWideTop = BoxBorder(U'┌', 78, U'┐') + kLineEnd;
inline constexpr LineText kWideBottom = BoxBorder(U'└', 78, U'┘') + kLineEnd;
inline constexpr LineText kLastRow = BoxBorder(U'└', 78, U'┘');  // no line end: nothing scrolls
inline constexpr LineText kColumnTops =
    BoxBorder(U'┌', 51, U'┐') + BoxBorder(U'┌', 11, U'┐') + BoxBorder(U'┌', 12, U'┐') + kLineEnd;
inline constexpr LineText kColumnBottoms =
    BoxBorder(U'└', 51, U'┘') + BoxBorder(U'└', 11, U'┘') + BoxBorder(U'└', 12, U'┘') + kLineEnd;

// The black right edges; the last one ends the row.
inline constexpr LineText kRightEdge{u8"│"};
inline constexpr LineText kRowEnd = kRightEdge + kLineEnd;

inline constexpr LineText kTitleRow{
    u8"│                        Kelvarnstoke(tm) Huecrafterium                        "};

inline constexpr LineText kExampleHeader{u8"│  (Foreground)    Color Examples.    (Background)  "};
inline constexpr LineText kForegroundHeader{u8"│ FORGROUND "};
inline constexpr LineText kBackgroundHeader{u8"│ BACKGROUND "};

// The insides of the foreground and background boxes, where the value cells go.
inline constexpr LineText kForegroundBoxRow{u8"│           "};
inline constexpr LineText kBackgroundBoxRow{u8"│            "};

// The labels of grid rows 0-34; the numbers are the built-in defaults.
inline constexpr LineText kLabels[kGridRows] = {
    u8"│ Income Name       = 15 │ Income  Name        =  7 ",
    u8"│                        │ Expense Amount      =  7 ",
    u8"│                        │ Expense Status      =  7 ",
    u8"│                        │ Expense Date        =  7 ",
    u8"│                        │ Expense Comment     =  7 ",
    u8"│                        │                          ",
    u8"│ Tagged Name       =  9 │                          ",
    u8"│ Tagged Amount     =  9 │                          ",
    u8"│ Tagged Date       =  9 │                          ",
    u8"│ Tagged Comment    =  9 │                          ",
    u8"│ Status UnPaidName = 12 │                          ",
    u8"│ Status UnPaidAmt  = 12 │                          ",
    u8"│ Status UnPaidStat = 12 │                          ",
    u8"│ Status UnPaidDate = 12 │                          ",
    u8"│ Status UnPaidAcc  = 12 │                          ",
    u8"│ Status PaidName   = 10 │                          ",
    u8"│ Status PaidAmount = 10 │                          ",
    u8"│ Status PaidStatus = 10 │                          ",
    u8"│ Status PaidDate   = 10 │                          ",
    u8"│ Status PaidComment= 10 │                          ",
    u8"│ Status HOLDName   =  0 │                          ",
    u8"│ Status HOLDAmount =  0 │                          ",
    u8"│ Status HOLDStatus =  0 │                          ",
    u8"│ Status HOLDDate   =  0 │                          ",
    u8"│ Status HOLDComment=  0 │                          ",
    u8"│                        │ ALT Expense Name    =  3 ",
    u8"│                        │ ALT Expense Amount  =  3 ",
    u8"│                        │ ALT Expense Status  =  3 ",
    u8"│                        │ ALT Expense Date    =  3 ",
    u8"│                        │ ALT Expense Comment =  3 ",
    u8"│ Cursor            = 14 │ Cursor              =  1 ",
    u8"│ Incomes Paydays   = 15 │ Incomes Paydays     =  7 ",
    u8"│ Incomes Totals    = 15 │ Incomes Totals      =  7 ",
    u8"│                   =    │ ALT Incomes Paydays =  3 ",
    u8"│                   =    │ ALT Incomes Totals  =  3 ",
};

// The blank row of the label box under the labels, where the palette strip goes.
inline constexpr LineText kLabelBoxBlankRow{
    u8"│                                                   "};

inline constexpr LineText kCommandHelpRow{
    u8"│ Command line Help.                                                           "};
inline constexpr LineText kFooterBlankRow{
    u8"│                                                                              "};
inline constexpr LineText kFooterCommandsRow{
    u8"│ (L) Load, (S) Save, (H) Help!                                                "};
// Printed with the arrow glyphs 30, 31, 17 and 16 for the four %c.
inline constexpr LineText kKeySummary{
    u8"│ KEYS Cursor movement= %c=up %c=down %c=left %c=right   Enter= enter/leave EDIT.  "};

// Every row is 80 columns wide: a row that came out shorter or longer would
// shift or wrap everything after it.
static_assert(kWideTop.length == 82 && kWideBottom.length == 82 && kLastRow.length == 80);
static_assert(kColumnTops.length == 82 && kColumnBottoms.length == 82);
static_assert(kTitleRow.length == 79);
static_assert(kExampleHeader.length == 52 && kForegroundHeader.length == 12 &&
              kBackgroundHeader.length == 13);
static_assert(kForegroundBoxRow.length == 12 && kBackgroundBoxRow.length == 13);
static_assert(AllOfLength(kLabels, 52) && kLabelBoxBlankRow.length == 52);
static_assert(kCommandHelpRow.length == 79 && kFooterBlankRow.length == 79 &&
              kFooterCommandsRow.length == 79);
static_assert(kKeySummary.length == 79 + 4);  // each "%c" gives one character

}  // namespace frame_text

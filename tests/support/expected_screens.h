// Screens as the user reads them, written from the program's texts and
// tables, never from the program itself.
#pragma once

#include <string>
#include <vector>

// The start-up screen without a colour data file: the frame, the labels, the
// value cells with the built-in colours and the palette strip.
inline const std::vector<std::string>& StartupScreenRows() {
  static const std::vector<std::string> kRows = {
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
  return kRows;
}

// The top of the 80 x 25 screen after Esc, when the autosave succeeded;
// the cursor waits at column 1 of row 8.
inline const std::vector<std::string>& ClosingScreenRows() {
  static const std::vector<std::string> kRows = {
      "",
      "Last Color Set AutoSaved as \"AutoSave.Col\".",
      "(Incase you forgot to save!  Simply rename to \"KELVAR.COL\")",
      "",
      "Thank You For Using MARLOX!",
      "ByBy!",
      "",
      "",
  };
  return kRows;
}

// The lines of the general help window, as they appear at columns 7-73.
#pragma once

#include "console/text_screen.h"
#include "screen/line_text.h"

namespace help_text {

// The window is drawn from row 1, so the line at index i lands on row i + 1 and the last, index
// 49, on row 50. An extra line is one initialiser too many for the table; a missing one leaves an
// empty entry, which the length check below rejects.
inline constexpr int kHelpLineCount = 50;
// Counted in CP437 codes, one for each screen column, not in the bytes of the UTF-8 literals: a
// blank, the box side, 63 columns inside, the other side and a blank make 67. Drawn from column 7,
// a line ends at 7 + 67 - 1 = 73.
inline constexpr int kHelpLineLength = 67;

// PopDwnGeneralHelp places each line with gotoxy and prints it through "%s", so the entries carry
// no line ends and a percent sign in them would print as itself. Their order matters:
// help_window.cpp takes index 47 as the line that says how to leave and checks while compiling
// that it holds "Any Key to Continue". A line added above it must be balanced by one removed above
// it.
inline constexpr LineText kHelpLines[kHelpLineCount] = {
    u8"                                                                   ",
    u8" ╔═══════════════════════════════════════════════════════════════╗ ",
    u8" ║                       GENERAL HELP                            ║ ",
    u8" ║                       ------------                            ║ ",
    u8" ║                                                               ║ ",
    u8" ║    Special keys list...                                       ║ ",
    u8" ║                                                               ║ ",
    u8" ║        ESC = Quits to DOS.                                    ║ ",
    u8" ║          H = This help page.                                  ║ ",
    u8" ║          L = LOAD                                             ║ ",
    u8" ║          S = SAVE                                             ║ ",
    u8" ║  UP-CURSOR = Moves SELECTION BAR up .                         ║ ",
    u8" ║ DWN-CURSOR = Moves SELECTION BAR down.                        ║ ",
    u8" ║  Rt-CURSOR = Moves SELECTION BAR to the RIGHT-MOST COLLUM.    ║ ",
    u8" ║  Lt-CURSOR = Moves SELECTION BAR to the LEFT-MOST COLLUM.     ║ ",
    u8" ║      Enter = General Action Key.(Puts you into edit mode)     ║ ",
    u8" ║                                                               ║ ",
    u8" ║    EDIT Key list...                                           ║ ",
    u8" ║                                                               ║ ",
    u8" ║        ESC = Quits to DOS.                                    ║ ",
    u8" ║          H = This help page.                                  ║ ",
    u8" ║          L = (no funtion while in edit mode )                 ║ ",
    u8" ║          S = (no funtion while in edit mode )                 ║ ",
    u8" ║  UP-CURSOR = Incriments SELECTED NUMBER up .                  ║ ",
    u8" ║ DWN-CURSOR = Incriments SELECTED NUMBER down.                 ║ ",
    u8" ║  Rt-CURSOR = (no funtion while in edit mode )                 ║ ",
    u8" ║  Lt-CURSOR = (no funtion while in edit mode )                 ║ ",
    u8" ║      Enter = General Action Key.(TAKES you OUT of edit mode)  ║ ",
    u8" ║                                                               ║ ",
    u8" ║                                                               ║ ",
    u8" ║  Procedure:                                                   ║ ",
    u8" ║             Begin by moving the cursor bar to the color type  ║ ",
    u8" ║  you wish to change. Hit the ENTER Key to begin EDIT Mode.    ║ ",
    u8" ║  now simply run the number up or down with the up/down cursor ║ ",
    u8" ║  keys till you get the color you want for that line.          ║ ",
    u8" ║  Now, hit ENTER again to except the changes and exit the      ║ ",
    u8" ║  EDIT Mode.                                                   ║ ",
    u8" ║                                                               ║ ",
    u8" ║     Be sure to save your changes before exiting this program. ║ ",
    u8" ║                                                               ║ ",
    u8" ║   If You Mess up the colors so bad that you want the default  ║ ",
    u8" ║  colors back simply delete the file KELVAR.COL and            ║ ",
    u8" ║  Kelvarnstoke(tm) will use its default colors and try again.  ║ ",
    u8" ║                                                               ║ ",
    u8" ║                                                               ║ ",
    u8" ║    [Keys]=H,h,L,l,S,s,enter,Esc,cursors.                      ║ ",
    u8" ║                                                               ║ ",
    u8" ║                     Any Key to Continue                       ║ ",
    u8" ╚═══════════════════════════════════════════════════════════════╝ ",
    u8"                                                                   ",
};

// A longer line would run past column 73 and wrap onto the next row.
static_assert(AllOfLength(kHelpLines, kHelpLineLength));
// The window takes the full height of the screen. A taller one would place lines below the last
// row, and PopDwnGeneralHelp saves and restores just rows 1 to 50, so this count, the screen's
// height and the saved area have to change together.
static_assert(kHelpLineCount == TextScreen::kMaxRows);

}  // namespace help_text

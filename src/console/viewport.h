// Which part of the 80 x 50 screen a terminal shows when it is smaller than
// the screen, and the notice that says so.
#pragma once

#include <string>

#include "console/text_screen.h"

struct Viewport {
  int top = 0;          // screen rows above the first row shown
  int left = 0;         // screen columns left of the first column shown
  int rows = 0;         // screen rows shown, from terminal line 1
  int columns = 0;      // screen columns shown, from terminal column 1
  bool notice = false;  // too small: the line below the rows shown says so
  bool operator==(const Viewport&) const = default;
};

// The screen row (1-based) of the selection bar, or 0 before it is drawn:
// the value-cell row whose right-hand cell shows one of the looks of the
// selected row (bar, edit or partner) in column 74. The cursor is no guide,
// since the command loop leaves it on the hint line; column 74 is, since the
// help window stops at column 73.
int SelectionRow(const TextScreen& screen);

// The part of a screen of `screen_rows` x 80 that a terminal of
// `terminal_rows` x `terminal_columns` shows. Scrolls as little as it can
// from `previous_top` to keep `focus_row` (0: none) in view. A narrow
// terminal shifts just far enough to keep the value cells (to column 74) in
// view.
Viewport FitScreen(int terminal_rows, int terminal_columns, int screen_rows, int focus_row,
                   int previous_top);

// "Huecrafterium needs 80 x 50; this terminal is 80 x 24."
std::string SizeNotice(int terminal_rows, int terminal_columns);

// Which part of the 80 x 50 screen a terminal shows when it is smaller than
// the screen, and the notice that says so.
#pragma once

#include <string>

#include "console/text_screen.h"

// Terminal lines from the top: `rows` screen rows from row `top` + 1, then
// the kept row (if any), then the notice (if any).
struct Viewport {
  int top = 0;          // screen rows above the first row shown
  int left = 0;         // screen columns left of the first column shown
  int rows = 0;         // screen rows shown, from terminal line 1
  int columns = 0;      // screen columns shown, from terminal column 1
  int kept_row = 0;     // a screen row shown on the line below them; 0: none
  bool notice = false;  // too small: the line below those says so
  // Rows of the focus are out of sight whatever the view (a window taller
  // than the terminal): the reader scrolls over it.
  bool scrolls = false;
  bool operator==(const Viewport&) const = default;

  // Terminal lines in use.
  int Lines() const { return rows + (kept_row > 0 ? 1 : 0) + (notice ? 1 : 0); }
  // The terminal line (0-based) that shows screen row `row`, or -1.
  int LineOf(int row) const;
};

// The part of a screen of `screen_rows` x 80 that a terminal of
// `terminal_rows` x `terminal_columns` shows. It keeps the focus in view,
// moving as little as it can from `previous`, and goes back to the top (or
// left) edge whenever the focus fits there; of a focus larger than the view
// it shows the start, or `scrolled` rows further down as the reader asked,
// but not past its end. The focus's kept row gets a line of its own above
// the notice when it would be out of view. A one-line terminal shows the
// kept row instead of the notice.
Viewport FitScreen(int terminal_rows, int terminal_columns, int screen_rows,
                   const ScreenFocus& focus, const Viewport& previous, int scrolled = 0);

// "Huecrafterium needs 80 x 50; this terminal is 80 x 24.", and how to see
// the rest of a view that scrolls with the wheel.
std::string SizeNotice(int terminal_rows, int terminal_columns, bool wheel_scrolls = false);

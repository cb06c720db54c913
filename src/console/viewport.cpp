#include "console/viewport.h"

#include <algorithm>

namespace {

// The first of `size` positions of `extent` to show (0-based), so that the
// focus `first`-`last` (1-based; `first` 0: none) is in view; of a focus
// larger than the view, `scrolled` positions from its start.
int Scroll(int previous, int first, int last, int size, int extent, int scrolled) {
  const int most = std::max(extent - size, 0);
  if (first <= 0 || size <= 0) return std::clamp(previous, 0, most);
  last = std::max(last, first);
  int start = 0;  // the focus fits at the edge: show the edge
  if (last - first + 1 > size) {
    start = std::clamp(first - 1 + scrolled, first - 1, last - size);  // larger than the view
  } else if (last > size) {
    start = std::clamp(previous, last - size, first - 1);  // as little as it can
  }
  return std::clamp(start, 0, most);
}

}  // namespace

int Viewport::LineOf(int row) const {
  if (row > top && row <= top + rows) return row - top - 1;
  if (kept_row > 0 && row == kept_row) return rows;
  return -1;
}

Viewport FitScreen(int terminal_rows, int terminal_columns, int screen_rows,
                   const ScreenFocus& focus, const Viewport& previous, int scrolled) {
  constexpr int kColumns = TextScreen::kColumns;
  Viewport view;
  terminal_rows = std::max(terminal_rows, 0);
  terminal_columns = std::max(terminal_columns, 0);
  const bool too_small = terminal_rows < screen_rows || terminal_columns < kColumns;
  const bool keep = focus.kept_row >= 1 && focus.kept_row <= screen_rows;
  view.notice = too_small && !(terminal_rows == 1 && keep);
  const int room = view.notice ? terminal_rows - 1 : terminal_rows;
  view.columns = std::min(terminal_columns, kColumns);
  view.left = Scroll(previous.left, focus.left, focus.right, view.columns, kColumns, 0);

  view.rows = std::clamp(room, 0, screen_rows);
  view.top = Scroll(previous.top, focus.top, focus.bottom, view.rows, screen_rows, scrolled);
  if (keep && view.LineOf(focus.kept_row) < 0) {
    // Give the kept row the last line and fit the rest above it.
    view.rows = std::max(room - 1, 0);
    view.top = Scroll(previous.top, focus.top, focus.bottom, view.rows, screen_rows, scrolled);
    view.kept_row = focus.kept_row;
  }
  if (view.rows > 0 && focus.top >= 1) {
    for (int row = focus.top; row <= std::min(focus.bottom, screen_rows) && !view.scrolls; ++row) {
      view.scrolls = view.LineOf(row) < 0;
    }
  }
  return view;
}

std::string SizeNotice(int terminal_rows, int terminal_columns, bool wheel_scrolls) {
  return "Huecrafterium needs 80 x 50; this terminal is " + std::to_string(terminal_columns) +
         " x " + std::to_string(terminal_rows) + "." +
         (wheel_scrolls ? " The mouse wheel scrolls." : "");
}

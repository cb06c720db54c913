// The view of a terminal smaller than the screen, and the reader's
// scrolling of it with the wheel over a focus taller than the terminal (the
// help window). The view as the focus alone places it is kept apart from
// the rows scrolled: the next focus moves from there, so a window scrolled
// and closed gives back the view it opened over.
#pragma once

#include "console/text_screen.h"
#include "console/viewport.h"

class ViewScroll {
 public:
  // The view of `focus` on a terminal of `lines` x `columns`, the rows
  // scrolled kept as far as this size lets them; another focus (another
  // window, or the bar) starts from its top.
  Viewport Fit(int lines, int columns, const ScreenFocus& focus);
  // Scrolls the view over its focus by `rows` (up where negative), not past
  // either end, so that a turn back moves it at once; Fit shows it.
  void ScrollBy(int rows, int lines, int columns);

 private:
  static constexpr int kScreenRows = TextScreen::kMaxRows;

  Viewport fitted_;    // as the focus alone places it
  ScreenFocus focus_;  // the focus that `scrolled_` belongs to
  int scrolled_ = 0;   // rows scrolled down by
};

/*
 * Fit places the view, and ScrollBy only changes the offset that the next Fit shows, measured from
 * the fitted_ the last Fit left.
 */
#include "platform/posix/view_scroll.h"

Viewport ViewScroll::Fit(int lines, int columns, const ScreenFocus& focus) {
  if (focus != focus_) {
    focus_ = focus;
    scrolled_ = 0;
  }
  fitted_ = FitScreen(lines, columns, kScreenRows, focus, fitted_);
  const Viewport view = fitted_.scrolls && scrolled_ > 0
                            ? FitScreen(lines, columns, kScreenRows, focus, fitted_, scrolled_)
                            : fitted_;
  scrolled_ = view.top - fitted_.top;
  return view;
}

void ViewScroll::ScrollBy(int rows, int lines, int columns) {
  const Viewport moved = FitScreen(lines, columns, kScreenRows, focus_, fitted_, scrolled_ + rows);
  // With 3 rows left to scroll, a request for 5 stores 3.
  scrolled_ = moved.top - fitted_.top;
}

// What a terminal or console window shows of the 80 x 50 screen, whichever
// way it is drawn: the part the viewport keeps in view from the window's top
// left corner, the kept row below it and, in a window too small, the size
// notice on the last line; in a window with room for it, the side area
// (console/side_area.h) right of the whole screen. Every back end that draws
// cells walks the canvas here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "console/side_area.h"
#include "console/text_screen.h"
#include "console/viewport.h"

// The size notice in reverse video.
inline constexpr std::uint8_t kNoticeAttribute = 0x70;

// How a platform lays out its canvas.
struct CanvasRules {
  // The notice line spans the window's whole width (a console window, whose
  // cells beyond the view would keep the user's text), not only the view's.
  bool notice_across_window = false;
  // The window has reported the mouse: where the view scrolls, the notice
  // says that the wheel scrolls it. Set only once a report has come, as a
  // terminal or console may take the request for reports and send none.
  bool reports_wheel = false;
};

// What a cell of the canvas shows.
enum class CanvasPart {
  kScreen,  // a cell of the screen (or a blank beside it): a PC attribute
  kSide,    // a cell of the side area: a side attribute, bit 7 a bright background
  kNotice,  // a character of the size notice, in kNoticeAttribute
};

struct CanvasSize {
  int rows = 0;
  int columns = 0;
};

// Whether the window shows the side area beside the screen.
inline bool SideShown(const TextScreen& screen, const Viewport& view, int window_rows,
                      int window_columns) {
  return screen.SideInUse() && SideAreaFits(window_rows, window_columns, view);
}

inline CanvasSize CanvasOf(const Viewport& view, int window_columns, bool side_shown,
                           const CanvasRules& rules) {
  if (side_shown) return {view.Lines(), view.columns + kSideColumns};
  if (view.notice && rules.notice_across_window) {
    return {view.Lines(), std::max(view.columns, window_columns)};
  }
  return {view.Lines(), view.columns};
}

// Calls put(line, column, ch, attribute, part) for every cell of the canvas,
// 0-based from the window's corner, with its CP437 code and attribute.
template <typename Put>
void ForEachCanvasCell(const TextScreen& screen, const Viewport& view, int window_rows,
                       int window_columns, const CanvasRules& rules, Put&& put) {
  const bool side = SideShown(screen, view, window_rows, window_columns);
  const CanvasSize canvas = CanvasOf(view, window_columns, side, rules);
  const auto show_row = [&](int line, int row) {
    for (int column = 0; column < canvas.columns; ++column) {
      if (column >= view.columns) {
        put(line, column, std::uint8_t{' '}, TextScreen::kStartAttribute, CanvasPart::kScreen);
        continue;
      }
      const Cell& cell = screen.At(view.left + column + 1, row);
      put(line, column, cell.ch, cell.attr, CanvasPart::kScreen);
    }
  };
  for (int line = 0; line < view.rows; ++line) show_row(line, view.top + line + 1);
  if (view.kept_row > 0) show_row(view.rows, view.kept_row);
  if (side) {
    for (int line = 0; line < kSideRows; ++line) {
      for (int column = 0; column < kSideColumns; ++column) {
        const Cell& cell = screen.SideAt(column + 1, line + 1);
        put(line, view.columns + column, cell.ch, cell.attr, CanvasPart::kSide);
      }
    }
  }
  if (view.notice) {
    const std::string notice =
        SizeNotice(window_rows, window_columns, view.scrolls && rules.reports_wheel);
    for (int column = 0; column < canvas.columns; ++column) {
      const std::uint8_t ch = column < static_cast<int>(notice.size())
                                  ? static_cast<std::uint8_t>(notice[column])
                                  : std::uint8_t{' '};
      put(canvas.rows - 1, column, ch, kNoticeAttribute, CanvasPart::kNotice);
    }
  }
}

struct CanvasPlace {
  int line = 0;
  int column = 0;
};

// Where the screen's cursor is on the canvas; nothing when it is hidden or
// out of view.
inline std::optional<CanvasPlace> CursorOnCanvas(const TextScreen& screen, const Viewport& view) {
  const int line = view.LineOf(screen.CursorRow());
  const int column = screen.CursorColumn() - view.left - 1;
  if (!screen.CursorVisible() || line < 0 || column < 0 || column >= view.columns) {
    return std::nullopt;
  }
  return CanvasPlace{line, column};
}

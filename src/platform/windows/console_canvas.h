// What the console window shows of the 80 x 50 screen, whichever way it is
// drawn: the part the viewport keeps in view from the window's top left
// corner, the kept row below it and, in a window too small, the size notice
// across the window's whole width; in a window with room for it, the side
// area (console/side_area.h) right of the whole screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "console/side_area.h"
#include "console/text_screen.h"
#include "console/viewport.h"

// The size notice in reverse video, as on a terminal.
inline constexpr std::uint8_t kNoticeAttribute = 0x70;

struct CanvasSize {
  int rows = 0;
  int columns = 0;
};

// Whether the window shows the side area beside the screen.
inline bool SideShown(const TextScreen& screen, const Viewport& view, int window_rows,
                      int window_columns) {
  return screen.SideInUse() && SideAreaFits(window_rows, window_columns, view);
}

inline CanvasSize CanvasOf(const Viewport& view, int window_columns, bool side_shown) {
  if (side_shown) return {view.Lines(), view.columns + kSideColumns};
  return {view.Lines(), view.notice ? std::max(view.columns, window_columns) : view.columns};
}

// Calls put(line, column, ch, attribute, side) for every cell of the
// canvas, 0-based from the window's corner, with its CP437 code and
// attribute: a PC attribute, or for a cell of the side area (`side`) a side
// attribute, whose bit 7 is a bright background.
template <typename Put>
void ForEachCanvasCell(const TextScreen& screen, const Viewport& view, int window_rows,
                       int window_columns, Put&& put) {
  const bool side = SideShown(screen, view, window_rows, window_columns);
  const CanvasSize canvas = CanvasOf(view, window_columns, side);
  const auto show_row = [&](int line, int row) {
    for (int column = 0; column < canvas.columns; ++column) {
      if (column >= view.columns) {
        put(line, column, std::uint8_t{' '}, TextScreen::kStartAttribute, false);
        continue;
      }
      const Cell& cell = screen.At(view.left + column + 1, row);
      put(line, column, cell.ch, cell.attr, false);
    }
  };
  for (int line = 0; line < view.rows; ++line) show_row(line, view.top + line + 1);
  if (view.kept_row > 0) show_row(view.rows, view.kept_row);
  if (side) {
    for (int line = 0; line < kSideRows; ++line) {
      for (int column = 0; column < kSideColumns; ++column) {
        const Cell& cell = screen.SideAt(column + 1, line + 1);
        put(line, view.columns + column, cell.ch, cell.attr, true);
      }
    }
  }
  if (view.notice) {
    // The console reports the mouse: where the view scrolls, the wheel does.
    const std::string notice = SizeNotice(window_rows, window_columns, view.scrolls);
    for (int column = 0; column < canvas.columns; ++column) {
      const std::uint8_t ch = column < static_cast<int>(notice.size())
                                  ? static_cast<std::uint8_t>(notice[column])
                                  : std::uint8_t{' '};
      put(canvas.rows - 1, column, ch, kNoticeAttribute, false);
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

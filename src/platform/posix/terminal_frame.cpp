#include "platform/posix/terminal_frame.h"

#include <array>
#include <cstddef>

#include "console/side_area.h"

namespace {

// `cell` in its look from `looks_of` (the screen's or the side area's)
// with its glyph.
ShownCell ShownAs(const std::array<ShownCell, 256>& looks_of, const GlyphTable& glyphs,
                  const Cell& cell) {
  ShownCell shown = looks_of[cell.attr];
  shown.glyph = glyphs.cells[cell.ch].glyph;
  shown.flags |= glyphs.cells[cell.ch].flags;
  return shown;
}

}  // namespace

FrameCanvas CanvasFor(const Viewport& view, bool side, int terminal_lines, int terminal_columns) {
  const bool side_shown = side && SideAreaFits(terminal_lines, terminal_columns, view);
  return {view, side_shown, view.Lines(), view.columns + (side_shown ? kSideColumns : 0)};
}

void ComposeFrame(const TextScreen& screen, const FrameCanvas& canvas, const LookTable& looks,
                  const GlyphTable& glyphs, const std::optional<std::string>& notice,
                  std::vector<ShownCell>& cells) {
  const Viewport& view = canvas.view;
  const int canvas_columns = canvas.columns;
  cells.assign(static_cast<std::size_t>(canvas.lines) * static_cast<std::size_t>(canvas_columns),
               ShownCell{});
  const auto show_row = [&](int line, int row) {
    for (int column = 0; column < view.columns; ++column) {
      const Cell& cell = screen.At(view.left + column + 1, row);
      cells[static_cast<std::size_t>(line * canvas_columns + column)] =
          ShownAs(looks.screen, glyphs, cell);
    }
  };
  for (int line = 0; line < view.rows; ++line) show_row(line, view.top + line + 1);
  if (view.kept_row > 0) show_row(view.rows, view.kept_row);
  if (canvas.side_shown) {
    for (int line = 0; line < kSideRows; ++line) {
      for (int column = 0; column < kSideColumns; ++column) {
        const Cell& cell = screen.SideAt(column + 1, line + 1);
        cells[static_cast<std::size_t>(line * canvas_columns + TextScreen::kColumns + column)] =
            ShownAs(looks.side, glyphs, cell);
      }
    }
  }
  if (notice) {
    const int line = canvas.lines - 1;
    for (int column = 0; column < canvas_columns; ++column) {
      ShownCell& shown = cells[static_cast<std::size_t>(line * canvas_columns + column)];
      shown.glyph = column < static_cast<int>(notice->size()) ? notice->substr(column, 1) : " ";
      shown.flags = kShownReverse;
    }
  }
}

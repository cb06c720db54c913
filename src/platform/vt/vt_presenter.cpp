/*
 * Turns the in-memory screen into the bytes of one terminal frame. LooksFor works out the colours
 * and modes of the 256 attribute bytes ahead, so drawing a cell is a table lookup plus its glyph.
 * Draw fills wanted_ with the whole canvas and hands it to the FrameWriter. PlaceCursor relies on
 * the position that Draw left in cursor_, so it comes after Draw.
 */
#include "platform/vt/vt_presenter.h"

#include <cstddef>
#include <cstdint>
#include <utility>

LookTable LooksFor(ColorDepth depth) {
  LookTable table;
  for (int attribute = 0; attribute < 256; ++attribute) {
    ShownCell& look = table.screen[attribute];
    ShownCell& side_look = table.side[attribute];
    const auto byte = static_cast<std::uint8_t>(attribute);
    if (depth == ColorDepth::kNone) {
      const MonochromeLook mono = LookWithoutColour(byte);
      look.flags = static_cast<std::uint8_t>((mono.reverse ? kShownReverse : 0) |
                                             (mono.bold ? kShownBold : 0) |
                                             (mono.underline ? kShownUnderline : 0));
      // The side area stands on black, the screen on light grey: there
      // the light backgrounds are the ones shown reversed.
      side_look = look;
      // XOR flips the reverse flag alone: reversed and bold on the screen becomes just bold beside
      // it, and plain becomes reversed.
      side_look.flags ^= kShownReverse;
    } else {
      const auto colours_of = ColoursFor(depth, byte);
      look.foreground = colours_of.foreground;
      look.background = colours_of.background;
      look.flags = colours_of.bold ? kShownBold : 0;
      side_look = look;
      side_look.background = ColoursWithBrightBackground(depth, byte).background;
    }
  }
  table.notice.flags = kShownReverse;
  table.depth = depth;
  return table;
}

VtPresenter::VtPresenter(VtTerminal terminal, const LookTable& looks, const GlyphCells& glyphs)
    : writer_(std::move(terminal.strings)),
      hide_cursor_(std::move(terminal.hide_cursor)),
      show_cursor_(std::move(terminal.show_cursor)),
      rules_(terminal.rules),
      looks_(looks),
      glyphs_(glyphs) {}

void VtPresenter::Draw(const TextScreen& screen, const Viewport& view, int window_rows,
                       int window_columns, std::string& out) {
  cursor_ = CursorOnCanvas(screen, view);
  if (cursor_on_ && !cursor_) {
    out += hide_cursor_;  // before drawing, so it does not run along
    cursor_on_ = false;
  }
  const bool side = SideShown(screen, view, window_rows, window_columns);
  canvas_ = CanvasOf(view, window_columns, side, rules_);
  if (!painted_ || view != view_ || window_rows != window_rows_ ||
      window_columns != window_columns_ || side != side_shown_) {
    writer_.Clear(window_rows, window_columns, canvas_.rows, canvas_.columns, out);
  }
  // Starting from blank cells keeps the last frame's content out of places the walk below does not
  // visit.
  wanted_.assign(static_cast<std::size_t>(canvas_.rows) * static_cast<std::size_t>(canvas_.columns),
                 ShownCell{});
  ForEachCanvasCell(
      screen, view, window_rows, window_columns, rules_,
      [&](int line, int column, std::uint8_t ch, std::uint8_t attribute, CanvasPart part) {
        ShownCell& cell = wanted_[static_cast<std::size_t>(line * canvas_.columns + column)];
        switch (part) {
          case CanvasPart::kScreen:
            cell = looks_.screen[attribute];
            break;
          case CanvasPart::kSide: {
            cell = looks_.side[attribute];
            if (!ExactColoursAt(looks_.depth)) break;
            // Canvas places count from 0, the side area's from 1: with 80 view columns, canvas
            // column 80 is side column 1.
            const ExactColours& exact = screen.SideExactAt(column - view.columns + 1, line + 1);
            // A negative value means no exact colour; the table's colour then stays, separately
            // for foreground and background.
            if (exact.foreground >= 0) {
              cell.foreground = ExactColourFor(looks_.depth, exact.foreground);
            }
            if (exact.background >= 0) {
              cell.background = ExactColourFor(looks_.depth, exact.background);
            }
            break;
          }
          case CanvasPart::kNotice:
            cell = looks_.notice;
            break;
        }
        cell.glyph = glyphs_[ch].glyph;
        // Added with OR, after the switch has replaced the whole cell, so the look's bold or
        // reverse survives.
        cell.flags |= glyphs_[ch].flags;
      });
  writer_.Write(wanted_, out);
  view_ = view;
  window_rows_ = window_rows;
  window_columns_ = window_columns;
  side_shown_ = side;
  painted_ = true;
}

void VtPresenter::PlaceCursor(std::string& out) {
  if (!cursor_) return;
  writer_.MoveCursor(cursor_->line, cursor_->column, out);
  // Shown only after the move, so the cursor does not flash at its old place.
  if (!cursor_on_) out += show_cursor_;
  cursor_on_ = true;
}

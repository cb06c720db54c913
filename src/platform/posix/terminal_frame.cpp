/*
 * Builds one frame as a row-major array of cells: the canvas is sized first, every cell is reset,
 * and ForEachCanvasCell then supplies the characters and attributes that the callback turns into
 * looks and glyphs.
 */
#include "platform/posix/terminal_frame.h"

#include <cstddef>
#include <cstdint>
#include <string>

void ComposeFrame(const TextScreen& screen, const Viewport& view, int terminal_lines,
                  int terminal_columns, const CanvasRules& rules, const LookTable& looks,
                  const GlyphTable& glyphs, std::vector<ShownCell>& cells) {
  const bool side = SideShown(screen, view, terminal_lines, terminal_columns);
  const CanvasSize canvas = CanvasOf(view, terminal_columns, side, rules);
  // Cells left from an earlier frame are overwritten here, so a position that the walk below does
  // not visit ends up default-constructed.
  cells.assign(static_cast<std::size_t>(canvas.rows) * static_cast<std::size_t>(canvas.columns),
               ShownCell{});
  ForEachCanvasCell(screen, view, terminal_lines, terminal_columns, rules,
                    [&](int line, int column, std::uint8_t ch, std::uint8_t attribute,
                        CanvasPart part) {
                      ShownCell& shown =
                          cells[static_cast<std::size_t>(line * canvas.columns + column)];
                      if (part == CanvasPart::kNotice) {
                        // In the terminal's own colours, reversed.
                        shown = ShownCell{std::string(1, static_cast<char>(ch)), -1, -1,
                                          kShownReverse};
                        return;
                      }
                      // The look replaces the whole cell, so the glyph must be set after it; the
                      // flags are OR-ed in to keep those of the look.
                      shown = (part == CanvasPart::kSide ? looks.side : looks.screen)[attribute];
                      shown.glyph = glyphs.cells[ch].glyph;
                      shown.flags |= glyphs.cells[ch].flags;
                    });
}

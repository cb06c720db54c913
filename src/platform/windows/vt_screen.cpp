#include "platform/windows/vt_screen.h"

#include "console/cp437.h"
#include "console/pc_colors.h"
#include "platform/vt/xterm_strings.h"

namespace {

constexpr char kHideCursor[] = "\033[?25l";
constexpr char kShowCursor[] = "\033[?25h";

}  // namespace

ConsoleRenderer ChooseRenderer(bool virtual_terminal_mode_set, bool under_wine) {
  return virtual_terminal_mode_set && !under_wine ? ConsoleRenderer::kVirtualTerminal
                                                  : ConsoleRenderer::kCells;
}

VtScreen::VtScreen() : writer_(XtermRgbStrings()) {
  for (int code = 0; code < 256; ++code) {
    // The blink bit is dropped, as on the cell API.
    const TerminalColours colours = ColoursFor(ColourDepth::kRgb, static_cast<std::uint8_t>(code));
    looks_[code].foreground = colours.foreground;
    looks_[code].background = colours.background;
    side_looks_[code] = looks_[code];
    side_looks_[code].background =
        ColoursWithBrightBackground(ColourDepth::kRgb, static_cast<std::uint8_t>(code)).background;
    glyphs_[code] = Cp437GlyphUtf8(static_cast<std::uint8_t>(code));
  }
}

void VtScreen::Render(const TextScreen& screen, const Viewport& view, int window_rows,
                      int window_columns, std::string& out) {
  const std::optional<CanvasPlace> cursor = CursorOnCanvas(screen, view);
  if (cursor_on_ && !cursor) {
    out += kHideCursor;  // before drawing, so it does not run along
    cursor_on_ = false;
  }
  const bool side = SideShown(screen, view, window_rows, window_columns);
  const CanvasSize canvas = CanvasOf(view, window_columns, side, kConsoleCanvas);
  if (!painted_ || view != view_ || window_rows != window_rows_ ||
      window_columns != window_columns_ || side != side_shown_) {
    writer_.Clear(window_rows, window_columns, canvas.rows, canvas.columns, out);
  }
  wanted_.assign(static_cast<std::size_t>(canvas.rows) * static_cast<std::size_t>(canvas.columns),
                 ShownCell{});
  ForEachCanvasCell(
      screen, view, window_rows, window_columns, kConsoleCanvas,
      [&](int line, int column, std::uint8_t ch, std::uint8_t attribute, CanvasPart part) {
        ShownCell& cell = wanted_[static_cast<std::size_t>(line * canvas.columns + column)];
        cell = part == CanvasPart::kSide ? side_looks_[attribute] : looks_[attribute];
        cell.glyph = glyphs_[ch];
      });
  writer_.Write(wanted_, out);
  view_ = view;
  window_rows_ = window_rows;
  window_columns_ = window_columns;
  side_shown_ = side;
  painted_ = true;
  if (cursor) {
    writer_.MoveCursor(cursor->line, cursor->column, out);
    if (!cursor_on_) out += kShowCursor;
    cursor_on_ = true;
  }
}

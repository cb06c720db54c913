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

namespace {

// Every attribute in the VGA colours as 24-bit RGB; the notice in the
// look of its attribute, as on the cell API.
LookTable ConsoleLooks() {
  LookTable looks = LooksFor(ColorDepth::kRgb);
  looks.notice = looks.screen[kNoticeAttribute];
  return looks;
}

// Every glyph as the Unicode character of its CP437 code.
GlyphCells ConsoleGlyphs() {
  GlyphCells glyphs;
  for (int code = 0; code < 256; ++code) {
    glyphs[code].glyph = Cp437GlyphUtf8(static_cast<std::uint8_t>(code));
  }
  return glyphs;
}

}  // namespace

VtScreen::VtScreen()
    : presenter_(VtTerminal{XtermRgbStrings(), kHideCursor, kShowCursor, ConsoleCanvas(false)},
                 ConsoleLooks(), ConsoleGlyphs()) {}

void VtScreen::Render(const TextScreen& screen, const Viewport& view, int window_rows,
                      int window_columns, std::string& out) {
  presenter_.Draw(screen, view, window_rows, window_columns, out);
  presenter_.PlaceCursor(out);
}

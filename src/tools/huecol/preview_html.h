// One self-contained HTML page that shows a colour set the way the finance
// product paints its lists: the editor's live sample, cell for cell in the
// exact VGA colours, then again as each dichromacy sees it, side by side,
// with the status colours that run together named under each; the sixteen
// colours of the palette, and every variable.
#pragma once

#include <string>
#include <vector>

#include "colorset/color_science.h"

#include "colorset/color_set.h"
#include "screen/live_sample.h"

namespace huecol {

// Where the page puts its parts, in CSS pixels from its top left corner; the
// layout is fixed so that the picture is the same in every browser.
namespace preview_layout {
inline constexpr int kCellWidth = 16;
inline constexpr int kCellHeight = 32;
inline constexpr int kSampleLeft = 16;
inline constexpr int kSampleTop = 56;
// The panels: normal vision, protanopia, deuteranopia, tritanopia.
inline constexpr int kPanels = 4;
inline constexpr int kPanelStride = LiveSample::kColumns * kCellWidth + 32;
inline constexpr int kNamesTop = kSampleTop + LiveSample::kRows * kCellHeight + 8;
inline constexpr int kNameLineHeight = 18;
inline constexpr int kNameLines = 7;  // the vision, and the six pairs of four states at most
inline constexpr int kPaletteLeft = 16;
inline constexpr int kPaletteTop = kNamesTop + kNameLines * kNameLineHeight + 24;
inline constexpr int kPaletteColumns = 8;
inline constexpr int kSwatchWidth = 80;    // one palette entry, its caption below
inline constexpr int kSwatchHeight = 48;   // the colour alone
inline constexpr int kCaptionHeight = 40;  // the number, and the name below it
inline constexpr int kTableTop = kPaletteTop + 2 * (kSwatchHeight + kCaptionHeight) + 32;
}  // namespace preview_layout

struct PreviewSource {
  std::string name;     // the file, as the page names it
  bool from_file;       // false: the built-in defaults stand in for the whole file
  std::string summary;  // what was read and which colours are shown, in words
};

std::string PreviewHtml(const ColorSet& set, const PreviewSource& source);

// The vision of panel `panel` (0 to kPanels - 1).
Deficiency PanelVision(int panel);

// What the page says under the panel of `vision`: its name, then one line
// per two states that run together in some field, "unpaid / paid run
// together: date (yellow / light green)", or "No two states run together.".
std::vector<std::string> RunTogetherLines(const ColorSet& set, Deficiency vision);

// What the page asks of the live sample: the editor's panel at start-up,
// the bar on the first row's background.
SampleInput PreviewSampleInput(const ColorSet& set, const PreviewSource& source);

}  // namespace huecol

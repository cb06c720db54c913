/*
 * Turns the measurements of colorset/readability into plain text reports: the contrast of painted
 * pairs, the distance between status colours, and the list of presets. Each report is returned as
 * one string, with columns lined up by Padded and fixed printf widths, and nothing is printed
 * here. Marks and counts are decided on the exact numbers, not on the rounded ones in the text.
 * The reports share small formatting helpers but no state.
 */
#include "tools/huecol/readability_text.h"

#include <cstdio>
#include <iterator>

#include "colorset/color_names.h"
#include "colorset/color_variables.h"
#include "colorset/presets.h"
#include "colorset/readability.h"
#include "tools/huecol/color_text.h"

namespace huecol {

namespace {}  // namespace

// The tests run from worst to best, and each relies on the ones before it having failed. A ratio
// exactly on a bar reaches it. At 2.996 the report prints "3.00:1" and still says "below 3:1".
const char* ContrastMark(const PairContrast& pair) {
  if (pair.invisible()) return "invisible";
  if (pair.ratio < kLargeTextContrast) return "below 3:1";
  if (pair.ratio < kAaContrast) return "below AA";
  if (pair.ratio < kAaaContrast) return "AA";
  return "AAA";
}

namespace {

// "sGLOBFCName 15 white", or "sGLOBFCName 20 (shown as white)" for a
// number outside 0-15.
std::string VariableText(ColorVariable variable, std::int16_t value, int shown) {
  std::string text = std::string(VariableName(variable)) + " " + std::to_string(value);
  // The name is asked for the colour shown, not for the stored number, which may have no name.
  if (value == shown) return text + " " + ColorName(shown);
  return text + " (shown as " + ColorName(shown) + ")";
}

// "  16.4 " when the two are apart, "   3.8!" when too close.
std::string DeltaText(double delta_e, bool apart) {
  char text[16];
  // Seven places and the mark make 8 columns, the width of a heading in StatusColoursText.
  std::snprintf(text, sizeof text, "%7.1f%c", delta_e, apart ? ' ' : '!');
  return text;
}

std::string TrimmedLine(std::string line) {
  // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
  // is erased and a bare line end remains.
  line.erase(line.find_last_not_of(' ') + 1);
  return line + "\n";
}

// Has to follow the order of kVisions, since the columns below are filled by index. The assertion
// compares the counts, not the order.
constexpr const char* kVisionHeadings[] = {"normal", "protan", "deutan", "tritan", "mono"};
static_assert(std::size(kVisionHeadings) == kVisions.size());

}  // namespace

std::string RatioText(double ratio) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f:1", ratio);
  return text;
}

int PairsBelow(const ColorSet& set, double bar) {
  int below = 0;
  // Each comparison adds 0 or 1; a ratio equal to the bar does not count as below.
  for (const PaintedPair& pair : kPaintedPairs) below += ContrastOf(set, pair).ratio < bar;
  return below;
}

std::string ContrastText(const ColorSet& set, double bar) {
  std::string text;
  for (const PairContrast& p : ContrastWorstFirst(set)) {
    text += Padded(RatioText(p.ratio), 8) + Padded(ContrastMark(p), 11) +
            Padded(p.pair->element, 32) +
            VariableText(p.pair->foreground, p.foreground_value, p.foreground) + " on " +
            VariableText(p.pair->background, p.background_value, p.background) + "\n";
  }
  // Counted against the caller's bar, which need not be one of those behind the marks.
  const int below = PairsBelow(set, bar);
  const std::string of = std::to_string(below) + " of " + std::to_string(kPaintedPairCount);
  char bar_text[32];
  // %g drops needless zeros: 4.5 gives "4.5:1" and 3.0 gives "3:1".
  std::snprintf(bar_text, sizeof bar_text, "%g:1", bar);
  text += below == 0 ? "Every pair reaches " + std::string(bar_text) + ".\n"
                     : of + " pairs are below " + bar_text + ".\n";
  return text;
}

std::string StatusColoursText(const ColorSet& set) {
  std::string text = "Status colours, CIEDE2000 apart (\"!\": below " +
                     std::to_string(static_cast<int>(kDistinguishableDeltaE)) +
                     ", too close to tell apart):\n";
  // 64 is the width of the two label columns below, 34 + 30; change them together.
  std::string headings = Padded("", 64);
  for (const char* heading : kVisionHeadings) {
    char column[16];
    std::snprintf(column, sizeof column, "%7s ", heading);
    headings += column;
  }
  text += TrimmedLine(headings);
  int close = 0, close_in_grey = 0;
  for (const StatusDistinction& d : StatusDistinctions(set)) {
    std::string line =
        Padded(std::string(d.field) + ": " + d.first_state + " / " + d.second_state, 34) +
        Padded(std::string(ColorName(d.first)) + " / " + ColorName(d.second), 30);
    for (std::size_t v = 0; v < kVisions.size(); ++v) {
      line += DeltaText(d.delta_e[v], d.Distinguishable(v));
    }
    text += TrimmedLine(line);
    // One pair can add to both counts, because grey is judged apart from the colour visions.
    close += !d.DistinguishableByAll();
    close_in_grey += !d.DistinguishableInGrey();
  }
  text +=
      close == 0
          ? "Every two status colours stay apart, with normal vision and each dichromacy.\n"
          : std::to_string(close) + " pairs of status colours look too alike for some viewers.\n";
  text += close_in_grey == 0 ? "In grey (mono, lightness alone) every two stay apart too.\n"
                             : "In grey (mono, lightness alone) " + std::to_string(close_in_grey) +
                                   " pairs look too alike.\n";
  return text;
}

std::string PresetListText() {
  std::string text;
  for (const Preset& preset : kPresets) {
    // The lowest contrast is worked out from the preset's colours at each call, so it follows any
    // change to them, while the promise is fixed text.
    text += Padded(preset.name, 15) + "lowest " +
            Padded(RatioText(LowestContrast(preset.colours)), 9) + preset.promise + "\n";
  }
  return text;
}

}  // namespace huecol

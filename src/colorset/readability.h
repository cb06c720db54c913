// How readable a colour set is: the contrast of every pair it paints, and
// whether the status foregrounds stay apart for someone with a colour-vision
// deficiency.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "colorset/color_science.h"
#include "colorset/painted_pairs.h"

// WCAG 2 bars for text: 4.5:1 is level AA, 7:1 level AAA; below 3:1 even
// large text fails.
inline constexpr double kAaContrast = 4.5;
inline constexpr double kAaaContrast = 7.0;
inline constexpr double kLargeTextContrast = 3.0;

struct PairContrast {
  const PaintedPair* pair;
  std::int16_t foreground_value;  // as the set holds them
  std::int16_t background_value;
  int foreground;  // the PC colours painted (PaintedColour)
  int background;
  double ratio;
  bool invisible() const { return foreground == background; }
};

PairContrast ContrastOf(const ColorSet& set, const PaintedPair& pair);

// Every pair of kPaintedPairs, the lowest ratio first; equal ratios keep the
// table's order.
std::vector<PairContrast> ContrastWorstFirst(const ColorSet& set);

// The lowest ratio of all pairs.
double LowestContrast(const ColorSet& set);

// Two status foregrounds closer than this CIEDE2000 difference are taken as
// indistinguishable. Glyph strokes are thin and an entry's state is read
// from its own row, not next to a swatch, so this is several times the
// difference noticed between large patches side by side (about 1 to 2). Every
// two distinct VGA colours, seen with normal vision, lie at least 18 apart
// (red and brown); the confusions the dichromacies are known for lie below
// 10: yellow and light green (3.8 protanopia, 8.1 deuteranopia), light red
// and green (6.7 deuteranopia), light green and light cyan (8.4
// tritanopia), yellow and white (9.4 tritanopia).
inline constexpr double kDistinguishableDeltaE = 10.0;

// Normal vision, the three dichromacies, then achromatopsia ("mono").
inline constexpr std::array<Deficiency, 5> kVisions = {
    Deficiency::kNone, Deficiency::kProtanopia, Deficiency::kDeuteranopia, Deficiency::kTritanopia,
    Deficiency::kAchromatopsia};
std::string_view VisionName(Deficiency deficiency);  // "normal vision", "protanopia", ...
// Where `deficiency` stands in kVisions.
std::size_t VisionIndex(Deficiency deficiency);
// One word for tools and data: "normal", "protanopia", "deuteranopia",
// "tritanopia", "mono".
std::string_view VisionKey(Deficiency deficiency);

// Two status foregrounds of one field and how far apart they look to each
// of kVisions, in its order.
struct StatusDistinction {
  const char* field;
  const char* first_state;  // "tagged", "unpaid", "paid", "on hold"
  const char* second_state;
  int first;  // painted PC colours
  int second;
  std::array<double, kVisions.size()> delta_e;
  bool Distinguishable(std::size_t vision) const {
    return delta_e[vision] >= kDistinguishableDeltaE;
  }
  // With normal vision and each dichromacy: the promise of a scheme for
  // colour-blind users. Achromatopsia is rare (about 1 in 30 000) and leaves
  // only lightness, which few schemes keep apart for four states.
  bool DistinguishableByAll() const;
  bool DistinguishableInGrey() const { return Distinguishable(kVisions.size() - 1); }
};

// Whether the status foreground `variable` (of kStatusForegrounds) looks,
// to `vision`, like another state's foreground of its field: closer than
// kDistinguishableDeltaE. False for every other variable.
bool RunsTogether(const ColorSet& set, ColorVariable variable, Deficiency vision);

// Each two states of each field of kStatusForegrounds: six pairs per field,
// three for the status field, which has no tagged colour.
std::vector<StatusDistinction> StatusDistinctions(const ColorSet& set);

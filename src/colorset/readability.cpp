/*
 * Measures how readable a colour set is in two ways: the contrast of each painted pair, and how
 * far apart the status foregrounds of a field look under each vision. Both turn stored numbers
 * into palette colours through PaintedColour, then rely on the colour science functions. Results
 * are computed afresh from the set passed in.
 */
#include "colorset/readability.h"

#include <algorithm>
#include <iterator>

namespace {

// `pc` indexes the palette unchecked, so callers pass it through PaintedColour first.
Lab Seen(int pc, Deficiency vision) { return ToLab(Simulate(ToLinear(kVgaPalette[pc]), vision)); }

}  // namespace

PairContrast ContrastOf(const ColorSet& set, const PaintedPair& pair) {
  const std::int16_t fg = ValueOf(set, pair.foreground), bg = ValueOf(set, pair.background);
  const int foreground = PaintedColour(fg), background = PaintedColour(bg);
  // Keeps both the stored numbers and the painted ones: a 20 from a file is reported as 20 but
  // measured as 15.
  return {&pair,      fg,         bg,
          foreground, background, ContrastRatio(kVgaPalette[foreground], kVgaPalette[background])};
}

std::vector<PairContrast> ContrastWorstFirst(const ColorSet& set) {
  std::vector<PairContrast> result;
  result.reserve(kPaintedPairs.size());
  for (const PaintedPair& pair : kPaintedPairs) result.push_back(ContrastOf(set, pair));
  // Stable, so pairs of equal ratio keep the order of kPaintedPairs.
  std::stable_sort(result.begin(), result.end(),
                   [](const PairContrast& a, const PairContrast& b) { return a.ratio < b.ratio; });
  return result;
}

double LowestContrast(const ColorSet& set) { return ContrastWorstFirst(set).front().ratio; }

std::string_view VisionName(Deficiency deficiency) {
  switch (deficiency) {
    case Deficiency::kProtanopia:
      return "protanopia";
    case Deficiency::kDeuteranopia:
      return "deuteranopia";
    case Deficiency::kTritanopia:
      return "tritanopia";
    case Deficiency::kAchromatopsia:
      return "achromatopsia";
    case Deficiency::kNone:
      break;
  }
  return "normal vision";
}

std::size_t VisionIndex(Deficiency deficiency) {
  // A deficiency that is not in kVisions yields kVisions.size(), one past the last valid index.
  return static_cast<std::size_t>(std::find(kVisions.begin(), kVisions.end(), deficiency) -
                                  kVisions.begin());
}

std::string_view VisionKey(Deficiency deficiency) {
  switch (deficiency) {
    case Deficiency::kAchromatopsia:
      return "mono";
    case Deficiency::kNone:
      return "normal";
    default:
      return VisionName(deficiency);
  }
}

bool StatusDistinction::DistinguishableByAll() const {
  for (std::size_t v = 0; v < kVisions.size(); ++v) {
    // Achromatopsia is left out of the verdict, so states that differ only in hue can still pass.
    if (kVisions[v] != Deficiency::kAchromatopsia && !Distinguishable(v)) return false;
  }
  return true;
}

bool RunsTogether(const ColorSet& set, ColorVariable variable, Deficiency vision) {
  // Without this, kNone would match the `tagged` slot of the status field and ValueOf would be
  // called with no variable.
  if (variable == ColorVariable::kNone) return false;
  for (const StatusForegrounds& field : kStatusForegrounds) {
    const ColorVariable states[] = {field.tagged, field.unpaid, field.paid, field.hold};
    if (std::find(std::begin(states), std::end(states), variable) == std::end(states)) continue;
    const int colour = PaintedColour(ValueOf(set, variable));
    for (ColorVariable other : states) {
      // The variable itself is skipped because its distance to itself is 0, which would always
      // count as running together.
      if (other == ColorVariable::kNone || other == variable) continue;
      const int other_colour = PaintedColour(ValueOf(set, other));
      // The comparison is strict: a distance exactly at the threshold counts as apart.
      if (Ciede2000(Seen(colour, vision), Seen(other_colour, vision)) < kDistinguishableDeltaE) {
        return true;
      }
    }
  }
  return false;
}

std::vector<StatusDistinction> StatusDistinctions(const ColorSet& set) {
  struct State {
    const char* name;
    ColorVariable variable;
  };
  std::vector<StatusDistinction> result;
  for (const StatusForegrounds& field : kStatusForegrounds) {
    std::vector<State> states;
    if (field.tagged != ColorVariable::kNone) states.push_back({"tagged", field.tagged});
    states.push_back({"unpaid", field.unpaid});
    states.push_back({"paid", field.paid});
    states.push_back({"on hold", field.hold});
    for (std::size_t i = 0; i < states.size(); ++i) {
      // Starting at i + 1 takes each pair once and never a state with itself: four states give 6
      // pairs, three give 3.
      for (std::size_t j = i + 1; j < states.size(); ++j) {
        StatusDistinction d{field.field,
                            states[i].name,
                            states[j].name,
                            PaintedColour(ValueOf(set, states[i].variable)),
                            PaintedColour(ValueOf(set, states[j].variable)),
                            {}};
        for (std::size_t v = 0; v < kVisions.size(); ++v) {
          // delta_e[v] belongs to kVisions[v], so the position VisionIndex returns also finds the
          // distance for that vision.
          d.delta_e[v] = Ciede2000(Seen(d.first, kVisions[v]), Seen(d.second, kVisions[v]));
        }
        result.push_back(d);
      }
    }
  }
  return result;
}

/*
 * Builds two outputs for other programs: a JSON report on one colour set, and the VGA palette as
 * hex colours under each vision. The colorset functions do the measuring; the code here arranges
 * their results and combines the status verdicts per vision. An index into kVisions also selects
 * the matching entry of delta_e and all_apart, so these must keep the same order.
 */
#include "tools/huecol/vision_data.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "colorset/color_names.h"
#include "colorset/color_variables.h"
#include "colorset/painted_pairs.h"
#include "colorset/readability.h"
#include "tools/huecol/readability_text.h"

namespace huecol {

namespace {

using Json = nlohmann::ordered_json;

// Two decimals, as the text report rounds them; a reader compares them
// against the same bars.
double Rounded(double value) { return std::round(value * 100) / 100; }

Json Painted(ColorVariable variable, std::int16_t value, int shown) {
  // The stored value can be any 16-bit number, while shown is the colour number that gets named,
  // so both are reported.
  return {{"variable", VariableName(variable)}, {"value", value}, {"shown", ColorName(shown)}};
}

std::string Hex(Rgb colour) {
  // Holds "#", six digits and the closing NUL: 255, 85, 85 gives "#ff5555".
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return text;
}

}  // namespace

std::string ContrastJson(const ColorSet& set, double bar, const std::string& file,
                         const std::string& read) {
  Json pairs = Json::array();
  for (const PairContrast& p : ContrastWorstFirst(set)) {
    // The verdict uses the unrounded ratio. With a bar of 4.5, a ratio of 4.496 is written as 4.5
    // and still has reaches_bar false.
    pairs.push_back({{"element", p.pair->element},
                     {"foreground", Painted(p.pair->foreground, p.foreground_value, p.foreground)},
                     {"background", Painted(p.pair->background, p.background_value, p.background)},
                     {"ratio", Rounded(p.ratio)},
                     {"mark", ContrastMark(p)},
                     {"reaches_bar", p.ratio >= bar}});
  }
  Json visions = Json::array();
  for (Deficiency vision : kVisions) visions.push_back(VisionKey(vision));

  Json status = Json::array();
  std::array<bool, kVisions.size()> all_apart;
  // Starts at true because the loop below only ever clears entries: one pair too close for a
  // vision settles it, and with no pairs the answer stays true.
  all_apart.fill(true);
  for (const StatusDistinction& d : StatusDistinctions(set)) {
    Json delta_e = Json::object(), apart = Json::object();
    for (std::size_t v = 0; v < kVisions.size(); ++v) {
      const std::string key(VisionKey(kVisions[v]));
      delta_e[key] = Rounded(d.delta_e[v]);
      apart[key] = d.Distinguishable(v);
      all_apart[v] = all_apart[v] && d.Distinguishable(v);
    }
    // Two plain strings in braces become a JSON array, while a string followed by a value becomes
    // an object member.
    status.push_back({{"field", d.field},
                      {"states", {d.first_state, d.second_state}},
                      {"colours", {ColorName(d.first), ColorName(d.second)}},
                      {"delta_e", delta_e},
                      {"apart", apart}});
  }
  Json distinguishable = Json::object();
  for (std::size_t v = 0; v < kVisions.size(); ++v) {
    distinguishable[std::string(VisionKey(kVisions[v]))] = all_apart[v];
  }

  // ordered_json writes the keys in the order given here, not sorted by name.
  const Json report = {{"file", file},
                       {"read", read},
                       {"bar", bar},
                       {"pairs_below_bar", PairsBelow(set, bar)},
                       {"pairs", pairs},
                       {"visions", visions},
                       {"distinguishable_delta_e", kDistinguishableDeltaE},
                       {"status_colours", status},
                       {"status_colours_apart", distinguishable}};
  // Bytes outside UTF-8 in a file name are shown as U+FFFD rather than
  // failing the whole report.
  return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string PaletteLines() {
  std::string text;
  for (Deficiency vision : kVisions) {
    text += VisionKey(vision);
    // The space goes before each colour, so no line ends in one.
    for (const Rgb& colour : kVgaPalette) text += " " + Hex(SeenAs(colour, vision));
    text += "\n";
  }
  return text;
}

}  // namespace huecol

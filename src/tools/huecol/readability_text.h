// What `huecol contrast` and `huecol preset list` print: the contrast of
// every pair a colour set paints, worst first, and whether its status
// colours stay apart for each kind of colour vision.
#pragma once

#include <string>

#include "colorset/color_set.h"
#include "colorset/readability.h"

namespace huecol {

// A ratio as the reports show it, to two decimals: "2.32:1". Which bar a pair
// reaches is decided on the exact ratio, and its mark says so.
std::string RatioText(double ratio);

// "invisible", "below 3:1", "below AA", "AA" or "AAA".
const char* ContrastMark(const PairContrast& pair);

// One line per painted pair, lowest ratio first: the ratio, its mark
// ("invisible", "below 3:1", "below AA", "AA", "AAA"), the element, and
// the two variables with their values and colours. Ends with a line that
// counts the pairs below `bar`.
std::string ContrastText(const ColorSet& set, double bar);

// How many pairs are below `bar`.
int PairsBelow(const ColorSet& set, double bar);

// One line per two status foregrounds of a field, with their CIEDE2000
// difference for normal vision, each dichromacy and mono, a "!" after each
// that is too small; ends with a line that says whether all stay apart in
// colour, and one on how many do not in grey.
std::string StatusColoursText(const ColorSet& set);

// The presets, one a line: name, lowest contrast, promise.
std::string PresetListText();

}  // namespace huecol

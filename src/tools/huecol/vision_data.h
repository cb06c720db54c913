// What `huecol contrast` tells, for other tools: the report as JSON, and
// the sixteen VGA colours as each kind of vision shows them.
#pragma once

#include <string>

#include "colorset/color_set.h"

namespace huecol {

// The contrast of every painted pair, worst first, and how far apart the
// status colours of each field look to each vision, with the verdicts;
// `file` and `read` say what was checked.
std::string ContrastJson(const ColorSet& set, double bar, const std::string& file,
                         const std::string& read);

// One line per vision, "normal", "protanopia", "deuteranopia",
// "tritanopia", "mono": the name and the 16 VGA colours as "#rrggbb", in
// colour-number order, separated by single spaces.
std::string PaletteLines();

}  // namespace huecol

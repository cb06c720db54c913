// Ready-made colour sets, each with the promise it keeps.
#pragma once

#include <array>
#include <string_view>

#include "colorset/color_set.h"

struct Preset {
  const char* name;     // "high-contrast"
  const char* promise;  // one line for `huecol preset list`
  ColorSet colours;
};

// defaults, high-contrast, colour-blind, monochrome.
extern const std::array<Preset, 4> kPresets;

// The preset of that name ("color-blind" is taken for "colour-blind"), or
// nullptr.
const Preset* FindPreset(std::string_view name);

// The two ways the user changes the colour set, each followed by what
// depends on the set: the crash image that an abrupt end writes out, and the
// value cells on the screen.
#pragma once

#include <cstdint>

// Load, then the crash image and all value cells (Drawlist) show the set as
// it now stands, whether the file was read or not.
void LoadColorSet(const char* Path);

// DoCount, then the crash image. The caller redraws the cell.
void StepColor(std::int16_t sIndex, std::int16_t sWhich, std::int16_t sVal);

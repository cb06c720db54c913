#include "colorset/color_set.h"

ColorSet gColorSet;
const std::int16_t sEditable[kGridRows][2] = {};
std::int16_t* GridVariable(int, int) { return nullptr; }
void DoCount(std::int16_t, std::int16_t, std::int16_t) {}

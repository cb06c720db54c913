// Edit mode: stepping one colour number with Up and Down.
#pragma once

#include <cstdint>

void Countit(std::int16_t sIndex, std::int16_t sWhich, std::int16_t x, std::int16_t y,
             std::int16_t sCol);

// The command loop: the selection bar and the command keys.
#pragma once

#include <cstdint>

extern std::int16_t x;   // column where the hidden cursor is parked
extern std::int16_t y;   // screen row of the selection bar, 8..42
extern std::int16_t ch;  // the last key code read

void GetKey();

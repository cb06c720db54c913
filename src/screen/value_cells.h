// The 70 value cells in their four looks, and the palette strip.
#pragma once

#include <cstdint>

inline constexpr std::uint8_t kNormalLook = 0x3F;   // white on cyan
inline constexpr std::uint8_t kBarLook = 0x0E;      // yellow on black
inline constexpr std::uint8_t kEditLook = 0x1F;     // white on blue
inline constexpr std::uint8_t kPartnerLook = 0x3E;  // yellow on cyan

void Drawlist();
void DrawItem(std::int16_t sInd, std::int16_t sWhich, std::int16_t sInc, std::int16_t sErase);
void DrawColors();

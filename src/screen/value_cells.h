// The 70 value cells in their four looks, and the palette strip.
#pragma once

#include <cstdint>

inline constexpr std::uint8_t kNormalLook = 0x3F;   // white on cyan
inline constexpr std::uint8_t kBarLook = 0x0E;      // yellow on black
inline constexpr std::uint8_t kEditLook = 0x1F;     // white on blue
inline constexpr std::uint8_t kPartnerLook = 0x3E;  // yellow on cyan

// Where the cells stand: grid row 0 on screen row 8, each cell two columns
// wide, the foreground column at 59-60 and the background column at 73-74.
inline constexpr int kFirstGridScreenRow = 8;
inline constexpr int kForegroundCellColumn = 59;
inline constexpr int kBackgroundCellColumn = 73;
inline constexpr int kValueCellWidth = 2;

// The grid row shown on a screen row of the grid.
inline constexpr std::int16_t GridRowOn(std::int16_t screen_row) {
  return static_cast<std::int16_t>(screen_row - kFirstGridScreenRow);
}

void Drawlist();
void DrawItem(std::int16_t sInd, std::int16_t sWhich, std::int16_t sInc, std::int16_t sErase);
void DrawColors();

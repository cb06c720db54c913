// The live sample's block of cells, each of which says which variables
// paint it: what the sample builds and what marks and pointers work on.
#pragma once

#include <array>
#include <cstdint>

#include "colorset/color_variables.h"
#include "console/pc_colors.h"

struct SampleCell {
  std::uint8_t ch = ' ';        // CP437 code
  std::uint8_t foreground = 7;  // PC colour 0..15 as shown
  std::uint8_t background = 0;  // PC colour 0..15; 8..15 are bright backgrounds
  // The variables that paint the cell's foreground and background; kNone for
  // the panel's own texts (title, headings, marks), which use fixed colours.
  ColorVariable foreground_variable = ColorVariable::kNone;
  ColorVariable background_variable = ColorVariable::kNone;
  // Under a simulated vision, the exact colours it sees; `foreground` and
  // `background` then hold the nearest of the 16 PC colours.
  bool simulated = false;
  Rgb seen_foreground{}, seen_background{};
  bool operator==(const SampleCell&) const = default;
};

class LiveSample {
 public:
  static constexpr int kColumns = 40;
  static constexpr int kRows = 25;

  // 1-based (column, row); the position must be inside the block.
  const SampleCell& At(int column, int row) const { return cells_[Index(column, row)]; }
  SampleCell& At(int column, int row) { return cells_[Index(column, row)]; }

 private:
  static int Index(int column, int row) { return (row - 1) * kColumns + (column - 1); }
  std::array<SampleCell, kColumns * kRows> cells_{};
};

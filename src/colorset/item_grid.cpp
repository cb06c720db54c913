/*
 * Maps grid cells to colour variables and back through kCells, and steps a cell's value in
 * gColorSet. DoCount goes through GridVariable, and that through GridCellVariable, so the row
 * check there covers all three.
 */
#include "colorset/item_grid.h"

ColorVariable GridCellVariable(int sIndex, int sWhich) {
  if (sIndex < 0 || sIndex >= kGridRows) return ColorVariable::kNone;
  return item_grid::kCells[sIndex][sWhich == 0 ? 0 : 1];
}

std::int16_t* GridVariable(int sIndex, int sWhich) {
  const ColorVariable variable = GridCellVariable(sIndex, sWhich);
  return variable == ColorVariable::kNone ? nullptr : &ValueIn(gColorSet, variable);
}

std::optional<GridCell> GridCellOf(ColorVariable variable) {
  // Without this, kNone would match the first empty cell, row 1 column 0.
  if (variable == ColorVariable::kNone) return std::nullopt;
  for (int sIndex = 0; sIndex < kGridRows; ++sIndex) {
    for (int sWhich = 0; sWhich < 2; ++sWhich) {
      if (item_grid::kCells[sIndex][sWhich] == variable) return GridCell{sIndex, sWhich};
    }
  }
  return std::nullopt;
}

void DoCount(std::int16_t sIndex, std::int16_t sWhich, std::int16_t sVal) {
  std::int16_t* variable = GridVariable(sIndex, sWhich);
  if (!variable) return;
  // In int, so that a loaded -32768 stepped down cannot wrap into range.
  const int sum = int{*variable} + int{sVal};
  if (sum >= 0 && sum <= 15) *variable = static_cast<std::int16_t>(sum);
}

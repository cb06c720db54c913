// The item grid: 35 rows by 2 columns of value cells, 38 of which show one
// colour variable each. One table holds it; the variable of a cell, the cell
// of a variable and the editability table are all read from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "colorset/color_set.h"
#include "colorset/color_variables.h"

inline constexpr int kGridRows = 35;

namespace item_grid {

using V = ColorVariable;

// Foreground (sWhich 0) and background variable of each grid row; kNone is
// an empty cell. Drawing, stepping and every lookup go through this table.
inline constexpr ColorVariable kCells[kGridRows][2] = {
    {V::sGLOBFCName, V::sGLOBBCName},      // 0
    {V::kNone, V::sGLOBBCAmt},             // 1
    {V::kNone, V::sGLOBBCStat},            // 2
    {V::kNone, V::sGLOBBCDate},            // 3
    {V::kNone, V::sGLOBBCACC},             // 4
    {V::kNone, V::kNone},                  // 5
    {V::sGLOBTAGFCName, V::kNone},         // 6
    {V::sGLOBTAGFCAmt, V::kNone},          // 7
    {V::sGLOBTAGFCDate, V::kNone},         // 8
    {V::sGLOBTAGFCAcc, V::kNone},          // 9
    {V::sGLOBUnPaidFCName, V::kNone},      // 10
    {V::sGLOBUnPaidFCAmt, V::kNone},       // 11
    {V::sGLOBUnPaidFCStat, V::kNone},      // 12
    {V::sGLOBUnPaidFCDate, V::kNone},      // 13
    {V::sGLOBUnPaidFCAcc, V::kNone},       // 14
    {V::sGLOBPaidFCName, V::kNone},        // 15
    {V::sGLOBPaidFCAmt, V::kNone},         // 16
    {V::sGLOBPaidFCStat, V::kNone},        // 17
    {V::sGLOBPaidFCDate, V::kNone},        // 18
    {V::sGLOBPaidFCAcc, V::kNone},         // 19
    {V::sGLOBHOLDFCName, V::kNone},        // 20
    {V::sGLOBHOLDFCAmt, V::kNone},         // 21
    {V::sGLOBHOLDFCStat, V::kNone},        // 22
    {V::sGLOBHOLDFCDate, V::kNone},        // 23
    {V::sGLOBHOLDFCAcc, V::kNone},         // 24
    {V::kNone, V::sGLOBALTBCName},         // 25
    {V::kNone, V::sGLOBALTBCAmt},          // 26
    {V::kNone, V::sGLOBALTBCStat},         // 27
    {V::kNone, V::sGLOBALTBCDate},         // 28
    {V::kNone, V::sGLOBALTBCACC},          // 29
    {V::sGLOBFCCursor, V::sGLOBBCCursor},  // 30
    {V::sGLOBFCPDs, V::sGLOBBCPDs},        // 31
    {V::sGLOBFCTot, V::sGLOBBCTot},        // 32
    {V::kNone, V::sGLOBALTBCPDs},          // 33
    {V::kNone, V::sGLOBALTBCTot},          // 34
};

using EditableTable = std::array<std::array<std::int16_t, 2>, kGridRows>;

constexpr EditableTable EditableCells() {
  EditableTable table{};
  for (int sIndex = 0; sIndex < kGridRows; ++sIndex) {
    for (int sWhich = 0; sWhich < 2; ++sWhich) {
      table[sIndex][sWhich] = kCells[sIndex][sWhich] != V::kNone ? 1 : 0;
    }
  }
  return table;
}

}  // namespace item_grid

// 1 where the grid cell holds a variable, 0 where it is empty; indexed
// [sIndex][sWhich].
inline constexpr item_grid::EditableTable sEditable = item_grid::EditableCells();

// The variable of grid cell (sIndex, sWhich): kNone for an empty cell or a
// row outside 0..34. sWhich 0 is the foreground column; any other value the
// background column.
ColorVariable GridCellVariable(int sIndex, int sWhich);

// That variable in gColorSet, or nullptr where there is none.
std::int16_t* GridVariable(int sIndex, int sWhich);

struct GridCell {
  int sIndex;
  int sWhich;
  bool operator==(const GridCell&) const = default;
};

// The grid cell that shows the variable; none for the four variables outside
// the grid, and for kNone.
std::optional<GridCell> GridCellOf(ColorVariable variable);

// Steps the variable of a grid cell by sVal when the sum stays within 0..15;
// otherwise, and on an empty cell, nothing changes. The caller refreshes the
// crash image (colorset/color_image.h).
void DoCount(std::int16_t sIndex, std::int16_t sWhich, std::int16_t sVal);

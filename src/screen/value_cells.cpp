#include "screen/value_cells.h"

#include "colorset/item_grid.h"
#include "console/conio.h"

namespace {

constexpr int kPaletteColumn = 4;
constexpr int kPaletteRow = 43;
constexpr int kPaletteSeparator = 0x77;  // the frame's light grey

// Prints the cell's number as "%2d" prints it, so a loaded value outside
// 0..15 runs on to the right of the cell; an empty cell shows two blanks.
void PrintCell(int column, int sIndex, int sWhich) {
  gotoxy(column, kFirstGridScreenRow + sIndex);
  if (const std::int16_t* variable = GridVariable(sIndex, sWhich)) {
    cprintf("%2d", *variable);
  } else {
    cprintf("  ");
  }
}

std::uint8_t Look(bool selected, std::int16_t sInc, std::int16_t sErase) {
  if (sErase != 0) return kNormalLook;
  if (!selected) return kPartnerLook;
  return sInc != 0 ? kEditLook : kBarLook;
}

}  // namespace

void Drawlist() {
  textattr(kNormalLook);
  for (int row = 0; row < kGridRows; ++row) PrintCell(kForegroundCellColumn, row, 0);
  for (int row = 0; row < kGridRows; ++row) PrintCell(kBackgroundCellColumn, row, 1);
}

void DrawItem(std::int16_t sInd, std::int16_t sWhich, std::int16_t sInc, std::int16_t sErase) {
  // Taken as unsigned, a negative row is out of range too.
  const bool on_grid = static_cast<std::uint16_t>(sInd) < kGridRows;

  textattr(Look(sWhich == 0, sInc, sErase));
  if (on_grid) PrintCell(kForegroundCellColumn, sInd, 0);

  textattr(Look(sWhich != 0, sInc, sErase));
  if (on_grid) PrintCell(kBackgroundCellColumn, sInd, 1);
}

void DrawColors() {
  gotoxy(kPaletteColumn, kPaletteRow);
  for (int colour = 0; colour < 16; ++colour) {
    textattr(colour);
    cprintf("%2d", colour);
    textattr(kPaletteSeparator);
    cprintf(" ");
  }
}

// The room beside the 80 x 50 screen. On a terminal wider than the screen,
// whoever has something to show beside it (the live sample) puts cells into
// this side area; a back end shows it only where the terminal has room for
// the whole screen and the whole area, and never changes the screen's own
// layout for it. Elsewhere nothing of it is seen.
#pragma once

#include <cstdint>

#include "console/text_screen.h"
#include "console/viewport.h"

inline constexpr int kSideColumns = TextScreen::kSideColumns;
inline constexpr int kSideRows = TextScreen::kMaxRows;

// A side-area attribute: foreground in the low nibble, background 0..15 in
// the high one. Bit 7 is a bright background here, not blink.
constexpr std::uint8_t SideAttribute(int foreground, int background) {
  return static_cast<std::uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

// Copies `width` x `height` cells, row by row, to the side area with their
// top-left corner at (column, row), 1-based; what falls outside is dropped.
// `exact`, where given, holds as many exact colours, one per cell.
void PutSideCells(int column, int row, int width, int height, const Cell* cells,
                  const ExactColours* exact = nullptr);

// Whether the console shows colours; false on a monochrome terminal.
bool ConsoleShowsColours();
// Whether it shows the exact colours of the side area (ExactColours): a
// terminal of 24-bit colour; elsewhere the attribute's colours show.
bool ConsoleShowsExactColours();

// Whether a terminal of `rows` x `columns` that shows the screen as `view`
// also shows the side area, in the columns right of the screen: only when
// the whole 80 x 50 screen is in view and the area fits beside it.
bool SideAreaFits(int rows, int columns, const Viewport& view);

// The names that the frame's labels give the value cells, for tools that
// speak of a variable the way the screen does.
#pragma once

#include <string>

// The label of grid cell (sIndex, sWhich) as the frame prints it, without the
// box lines and the default after "=" ("Tagged Amount", "Income  Name"); ""
// where the frame names nothing or the row is outside the grid.
std::string CellLabel(int sIndex, int sWhich);

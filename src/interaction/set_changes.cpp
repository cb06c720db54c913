/*
 * Changes the colour set first and refreshes the crash image second, so the image never lags
 * behind a change.
 */
#include "interaction/set_changes.h"

#include "colorset/color_file.h"
#include "colorset/color_image.h"
#include "colorset/item_grid.h"
#include "screen/value_cells.h"

void LoadColorSet(const char* Path) {
  Load(Path);
  RefreshColorSetImage();
  Drawlist();
}

void StepColor(std::int16_t sIndex, std::int16_t sWhich, std::int16_t sVal) {
  DoCount(sIndex, sWhich, sVal);
  RefreshColorSetImage();
}

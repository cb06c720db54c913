/*
 * Tests whether the side area can be shown.
 */
#include "console/side_area.h"

bool SideAreaFits(int rows, int columns, const Viewport& view) {
  // Zero offsets keep terminal and console columns equal, as PointerEventAt needs.
  return !view.notice && view.top == 0 && view.left == 0 && view.rows == TextScreen::kMaxRows &&
         view.columns == TextScreen::kColumns && rows >= kSideRows &&
         columns >= TextScreen::kColumns + kSideColumns;
}

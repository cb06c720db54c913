// Edit mode: Up and Down step the selected cell's colour number in place, and
// the cell is drawn again after every key.
#include "interaction/edit_mode.h"

#include "colorset/item_grid.h"
#include "console/conio.h"
#include "console/pc_keys.h"
#include "interaction/beep.h"
#include "interaction/mouse_keys.h"
#include "interaction/set_changes.h"
#include "screen/help_window.h"
#include "screen/live_sample_panel.h"
#include "screen/value_cells.h"

namespace {

// The row is checked before the table is read; any nonzero sWhich selects column 1.
bool Editable(std::int16_t sIndex, std::int16_t sWhich) {
  if (sIndex < 0 || sIndex >= kGridRows) return false;
  return sEditable[sIndex][sWhich != 0 ? 1 : 0] != 0;
}

}  // namespace

void Countit(std::int16_t sIndex, std::int16_t sWhich, std::int16_t x, std::int16_t y,
             std::int16_t sCol) {
  signed char mych;
  // A cell that can't be edited returns before any key is read, so the command loop just goes on.
  if (!Editable(sIndex, sWhich)) return;

  for (;;) {
    DrawItem(GridRowOn(y), sCol, 1, 0);
    DrawLiveSamplePanel(GridRowOn(y), sCol);
    // While the editing flag is set, a click on another cell sends Enter before its arrows, which
    // ends this loop so that the arrows move the bar.
    SetPointerSelection(GridRowOn(y), sCol, true);
    mych = static_cast<signed char>(getch());
    switch (mych) {
      case 'H':
      case 'h':
        PopDwnGeneralHelp();
        break;
      case kExtendedKey:
        // Only the code after the prefix is taken as a scan code: Up is 72, the same number as the
        // plain H that opens help above.
        mych = static_cast<signed char>(getch());
        gotoxy(x, y);
        if (mych == kScanUp) {
          StepColor(sIndex, sWhich, +1);
        } else if (mych == kScanDown) {
          StepColor(sIndex, sWhich, -1);
        } else {
          Beep();
        }
        break;
      case kKeyEnter:
        return;
      default:
        Beep();
        break;
    }
  }
}

// The live sample under Wine: in a terminal of 130 columns the console
// window has room for it, and it stands beside the screen, every cell of
// both compared with the editor's own after every key, the sample following
// the bar and each step of edit mode. At 80 columns there is none (the
// other tests compare those screens whole).
#include <gtest/gtest.h>

#include "console/pc_keys.h"
#include "wine_editor.h"

namespace {

using namespace e2e;

using WineLiveSample = WineEditorTest;

TEST_F(WineLiveSample, StandsBesideTheScreenAndFollowsEveryStep) {
  const WineKey down = Typed(VTERM_KEY_DOWN, "Down", {kExtendedKey, kScanDown});
  const WineKey left = Typed(VTERM_KEY_LEFT, "Left", {kExtendedKey, kScanLeft});
  const WineKey up = Typed(VTERM_KEY_UP, "Up", {kExtendedKey, kScanUp});
  const WineKey enter = Typed(VTERM_KEY_ENTER, "Enter", {kKeyEnter});
  const WineKey esc = Typed(VTERM_KEY_ESCAPE, "Esc", {kKeyEsc});
  std::vector<WineKey> keys(7, down);
  keys.insert(keys.end(),
              {up, down, left, enter, up, up, enter, Typed('h', {'h'}), Typed('x', {'x'}), esc});
  RunComparingEveryScreen(keys, 130);
}

// The vision selector by mouse is tested under Wine by the console's own
// mouse records (WideConsole in tests/platform/windows): Wine's console on a
// terminal makes no mouse records of the terminal's reports.

}  // namespace

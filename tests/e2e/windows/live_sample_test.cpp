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

// The vision selector by mouse: each click turns the sample into that
// vision's colours (the nearest of the 16 on the console's cells), every
// cell as the editor's own code draws it, and back to normal; the screen
// beside it unchanged.
TEST_F(WineLiveSample, TheVisionSelectorByMouse) {
  const auto click = [](int column, const char* name) {
    return WineKey{name, [column](pty::Session& s) { s.Click(80 + column, 4); },
                   ModelClickAt(80 + column, 4)};
  };
  const WineKey down = Typed(VTERM_KEY_DOWN, "Down", {kExtendedKey, kScanDown});
  const WineKey esc = Typed(VTERM_KEY_ESCAPE, "Esc", {kKeyEsc});
  RunComparingEveryScreen({click(20, "a click on deutan"), down, click(11, "a click on protan"),
                           click(38, "a click on mono"), click(3, "a click on normal"), esc},
                          130);
}

}  // namespace

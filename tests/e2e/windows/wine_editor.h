// The Windows program under Wine on a pseudo-terminal. Wine's console draws
// on the terminal with the 16 ANSI colours, so a cell's colours are checked
// by palette index, not by RGB; the VGA palette that the program sets on its
// own screen buffer cannot be seen through Wine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor_session.h"
#include "screen_model.h"

namespace e2e {

// Generous: Wine's first start in a fresh prefix takes seconds.
inline constexpr std::chrono::milliseconds kWineDeadline{30000};

// A key as the test types it on the terminal and as the PC codes the
// editor reads for it.
struct WineKey {
  std::string name;
  std::function<void(pty::Session&)> type;
  std::vector<int> pc;
};
WineKey Typed(VTermKey key, std::string name, std::vector<int> pc,
              VTermModifier modifiers = VTERM_MOD_NONE);
WineKey Typed(char c, std::vector<int> pc, VTermModifier modifiers = VTERM_MOD_NONE);

class WineEditorTest : public EditorTest {
 protected:
  pty::Options WineOptions(int columns = 80, int rows = 50) const;
  // Starts and waits for the program's first output. A start that ends
  // having written nothing at all is Wine's failure to give the process a
  // console (the program then exits 2 and its message has nowhere to go;
  // with a console it always draws or says why not): it is noted and the
  // start made again, twice at most.
  pty::Session& StartUnderWine(int columns = 80, int rows = 50);
  // Starts and waits for every cell of the start-up screen.
  pty::Session& StartAndWaitUnderWine();
  // Runs the editor of the folder's files on the headless console with the
  // PC codes of `keys` (the last must end the session), then the .exe under
  // Wine with the same keys typed: after each key the whole screen must
  // become the one the editor's own code shows, cell for cell, and after
  // the last the closing screen, with the same exit status. Returns the
  // ended session, for checks of files and bells. A terminal of 120
  // columns or more shows the side area (the live sample) too.
  pty::Session& RunComparingEveryScreen(const std::vector<WineKey>& keys, int columns = 80);
};

// Waits until Wine's console has taken the terminal out of its line mode.
// The program asks for its input before its first paint, and Wine's console
// then switches the terminal on a thread of its own, which a loaded machine
// may run only after the screen is drawn: a key typed before it would be
// echoed by the terminal. Tests that type once a screen shows wait for this
// too; KeysTypedWhileTheFirstScreenIsPaintedAreKeys checks the program's
// order.
::testing::AssertionResult TakesKeys(pty::Session& session);

// The cell shows PC attribute `attribute` as Wine draws it: ANSI colour
// indices, and the terminal's default colours for 0x07, which Wine writes
// as a plain reset.
// With `bright_background`, bit 7 of the attribute is a bright background,
// as in the side area.
bool ShowsAttribute(const pty::Cell& cell, std::uint8_t attribute, bool bright_background = false);
bool ShowsAttributeAt(const pty::Session& session, int column, int row, std::uint8_t attribute);

// The looks of a value cell.
inline constexpr std::uint8_t kBarLook = 0x0E, kPartnerLook = 0x3E, kNormalLook = 0x3F,
                              kEditLook = 0x1F;

// Cells whose character or colours differ from `expected`, listed, and the
// cursor when it differs (hidden, or shown at the same place); empty when
// the terminal shows the screen cell for cell. The terminal's rows below
// the expected ones are not looked at. `wine_grey_quirk` accepts the one
// known flaw of Wine's drawing (see the .cpp).
std::string WineScreenDiff(const pty::Session& session, const ExpectedScreen& expected,
                           bool wine_grey_quirk);
// The same for the start-up screen.
std::string StartupCellDiff(const pty::Session& session, bool wine_grey_quirk);

}  // namespace e2e

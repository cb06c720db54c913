// The Windows program under Wine on a pseudo-terminal. Wine's console draws
// on the terminal with the 16 ANSI colours, so a cell's colours are checked
// by palette index, not by RGB; the VGA palette that the program sets on its
// own screen buffer cannot be seen through Wine.
#pragma once

#include <cstdint>
#include <string>

#include "editor_session.h"

namespace e2e {

// Generous: Wine's first start in a fresh prefix takes seconds.
inline constexpr std::chrono::milliseconds kWineDeadline{30000};

class WineEditorTest : public EditorTest {
 protected:
  pty::Options WineOptions(int columns = 80, int rows = 50) const;
  pty::Session& StartUnderWine(int columns = 80, int rows = 50) {
    return Start(WineOptions(columns, rows));
  }
  // Starts and waits for every cell of the start-up screen.
  pty::Session& StartAndWaitUnderWine();
};

// The cell shows PC attribute `attribute` as Wine draws it: ANSI colour
// indices, and the terminal's default colours for 0x07, which Wine writes
// as a plain reset.
bool ShowsAttribute(const pty::Cell& cell, std::uint8_t attribute);
bool ShowsAttributeAt(const pty::Session& session, int column, int row, std::uint8_t attribute);

// The looks of a value cell.
inline constexpr std::uint8_t kBarLook = 0x0E, kPartnerLook = 0x3E, kNormalLook = 0x3F,
                              kEditLook = 0x1F;

// Cells whose character or colours differ from the start-up screen, listed;
// empty when the screen is shown cell for cell. `wine_grey_quirk` accepts
// the one known flaw of Wine's drawing (see the .cpp).
std::string StartupCellDiff(const pty::Session& session, bool wine_grey_quirk);

}  // namespace e2e

// What the terminal must show, cell by cell, for the back ends that only
// present the in-memory screen: the start-up screen from the literal tables
// of expected_screens.h, and the screens of a key script as the editor's
// own code makes them on the headless console (in a copy of the test's
// folder), compared with what a real back end drew. A platform's test turns
// these into its terminal's look of the PC attributes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct ExpectedCell {
  std::string ch;  // UTF-8, a blank for code 0
  std::uint8_t attribute = 0x07;
  // A cell of the side area: bit 7 of the attribute is a bright background.
  bool side = false;
  // Where the side area holds exact colours (0xRRGGBB), for a terminal of
  // 24-bit colour; -1 where the attribute's colour shows.
  std::int32_t exact_foreground = -1;
  std::int32_t exact_background = -1;
  bool operator==(const ExpectedCell&) const = default;
};

struct ExpectedScreen {
  int rows = 0;
  int columns = 80;  // 120 with the side area beside the screen
  std::vector<ExpectedCell> cells;
  int cursor_column = 1, cursor_row = 1;  // 1-based
  bool cursor_visible = false;
  const ExpectedCell& At(int column, int row) const {
    return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
  }
};

// The start-up screen without a colour data file, from the literal rows and
// attribute letters.
ExpectedScreen StartupScreen();

// The closing screen as a terminal shows it after Esc with a successful
// autosave: the messages from the literal rows on a cleared screen of
// `rows` rows, light grey on black, the cursor at column 1 of row 8.
ExpectedScreen ClosingScreen(int rows);

// What a terminal of `lines` lines shows of the 80 x 50 screen `full` when it
// is too small for it: screen rows `top` + 1 onwards, then screen row
// `kept_row` on a line of its own, then `notice` on the last line in
// reverse video (black on light grey), padded with blanks.
ExpectedScreen ThroughWindow(const ExpectedScreen& full, int lines, int top, int kept_row,
                             const std::string& notice);

// The screens of one run of the editor on the headless console, in a fresh
// copy of the files of `folder`: waits[0] as it waits for the first key,
// waits[i] as it waits after the i-th key of `pc_keys` (PC key codes as
// getch gives them, an extended key as 0 and its scan code); `closing` as
// it ends. The script must end the session (Esc). With `side_area` the
// 50-row screens have the side area's 40 columns beside them (the live
// sample), as a terminal of 120 columns or more shows it.
// A step of `pc_keys` that is a click of the left button at that console
// position (columns 81-120 the side area), not keys.
inline constexpr int kModelClick = -1;
inline std::vector<int> ModelClickAt(int column, int row) { return {kModelClick, column, row}; }

struct ModelRun {
  std::vector<ExpectedScreen> waits;
  ExpectedScreen closing;
  int exit_status = -1;
};
// `exact_colours`: the headless console plays one of 24-bit colour.
ModelRun RunModel(const std::string& folder, const std::vector<std::vector<int>>& pc_keys,
                  bool side_area = false, bool exact_colours = false);

}  // namespace e2e

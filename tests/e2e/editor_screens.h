// What the editor shows and writes, as the user sees it: the start-up
// screen, row by row in UTF-8, the VGA colours of its looks, and the bytes
// of a colour data file. Shared by the end-to-end tests and the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pty_harness.h"

namespace e2e {

// VGA colours of the PC palette, 0xRRGGBB.
inline constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kCyan = 0x00AAAA,
                               kLightGrey = 0xAAAAAA, kYellow = 0xFFFF55, kWhite = 0xFFFFFF;
// Colour n of the palette strip.
std::uint32_t VgaColour(int n);

// True when a painted colour is the VGA colour, or the nearest that a
// 256-colour terminal has: VGA channels lie 85 apart, the 256-colour cube
// at most 20 off them.
bool LooksLike(pty::Rgb painted, std::uint32_t vga);

// Rows 1-50 of the start-up screen without a colour data file.
const std::vector<std::string>& StartupRows();
// The complete start-up screen is on the terminal: every row, the bar on
// the background cell of the first row (yellow on black) and its partner
// cell yellow on cyan.
bool ShowsStartupScreen(const pty::Session& session);
// Rows that differ from the start-up screen, with what they should be.
std::string StartupDiff(const pty::Session& session);

// Hints of the command help line (row 46 from column 21), as shown.
inline constexpr char kDownHint[] = "DOWN= move selection bar down.                            ";
inline constexpr char kLeftHint[] = "LEFT= move selection bar Left.                            ";
inline constexpr char kRightHint[] = "RIGHT= move selection bar Right.                          ";
inline constexpr char kEnterHint[] = "ENTER= Edit mode,use up/down keys to change.ENTER Accepts.";
inline constexpr char kSaveHint[] = "S= Save your changes to Kelvar.Col                        ";

// Where "Tagged Amount"'s foreground colour lies in the file.
inline constexpr std::size_t kTaggedAmountOffset = 44;

// A colour data file of the built-in defaults: 116 bytes.
std::string DefaultColourFile();
// `file` with the word at `offset` set to `value`, low byte first.
std::string WithWord(std::string file, std::size_t offset, std::int16_t value);

}  // namespace e2e

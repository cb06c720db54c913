// The sixteen PC text colours on today's terminals: the VGA palette, and how
// an attribute byte is drawn at each colour depth a terminal may offer.
#pragma once

#include <array>
#include <cstdint>

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// What the VGA card shows for PC colour n (brown is the card's dark yellow
// with the green halved, not a dim yellow).
inline constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// PC colour n -> ANSI colour index. The PC counts blue as bit 0 and red as
// bit 2; ANSI the other way round.
inline constexpr std::array<int, 16> kPcToAnsi = {0, 4,  2,  6,  1, 5,  3,  7,
                                                  8, 12, 10, 14, 9, 13, 11, 15};

// The colour of entry `index` (16-255) of the xterm 256-colour palette: a
// 6 x 6 x 6 cube, then a 24-step grey ramp. Entries 0-15 follow the user's
// theme and have no fixed colour, so they are never used.
constexpr Rgb Xterm256Rgb(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  constexpr std::uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[(cube / 6) % 6], kLevels[cube % 6]};
}

// The fixed xterm entry (16-255) nearest to `colour` by RGB distance; the
// lower index wins a tie.
constexpr int NearestXterm256(Rgb colour) {
  int best = 16;
  long best_distance = -1;
  for (int index = 16; index < 256; ++index) {
    const Rgb entry = Xterm256Rgb(index);
    const long dr = entry.r - colour.r, dg = entry.g - colour.g, db = entry.b - colour.b;
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return best;
}

// How many colours the terminal can show, from none to any RGB colour:
// kDirect through a direct-colour terminfo entry, kRgb through the ECMA-48
// RGB sequences of a terminal that announces 24-bit colour itself.
enum class ColorDepth { kNone, k8, k16, k256, kDirect, kRgb };

// Whether a terminal at `depth` takes any 24-bit colour (kDirect, kRgb).
constexpr bool ExactColoursAt(ColorDepth depth) {
  return depth == ColorDepth::kDirect || depth == ColorDepth::kRgb;
}
// A packed 0xRRGGBB as such a terminal's setaf and setab take it.
int ExactColourFor(ColorDepth depth, int packed);

// The terminal colours of one attribute byte: colour numbers as the terminfo
// setaf and setab strings take them at that depth (packed 0xRRGGBB for
// kDirect and kRgb), and whether the foreground needs bold to look bright (8
// colours only). The blink bit
// is ignored: nothing in the program sets it, and a blinking cell would only
// distract.
struct TerminalColors {
  int foreground;
  int background;
  bool bold;
  bool operator==(const TerminalColors&) const = default;
};
TerminalColors ColoursFor(ColorDepth depth, std::uint8_t attribute);
// As ColoursFor, but bit 7 is a bright background (backgrounds 8-15), as in
// the side area. Eight colours have no bright backgrounds: they show dim.
TerminalColors ColoursWithBrightBackground(ColorDepth depth, std::uint8_t attribute);

// How an attribute looks on a terminal without colours. Reverse video for a
// dark PC background (black, blue, red, magenta), so the black selection bar
// and the blue edit cell stand out from the light grey and cyan panels; bold
// for a bright foreground; underline for a yellow or brown foreground, the
// colour that marks the selected row. The four looks of a value cell come out
// all different: bar 0x0E reverse+bold+underline, edit 0x1F reverse+bold,
// partner 0x3E bold+underline, normal 0x3F bold.
struct MonochromeLook {
  bool reverse;
  bool bold;
  bool underline;
  bool operator==(const MonochromeLook&) const = default;
};
MonochromeLook LookWithoutColour(std::uint8_t attribute);

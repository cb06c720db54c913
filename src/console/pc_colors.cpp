#include "console/pc_colors.h"

namespace {

constexpr int Packed(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// Direct-colour terminfo entries send values 0-7 as the theme's ANSI colours
// (SGR 30-37), so pure black would come out as whatever the theme calls
// black; one step up is still black to the eye and is sent as RGB.
constexpr int DirectPacked(int packed) { return packed < 8 ? 0x010101 : packed; }
constexpr int DirectColour(int pc) { return DirectPacked(Packed(kVgaPalette[pc])); }

constexpr std::array<int, 16> MakeXtermTable() {
  std::array<int, 16> table{};
  for (int pc = 0; pc < 16; ++pc) table[pc] = NearestXterm256(kVgaPalette[pc]);
  return table;
}

constexpr std::array<int, 16> kPcToXterm256 = MakeXtermTable();

}  // namespace

TerminalColors ColoursFor(ColorDepth depth, std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  switch (depth) {
    case ColorDepth::kDirect:
      return {DirectColour(foreground), DirectColour(background), false};
    case ColorDepth::kRgb:
      return {Packed(kVgaPalette[foreground]), Packed(kVgaPalette[background]), false};
    case ColorDepth::k256:
      return {kPcToXterm256[foreground], kPcToXterm256[background], false};
    case ColorDepth::k16:
      return {kPcToAnsi[foreground], kPcToAnsi[background], false};
    case ColorDepth::k8:
      return {kPcToAnsi[foreground & 7], kPcToAnsi[background], foreground >= 8};
    case ColorDepth::kNone:
      break;
  }
  return {-1, -1, false};
}

int ExactColourFor(ColorDepth depth, int packed) {
  return depth == ColorDepth::kDirect ? DirectPacked(packed) : packed;
}

TerminalColors ColoursWithBrightBackground(ColorDepth depth, std::uint8_t attribute) {
  TerminalColors colours = ColoursFor(depth, attribute);
  if ((attribute & 0x80) != 0 && depth != ColorDepth::k8 && depth != ColorDepth::kNone) {
    // Every depth but 8 colours sends a colour the same way for either side.
    colours.background = ColoursFor(depth, static_cast<std::uint8_t>(attribute >> 4)).foreground;
  }
  return colours;
}

MonochromeLook LookWithoutColour(std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool dark_background = (background & 2) == 0;  // black, blue, red, magenta
  return {dark_background, foreground >= 8, (foreground & 7) == 6};
}

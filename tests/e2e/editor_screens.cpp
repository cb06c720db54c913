/*
 * Supplies the expected side of the comparisons: palette colours, start-up rows and colour-file
 * bytes. The screen check and the diff read the same rows, so they agree on the text wanted. The
 * check looks at the screen once; a caller polls it until it holds.
 */
#include "editor_screens.h"

#include <cstdlib>

#include "expected_screens.h"

namespace e2e {

std::uint32_t VgaColour(int n) {
  static constexpr std::uint32_t kPalette[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kPalette[n & 15];
}

bool LooksLike(pty::Rgb painted, std::uint32_t vga) {
  // 24 exceeds the 20 a 256-colour match may be off, yet is under half the 85 between VGA levels,
  // so no channel fits two: for 0xAA (170), 175 passes and 255 fails.
  const auto near = [](int got, int want) { return std::abs(got - want) <= 24; };
  return near(painted.r, (vga >> 16) & 0xFF) && near(painted.g, (vga >> 8) & 0xFF) &&
         near(painted.b, vga & 0xFF);
}

const std::vector<std::string>& StartupRows() { return StartupScreenRows(); }

bool ShowsStartupScreen(const pty::Session& session) {
  if (session.rows() < 50 || session.columns() < 80) return false;
  const auto& rows = StartupRows();
  // The last rows are drawn last; look at them first, it is cheaper.
  for (int row = 50; row >= 1; --row) {
    if (session.RowText(row) != rows[static_cast<std::size_t>(row - 1)]) return false;
  }
  // Matching text alone is not enough: the bar shows only in the colours.
  const pty::Cell bar = session.CellAt(73, 8), partner = session.CellAt(59, 8);
  return LooksLike(bar.fg, kYellow) && LooksLike(bar.bg, kBlack) &&
         LooksLike(partner.fg, kYellow) && LooksLike(partner.bg, kCyan);
}

std::string StartupDiff(const pty::Session& session) {
  std::string diff;
  const auto& rows = StartupRows();
  for (int row = 1; row <= 50 && row <= session.rows(); ++row) {
    const std::string shown = session.RowText(row);
    if (shown != rows[static_cast<std::size_t>(row - 1)]) {
      diff += "row " + std::to_string(row) + "\n  shown:    |" + shown + "|\n  expected: |" +
              rows[static_cast<std::size_t>(row - 1)] + "|\n";
    }
  }
  return diff;
}

std::string DefaultColourFile() {
  std::string file = "Kelvarnstoke(tm) Color Data File";
  // The 42 words in file order.
  static constexpr int kWords[42] = {15, 15, 15, 15, 15, 9, 9, 9, 9, 12, 12, 12, 12, 12,
                                     10, 10, 10, 10, 10, 0, 0, 0, 0, 0,  3,  3,  3,  3,
                                     3,  14, 1,  15, 15, 3, 3, 7, 7, 7,  7,  7,  7,  7};
  // 32 signature bytes plus 42 two-byte words give 116; every word is below 256, so its high byte
  // is zero.
  for (int word : kWords) {
    file += static_cast<char>(word);
    file += '\0';
  }
  return file;
}

std::string WithWord(std::string file, std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  // at() throws when the word does not fit in the file; 11 is written as 0B 00, -1 as FF FF.
  file.at(offset) = static_cast<char>(bits & 0xFF);
  file.at(offset + 1) = static_cast<char>(bits >> 8);
  return file;
}

}  // namespace e2e

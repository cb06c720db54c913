// What the behaviour tests of the editor share: keys as getch gives them,
// the item grid as the finance product's screen lays it out, value cells and
// their looks, and colour data files with chosen words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "colorset/color_set.h"
#include "colorset_tables.h"
#include "console/headless_backend.h"
#include "console/pc_keys.h"
#include "editor_fixture.h"
#include "expected_screens.h"
#include "interaction/startup.h"
#include "screen_snapshot.h"

namespace editor_test {

// One key: a character code, or 0 and a scan code.
struct Key {
  std::vector<int> codes;
  std::string name;
};

// Test names show the key rather than its bytes.
inline void PrintTo(const Key& key, std::ostream* out) { *out << key.name; }

inline Key Plain(int code, std::string name) { return {{code}, std::move(name)}; }
inline Key Extended(int scan, std::string name) { return {{kExtendedKey, scan}, std::move(name)}; }

inline const Key kUp = Extended(kScanUp, "Up");
inline const Key kDown = Extended(kScanDown, "Down");
inline const Key kLeft = Extended(kScanLeft, "Left");
inline const Key kRight = Extended(kScanRight, "Right");
inline const Key kEnter = Plain(kKeyEnter, "Enter");
inline const Key kEsc = Plain(kKeyEsc, "Esc");

inline HeadlessBackend& Press(HeadlessBackend& console, const Key& key, int times = 1) {
  for (int i = 0; i < times; ++i) {
    for (int code : key.codes) console.Keys({code});
  }
  return console;
}

// Presses Esc and runs the editor over the whole script, which must end
// normally with every key read.
inline void QuitAndExpectOk(HeadlessBackend& console) {
  Press(console, Plain(kKeyEsc, "Esc"));
  EXPECT_EQ(huecrafterium::RunEditor(), huecrafterium::kExitOk);
  EXPECT_TRUE(console.ScriptDone()) << "keys left unread";
}

// From the start position (grid row 0, background column) to a cell.
inline HeadlessBackend& GoTo(HeadlessBackend& console, int gridRow, int column) {
  Press(console, kDown, gridRow);
  if (column == 0) Press(console, kLeft);
  return console;
}

// Attribute letters: 'W' 0x7F and 'K' 0x70 the frame, 'n' 0x3F normal look,
// 'p' 0x3E partner look, 'e' 0x1F edit look (and the help window), 'g' 0x77
// palette separators, '0'-'F' attributes 0x00-0x0F (colour on black): 'E'
// 0x0E is both palette entry 14 and the bar look, '7' 0x07 the terminal's
// own colours after shutdown.
inline const AttributeLegend& kLegend = StartupAttributeLegend();

inline int CellColumn(int column) { return column == 0 ? 59 : 73; }

// The two characters of a value cell, and their looks as legend letters.
inline std::string CellText(const TextScreen& screen, int gridRow, int column) {
  return RowText(screen, 8 + gridRow, CellColumn(column), CellColumn(column) + 1);
}
inline std::string CellLook(const TextScreen& screen, int gridRow, int column) {
  return RowAttributes(screen, 8 + gridRow, kLegend, CellColumn(column), CellColumn(column) + 1);
}

// How a value cell shows `value`: "%2d", or blanks on an empty cell.
inline std::string Shown(const ColorSet& set, int gridRow, int column) {
  const Member member = kGrid[gridRow][column];
  if (member == nullptr) return "  ";
  char text[16];
  std::snprintf(text, sizeof text, "%2d", set.*member);
  return text;
}

// The 58 characters of the command help line that hints cover.
inline std::string Hint(const TextScreen& screen) { return RowText(screen, 46, 21, 78); }

inline const std::string kNoHint(58, ' ');
inline const std::string kSaveHint = "S= Save your changes to Kelvar.Col                        ";
inline const std::string kLoadHint = "L= Load the current Kelvar.Col file.                      ";
inline const std::string kEnterHint = "ENTER= Edit mode,use up/down keys to change.ENTER Accepts.";
inline const std::string kUpHint = " up arrow= move selection bar up.                         ";
inline const std::string kDownHint = "DOWN= move selection bar down.                            ";
inline const std::string kLeftHint = "LEFT= move selection bar Left.                            ";
inline const std::string kRightHint = "RIGHT= move selection bar Right.                          ";

// Every cell that differs between two screens, for failure output.
inline std::string CellDiff(const TextScreen& before, const TextScreen& after, int firstColumn = 1,
                            int lastColumn = TextScreen::kColumns) {
  std::string report;
  if (before.Rows() != after.Rows()) return "rows " + std::to_string(after.Rows());
  for (int row = 1; row <= after.Rows(); ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const Cell& a = before.At(column, row);
      const Cell& b = after.At(column, row);
      if (a == b) continue;
      char line[96];
      std::snprintf(line, sizeof line, "(%d,%d) %02X/%02X -> %02X/%02X\n", column, row, a.ch,
                    a.attr, b.ch, b.attr);
      report += line;
    }
  }
  return report;
}

// A colour data file of the built-in defaults with some words replaced,
// given by file offset.
inline Bytes ColorFileWith(std::initializer_list<std::pair<int, int>> words) {
  Bytes bytes = DefaultColorFileBytes();
  for (const auto& [offset, value] : words) {
    const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    bytes.at(static_cast<std::size_t>(offset)) = static_cast<std::uint8_t>(word & 0xFF);
    bytes.at(static_cast<std::size_t>(offset) + 1) = static_cast<std::uint8_t>(word >> 8);
  }
  return bytes;
}

}  // namespace editor_test

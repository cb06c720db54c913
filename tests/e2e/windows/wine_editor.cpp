#include "wine_editor.h"

#include "expected_screens.h"

namespace e2e {

pty::Options WineEditorTest::WineOptions(int columns, int rows) const {
  pty::Options options = EditorOptions(columns, rows);
  options.program = HUE_WINE_RUN;
  options.args = {HUE_WINDOWS_EXE};
  options.env["HUE_WINEPREFIX"] = HUE_WINEPREFIX;
  if (const char* home = std::getenv("HOME")) options.env["HOME"] = home;
  return options;
}

pty::Session& WineEditorTest::StartAndWaitUnderWine() {
  pty::Session& session = StartUnderWine();
  const bool shown =
      session.WaitFor([&] { return StartupCellDiff(session, true).empty(); }, kWineDeadline);
  EXPECT_TRUE(shown) << "no complete start-up screen\n"
                     << StartupCellDiff(session, true) << session.Dump();
  // Wine leaves the terminal's cooked modes on: Enter would come as Ctrl-J
  // and typed keys would be echoed over the screen. A console window has
  // neither.
  EXPECT_TRUE(session.MakeInputRaw());
  return session;
}

namespace {
// PC colour n -> the ANSI colour index that Wine draws it with: the PC counts
// blue as bit 0 and red as bit 2, ANSI the other way round.
constexpr int kPcToAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
}  // namespace

bool ShowsAttribute(const pty::Cell& cell, std::uint8_t attribute) {
  // Light grey on black is Wine's default attribute: it draws those colours
  // as the terminal's defaults.
  const int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
  const bool fg_ok = cell.fg_index == kPcToAnsi[fg] || (fg == 7 && cell.default_fg);
  const bool bg_ok = cell.bg_index == kPcToAnsi[bg] || (bg == 0 && cell.default_bg);
  return fg_ok && bg_ok && !cell.reverse;
}

bool ShowsAttributeAt(const pty::Session& session, int column, int row, std::uint8_t attribute) {
  return ShowsAttribute(session.CellAt(column, row), attribute);
}

namespace {

std::uint8_t AttributeOf(char letter) {
  for (const auto& [attribute, legend] : StartupAttributeLegend()) {
    if (legend == letter) return attribute;
  }
  return 0xFF;
}

std::string Utf8Char(const std::string& row, int column) {
  // The rows are UTF-8; find the column-th character.
  std::size_t at = 0;
  for (int i = 1; i < column && at < row.size(); ++i) {
    do ++at;
    while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xC0) == 0x80);
  }
  std::size_t end = at;
  do ++end;
  while (end < row.size() && (static_cast<unsigned char>(row[end]) & 0xC0) == 0x80);
  return row.substr(at, end - at);
}

}  // namespace

std::string StartupCellDiff(const pty::Session& session, bool wine_grey_quirk) {
  if (session.rows() < 50 || session.columns() < 80) return "terminal too small";
  const auto& rows = StartupScreenRows();
  const auto& attributes = StartupScreenAttributes();
  std::string diff;
  int listed = 0;
  for (int row = 1; row <= 50; ++row) {
    const std::string& text = rows[static_cast<std::size_t>(row - 1)];
    for (int column = 1; column <= 80; ++column) {
      const pty::Cell cell = session.CellAt(column, row);
      const std::string expected = Utf8Char(text, column);
      const std::uint8_t attribute =
          AttributeOf(attributes[static_cast<std::size_t>(row - 1)][column - 1]);
      bool looks = ShowsAttribute(cell, attribute);
      // Wine writes 0x07, its default attribute, as a plain reset and then
      // loses track of the grey background before it: a run of 0x07 cells
      // right after a cell on grey keeps the grey. This is Wine's drawing,
      // not the console's: a real console shows light grey on black there.
      if (!looks && wine_grey_quirk && attribute == 0x07) {
        int before = column - 1;
        while (before >= 1 &&
               AttributeOf(attributes[static_cast<std::size_t>(row - 1)][before - 1]) == 0x07) {
          --before;
        }
        const bool after_grey =
            before >= 1 &&
            (AttributeOf(attributes[static_cast<std::size_t>(row - 1)][before - 1]) & 0x70) == 0x70;
        looks = after_grey && (cell.default_fg || cell.fg_index == 7) && cell.bg_index == 7;
      }
      if (cell.ch == expected && looks) continue;
      if (++listed <= 20) {
        diff += "column " + std::to_string(column) + ", row " + std::to_string(row) + ": \"" +
                cell.ch + "\" fg " + std::to_string(cell.fg_index) + (cell.default_fg ? "d" : "") +
                " bg " + std::to_string(cell.bg_index) + (cell.default_bg ? "d" : "") +
                ", expected \"" + expected + "\" attribute " + std::to_string(attribute) + "\n";
      }
    }
  }
  if (listed > 20) diff += std::to_string(listed - 20) + " more\n";
  return diff;
}

}  // namespace e2e

// ncurses_replay: draws given screens through ncurses, one per key, so that
// huebench can count what ncurses sends for the change from one to the next
// on the same pseudo-terminal as the editor's.
//
//   ncurses_replay FILE
//
// FILE: "screens rows columns", then one line per cell, row by row:
// "fg bg bold reverse underline glyph-in-hex" (colours as palette entries,
// -1 for the terminal's default). Each screen is drawn and refreshed; a key
// draws the next; a key after the last ends.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

#include <curses.h>

namespace {

struct ReplayCell {
  int fg = -1, bg = -1;
  bool bold = false, reverse = false, underline = false;
  std::wstring glyph;
};

std::wstring Wide(const std::string& hex) {
  std::string bytes;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  }
  std::wstring wide(bytes.size() + 1, L'\0');
  const std::size_t length = std::mbstowcs(wide.data(), bytes.c_str(), wide.size());
  if (length == static_cast<std::size_t>(-1) || length == 0) return L" ";
  wide.resize(length);
  return wide;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ncurses_replay FILE\n");
    return 2;
  }
  std::setlocale(LC_ALL, "");
  std::ifstream in(argv[1]);
  int screens = 0, rows = 0, columns = 0;
  if (!(in >> screens >> rows >> columns)) return 2;
  std::vector<std::vector<ReplayCell>> all(static_cast<std::size_t>(screens));
  for (auto& screen : all) {
    screen.resize(static_cast<std::size_t>(rows * columns));
    for (ReplayCell& cell : screen) {
      int bold = 0, reverse = 0, underline = 0;
      std::string hex;
      if (!(in >> cell.fg >> cell.bg >> bold >> reverse >> underline >> hex)) return 2;
      cell.bold = bold != 0;
      cell.reverse = reverse != 0;
      cell.underline = underline != 0;
      cell.glyph = Wide(hex);
    }
  }

  initscr();
  raw();
  noecho();
  curs_set(0);
  leaveok(stdscr, TRUE);  // the editor hides its cursor too: no move at the end
  start_color();
  use_default_colors();
  for (const auto& screen : all) {
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        const ReplayCell& cell = screen[static_cast<std::size_t>(row * columns + column)];
        attr_t attributes = 0;
        if (cell.bold) attributes |= A_BOLD;
        if (cell.reverse) attributes |= A_REVERSE;
        if (cell.underline) attributes |= A_UNDERLINE;
        int pair = alloc_pair(cell.fg, cell.bg);
        cchar_t wide;
        setcchar(&wide, cell.glyph.c_str(), attributes, 0, &pair);
        mvadd_wch(row, column, &wide);
      }
    }
    refresh();
    getch();
  }
  endwin();
  return 0;
}

#include "console/viewport.h"

#include <algorithm>

namespace {

constexpr int kFirstCellRow = 8;
constexpr int kLastCellRow = 42;
constexpr int kRightCellColumn = 74;

bool IsSelectedRowLook(std::uint8_t attribute) {
  return attribute == 0x0E || attribute == 0x1F || attribute == 0x3E;  // bar, edit, partner
}

}  // namespace

int SelectionRow(const TextScreen& screen) {
  const int last = std::min(kLastCellRow, screen.Rows());
  for (int row = kFirstCellRow; row <= last; ++row) {
    if (IsSelectedRowLook(screen.At(kRightCellColumn, row).attr)) return row;
  }
  return 0;
}

Viewport FitScreen(int terminal_rows, int terminal_columns, int screen_rows, int focus_row,
                   int previous_top) {
  constexpr int kColumns = TextScreen::kColumns;
  Viewport view;
  terminal_rows = std::max(terminal_rows, 0);
  terminal_columns = std::max(terminal_columns, 0);
  view.notice = terminal_rows < screen_rows || terminal_columns < kColumns;
  const int room = view.notice ? terminal_rows - 1 : terminal_rows;
  view.rows = std::clamp(room, 0, screen_rows);
  view.columns = std::min(terminal_columns, kColumns);

  const int max_top = screen_rows - view.rows;
  int top = std::clamp(previous_top, 0, max_top);
  if (focus_row > 0 && view.rows > 0) {
    if (focus_row - 1 < top) top = focus_row - 1;
    if (focus_row > top + view.rows) top = focus_row - view.rows;
  }
  view.top = std::clamp(top, 0, max_top);
  view.left = std::clamp(kRightCellColumn - view.columns, 0, kColumns - view.columns);
  return view;
}

std::string SizeNotice(int terminal_rows, int terminal_columns) {
  return "Huecrafterium needs 80 x 50; this terminal is " + std::to_string(terminal_columns) +
         " x " + std::to_string(terminal_rows) + ".";
}

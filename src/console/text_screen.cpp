/*
 * Keeps the screen as an array of character and attribute cells, which Write changes one byte at a
 * time at a 1-based cursor. Drawn and blanked cells take the current attribute. A line feed and a
 * wrapped character both go through ScrollUp when the cursor is on the last row, and SetMode sets
 * the row count that bounds scrolling and cursor moves.
 */
#include "console/text_screen.h"

#include <algorithm>

void TextScreen::SetMode(int rows) {
  rows_ = rows;
  // Set before Clear below, which fills the cells with this attribute.
  attribute_ = kStartAttribute;
  cursor_visible_ = true;
  side_.fill(Cell{});
  side_exact_.fill(ExactColours{});
  side_in_use_ = false;
  focus_ = {};
  Clear();
}

void TextScreen::MoveCursor(int column, int row) {
  if (!OnScreen(column, row)) return;
  cursor_column_ = column;
  cursor_row_ = row;
}

void TextScreen::Clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', attribute_});
  cursor_column_ = 1;
  cursor_row_ = 1;
}

void TextScreen::ScrollUp() {
  // Copying forwards over the overlap works because the destination lies before the source. With
  // 25 rows, cells 80 to 1999 land on 0 to 1919, then row 25 is blanked.
  std::copy(cells_.begin() + kColumns, cells_.begin() + rows_ * kColumns, cells_.begin());
  std::fill(cells_.begin() + (rows_ - 1) * kColumns, cells_.begin() + rows_ * kColumns,
            Cell{' ', attribute_});
}

TextScreen::Effect TextScreen::Write(std::uint8_t byte, bool wrap) {
  switch (byte) {
    case '\n':
      if (cursor_row_ == rows_) {
        ScrollUp();
      } else {
        ++cursor_row_;
      }
      return Effect::kNone;
    case '\r':
      cursor_column_ = 1;
      return Effect::kNone;
    case '\a':
      return Effect::kBell;
    case '\b':
      if (cursor_column_ > 1) --cursor_column_;
      return Effect::kNone;
    default:
      break;
  }
  At(cursor_column_, cursor_row_) = Cell{byte, attribute_};
  if (cursor_column_ < kColumns) {
    ++cursor_column_;
    return Effect::kNone;
  }
  cursor_column_ = 1;
  if (!wrap) return Effect::kNone;
  if (cursor_row_ == rows_) {
    ScrollUp();
  } else {
    ++cursor_row_;
  }
  return Effect::kNone;
}

std::vector<std::string> TextScreen::TextAboveCursor() const {
  auto row_text = [this](int row, int last_column) {
    int end = last_column;
    while (end >= 1) {
      const std::uint8_t ch = At(end, row).ch;
      if (ch != ' ' && ch != 0 && ch != 0xFF) break;  // the codes that show as blanks
      --end;
    }
    std::string text;
    for (int column = 1; column <= end; ++column) text += static_cast<char>(At(column, row).ch);
    return text;
  };
  std::vector<std::string> rows;
  for (int row = 1; row < cursor_row_; ++row) rows.push_back(row_text(row, kColumns));
  // The cell under the cursor is left out, so a cursor in column 1 gives an empty last string.
  rows.push_back(row_text(cursor_row_, cursor_column_ - 1));
  return rows;
}

// The in-memory text screen: the single truth of what the console shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Exact colours for a side-area cell, packed 0xRRGGBB; -1 leaves that side
// to the cell's attribute. A console that shows any colour exactly takes
// them; every other one shows the attribute.
struct ExactColours {
  std::int32_t foreground = -1;
  std::int32_t background = -1;
  bool operator==(const ExactColours&) const = default;
};

// The part of the screen that a terminal too small for all of it must
// show: an inclusive rectangle, 1-based (top 0: none), and one row that
// stays in view whatever else is shown (0: none), such as a status line.
struct ScreenFocus {
  int left = 0, top = 0, right = 0, bottom = 0;
  int kept_row = 0;
  bool operator==(const ScreenFocus&) const = default;
};

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kMaxRows = 50;
  // The room beside the 80 columns (console/side_area.h).
  static constexpr int kSideColumns = 40;
  // What a terminal shows before the program touches it: light grey on black.
  static constexpr std::uint8_t kStartAttribute = 0x07;

  // Switches to a mode of `rows` rows (25 or 50) as a mode change does:
  // blank screen, cursor home and visible, attribute back to the start one,
  // no focus.
  void SetMode(int rows);

  int Rows() const { return rows_; }
  bool OnScreen(int column, int row) const {
    return column >= 1 && column <= kColumns && row >= 1 && row <= rows_;
  }
  // 1-based; the position must be on the screen.
  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
  Cell& At(int column, int row) { return cells_[Index(column, row)]; }

  int CursorColumn() const { return cursor_column_; }
  int CursorRow() const { return cursor_row_; }
  void MoveCursor(int column, int row);  // ignored off the screen
  bool CursorVisible() const { return cursor_visible_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }

  const ScreenFocus& Focus() const { return focus_; }
  void SetFocus(const ScreenFocus& focus) { focus_ = focus; }

  std::uint8_t Attribute() const { return attribute_; }
  void SetAttribute(std::uint8_t attribute) { attribute_ = attribute; }

  // The side area, 1-based; the position must be inside it. A mode change
  // blanks it and marks it unused.
  const Cell& SideAt(int column, int row) const { return side_[SideIndex(column, row)]; }
  void PutSide(int column, int row, Cell cell, ExactColours exact = {}) {
    side_[SideIndex(column, row)] = cell;
    side_exact_[SideIndex(column, row)] = exact;
    side_in_use_ = true;
  }
  const ExactColours& SideExactAt(int column, int row) const {
    return side_exact_[SideIndex(column, row)];
  }
  bool SideInUse() const { return side_in_use_; }

  // What the screen shows above the cursor, for a terminal's own screen:
  // the rows before the cursor's without their trailing blanks, then the
  // cursor's row up to the cursor; CP437 codes, one string a row.
  std::vector<std::string> TextAboveCursor() const;

  // Fills the screen with blanks in the current attribute; cursor to (1,1).
  void Clear();

  enum class Effect { kNone, kBell };
  // Writes one byte at the cursor by the console's output rules: "\n" down a
  // row in the same column (scrolling on the last row), "\r" to column 1,
  // bell, backspace (not past column 1); any other byte is drawn as its
  // glyph. Past column 80 the cursor goes on in the next row when `wrap` is
  // set, scrolling at the bottom, or else in column 1 of the same row.
  Effect Write(std::uint8_t byte, bool wrap);

 private:
  static int Index(int column, int row) { return (row - 1) * kColumns + (column - 1); }
  static int SideIndex(int column, int row) { return (row - 1) * kSideColumns + (column - 1); }
  void ScrollUp();

  std::array<Cell, kColumns * kMaxRows> cells_{};
  std::array<Cell, kSideColumns * kMaxRows> side_{};
  std::array<ExactColours, kSideColumns * kMaxRows> side_exact_{};
  bool side_in_use_ = false;
  int rows_ = 25;
  int cursor_column_ = 1;
  int cursor_row_ = 1;
  bool cursor_visible_ = true;
  std::uint8_t attribute_ = kStartAttribute;
  ScreenFocus focus_;
};

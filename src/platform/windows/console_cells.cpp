// The cell renderer: the canvas written through the console's cell API, only
// the changed spans of each row, and the console's cursor set to match.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "console/cp437.h"
#include "platform/vt/canvas.h"
#include "platform/windows/console_session.h"

namespace {

// The console takes the PC's attribute layout, except that bit 7 is a bright
// background there, not blink; nothing in the program sets it on purpose,
// and a blinking cell would only distract, so it is dropped. In the side
// area bit 7 is the bright background, as on the console.
WORD ConsoleAttribute(std::uint8_t attribute, bool side) {
  return side ? attribute : attribute & 0x7F;
}

CHAR_INFO ConsoleCell(std::uint8_t ch, WORD attribute) {
  CHAR_INFO cell{};
  cell.Char.UnicodeChar = static_cast<WCHAR>(kCp437ToUnicode[ch]);
  cell.Attributes = attribute;
  return cell;
}

bool SameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

}  // namespace

void ConsoleSession::PresentCells(const TextScreen& screen, const CONSOLE_SCREEN_BUFFER_INFO& info,
                                  const Viewport& next) {
  const int window_rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const int window_columns = info.srWindow.Right - info.srWindow.Left + 1;
  const CanvasSize canvas =
      CanvasOf(next, window_columns, SideShown(screen, next, window_rows, window_columns),
               ConsoleCanvas(mouse_reported));
  const int rows = canvas.rows;
  const int columns = canvas.columns;
  if (!frame_valid || next != view || rows != canvas_rows || columns != canvas_columns) {
    // The rows in the window blank, and every cell of the canvas written
    // anew; the buffer's other rows (a user's history) are left alone.
    DWORD written = 0;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(window_rows);
    const COORD top{0, info.srWindow.Top};
    FillConsoleOutputCharacterW(own_output, L' ', cells, top, &written);
    FillConsoleOutputAttribute(own_output, TextScreen::kStartAttribute, cells, top, &written);
    shown.assign(static_cast<std::size_t>(rows * columns),
                 ConsoleCell(' ', TextScreen::kStartAttribute));
    for (CHAR_INFO& cell : shown) cell.Attributes = 0xFFFF;  // matches nothing
    canvas_rows = rows;
    canvas_columns = columns;
  }
  wanted.assign(static_cast<std::size_t>(rows * columns),
                ConsoleCell(' ', TextScreen::kStartAttribute));
  ForEachCanvasCell(
      screen, next, window_rows, window_columns, ConsoleCanvas(mouse_reported),
      [&](int line, int column, std::uint8_t ch, std::uint8_t attribute, CanvasPart part) {
        wanted[static_cast<std::size_t>(line * columns + column)] =
            ConsoleCell(ch, ConsoleAttribute(attribute, part == CanvasPart::kSide));
      });
  // Only what changed: one write per row, over the span of its changed cells.
  for (int row = 0; row < rows; ++row) {
    const std::size_t start = static_cast<std::size_t>(row * columns);
    int first = 0;
    while (first < columns && SameCell(wanted[start + first], shown[start + first])) ++first;
    if (first == columns) continue;
    int last = columns - 1;
    while (last > first && SameCell(wanted[start + last], shown[start + last])) --last;
    SMALL_RECT region{static_cast<SHORT>(origin.X + first), static_cast<SHORT>(origin.Y + row),
                      static_cast<SHORT>(origin.X + last), static_cast<SHORT>(origin.Y + row)};
    WriteConsoleOutputW(own_output, wanted.data() + start + first,
                        COORD{static_cast<SHORT>(last - first + 1), 1}, COORD{0, 0}, &region);
    std::copy(wanted.begin() + start + first, wanted.begin() + start + last + 1,
              shown.begin() + start + first);
    cells_written += static_cast<std::size_t>(last - first + 1);
  }
}

void ConsoleSession::ShowCursor(const TextScreen& screen, const Viewport& next) {
  const std::optional<CanvasPlace> place = CursorOnCanvas(screen, next);
  const bool visible = place.has_value();
  if (visible) {
    const COORD at{static_cast<SHORT>(origin.X + place->column),
                   static_cast<SHORT>(origin.Y + place->line)};
    if (at.X != cursor_at.X || at.Y != cursor_at.Y) SetConsoleCursorPosition(own_output, at);
    cursor_at = at;
  }
  if (visible != cursor_on) {
    SetCursorShown(visible);
  }
}

// The cursor keeps the size the user's buffer had.
void ConsoleSession::SetCursorShown(bool visible) {
  const CONSOLE_CURSOR_INFO cursor{user_cursor.dwSize ? user_cursor.dwSize : 25,
                                   visible ? TRUE : FALSE};
  SetConsoleCursorInfo(own_output, &cursor);
  cursor_on = visible;
}

// Hidden, and at no known place: the next frame sets both.
void ConsoleSession::HideCursor() {
  SetCursorShown(false);
  cursor_at = COORD{-1, -1};
}

// The console services over the in-memory screen. The back end sees the
// screen only when the program waits (for a key or a delay) or ends.
#include "console/conio.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/backend.h"
#include "console/focus.h"
#include "console/pc_keys.h"
#include "console/side_area.h"

int conio::_wscroll = 1;

namespace {

// The console before any back end is installed: there is no keyboard, so a
// wait for a key ends the session at once.
class NoBackend : public ConsoleBackend {
 public:
  int ReadKeyCode(const TextScreen&) override { throw ConsoleClosed(0, "no console back end"); }
};

// The back end in use until one is installed, and again after a null is installed, so the pointer
// below can be called without a null check.
NoBackend no_backend;
ConsoleBackend* backend = &no_backend;
TextScreen screen;

// With the corners in order and both on the screen, every cell between them is on it too, so the
// copy loops need no check of their own.
bool ValidRectangle(int left, int top, int right, int bottom) {
  return left <= right && top <= bottom && screen.OnScreen(left, top) &&
         screen.OnScreen(right, bottom);
}

// Goes by count, not by a terminating NUL. A bell reaches the back end at once, while the text
// around it waits for the next key or delay.
void WriteBytes(const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const auto effect = screen.Write(static_cast<std::uint8_t>(bytes[i]), _wscroll != 0);
    if (effect == TextScreen::Effect::kBell) backend->Bell();
  }
}

}  // namespace

// The pointer is kept, not owned: the back end must outlive its use here.
void InstallConsoleBackend(ConsoleBackend* new_backend) {
  backend = new_backend ? new_backend : &no_backend;
  screen = TextScreen{};
  _wscroll = 1;
}

const TextScreen& ConsoleScreen() { return screen; }
void FinishConsole() { backend->Finish(screen); }

void textmode(int mode) {
  const int rows = mode == C4350 ? TextScreen::kMaxRows : 25;
  // Compared before SetMode, which would leave no old row count to compare with. Any mode but
  // C4350 means 25 rows.
  const bool changed = rows != screen.Rows();
  screen.SetMode(rows);
  if (changed) backend->ModeChanged(screen);
}

ScreenFocus GetFocus() { return screen.Focus(); }
void SetFocus(const ScreenFocus& focus) { screen.SetFocus(focus); }

void conio::_setcursortype(int type) { screen.SetCursorVisible(type != kNoCursor); }

void textattr(int attribute) { screen.SetAttribute(static_cast<std::uint8_t>(attribute)); }

void textcolor(int color) {
  // 0x70 keeps the background; 0x8F takes the foreground and bit 7 from the colour. Attribute 0x1F
  // with colour 4 gives 0x10 | 0x04 = 0x14.
  screen.SetAttribute(static_cast<std::uint8_t>((screen.Attribute() & 0x70) | (color & 0x8F)));
}

void textbackground(int color) {
  // Keeps the foreground and bit 7. Only three bits of the colour count: 9 becomes 0x90 & 0x70 =
  // 0x10, the same background as 1.
  screen.SetAttribute(
      static_cast<std::uint8_t>((screen.Attribute() & 0x8F) | ((color << 4) & 0x70)));
}

int cprintf(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so a second formatting pass needs its own copy.
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return length;
  }
  // vsnprintf returns the full length even when it cuts the text: 255 characters still fit with
  // their NUL, 256 need the larger buffer.
  if (static_cast<std::size_t>(length) < sizeof small) {
    WriteBytes(small, static_cast<std::size_t>(length));
  } else {
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    WriteBytes(large.data(), static_cast<std::size_t>(length));
  }
  va_end(again);
  return length;
}

void clrscr() { screen.Clear(); }

void gotoxy(int x, int y) { screen.MoveCursor(x, y); }

// The caller's buffer must hold two bytes per cell: 80 x 25 takes 4000.
int gettext(int left, int top, int right, int bottom, void* destination) {
  if (!ValidRectangle(left, top, right, bottom)) return 0;
  auto* out = static_cast<unsigned char*>(destination);
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      const Cell& cell = screen.At(column, row);
      *out++ = cell.ch;
      *out++ = cell.attr;
    }
  }
  return 1;
}

int puttext(int left, int top, int right, int bottom, const void* source) {
  if (!ValidRectangle(left, top, right, bottom)) return 0;
  const auto* in = static_cast<const unsigned char*>(source);
  TextScreen& target = screen;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      target.At(column, row) = Cell{in[0], in[1]};
      in += 2;
    }
  }
  return 1;
}

int getch() { return backend->ReadKeyCode(screen); }

void repaintscreen() { backend->Repaint(); }

void sound(unsigned frequency) { backend->Tone(frequency); }

void delay(unsigned milliseconds) { backend->Delay(milliseconds, screen); }

void nosound() { backend->NoTone(); }

void PutSideCells(int column, int row, int width, int height, const Cell* cells,
                  const ExactColours* exact) {
  // Cells outside the side area are skipped one by one. The source index comes from r and c, so
  // clipping on the left or top doesn't shift the rest. A null `exact` gives each cell default
  // ExactColours.
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const int at_column = column + c;
      const int at_row = row + r;
      if (at_column < 1 || at_column > kSideColumns || at_row < 1 || at_row > kSideRows) continue;
      screen.PutSide(at_column, at_row, cells[r * width + c],
                     exact ? exact[r * width + c] : ExactColours{});
    }
  }
}

bool ConsoleShowsColours() { return backend->ShowsColours(); }

bool ConsoleShowsExactColours() { return backend->ShowsExactColours(); }

#include "platform/windows/console_backend.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/closing_text.h"
#include "console/cp437.h"
#include "console/mouse.h"
#include "console/pc_colors.h"
#include "console/side_area.h"
#include "console/tone_once.h"
#include "console/viewport.h"
#include "platform/windows/console_keys.h"
#include "platform/windows/console_mouse.h"
#include "platform/windows/control_events.h"
#include "platform/windows/crash_save.h"
#include "platform/windows/own_console.h"
#include "platform/windows/under_wine.h"
#include "platform/windows/vt_screen.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr int kColumns = TextScreen::kColumns;
constexpr int kProgramRows = TextScreen::kMaxRows;
// Sequences are handed to the console in pieces of this many characters.
constexpr std::size_t kVtChunk = 8192;
constexpr wchar_t kPressAnyKey[] = L"\r\nPress any key to close this window";

// A key pressed down, not Shift, Ctrl, Alt or a lock key alone, which
// nobody takes for "any key".
bool IsAnyKey(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  switch (record.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return false;
    default:
      return true;
  }
}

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

struct WindowsConsoleBackend::Session {
  bool open = false;
  bool finished = false;
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE user_output = INVALID_HANDLE_VALUE;  // the buffer the user had
  HANDLE own_output = INVALID_HANDLE_VALUE;   // drawn on in the 50-row mode
  bool own_buffer = false;    // own_output is a buffer of the program's, not the user's
  DWORD own_output_mode = 0;  // its mode before virtual-terminal processing
  ConsoleRenderer renderer = ConsoleRenderer::kCells;
  std::optional<VtScreen> vt;     // while the renderer is kVirtualTerminal
  bool sequences_failed = false;  // a write of them failed: cells from then on
  VirtualTerminalSeam vt_seam;
  std::function<bool()> own_window_seam;
  DWORD user_input_mode = 0;
  DWORD user_output_mode = 0;
  UINT user_input_code_page = 0;
  UINT user_output_code_page = 0;
  CONSOLE_CURSOR_INFO user_cursor{};

  // What the console shows: the canvas (screen through the viewport, plus
  // the notice line), and where in the buffer it lies.
  std::vector<CHAR_INFO> shown;
  std::vector<CHAR_INFO> wanted;
  COORD origin{0, 0};
  int canvas_rows = 0;
  int canvas_columns = 0;
  Viewport view;
  Viewport fitted;             // the view before any scrolling by the wheel
  ScreenFocus scrolled_focus;  // the focus that `scrolled` belongs to
  int scrolled = 0;            // rows the reader scrolled it down by, with the wheel
  bool side_shown = false;     // the side area stood beside the screen at the last present
  DWORD mouse_buttons = 0;     // held, as the last mouse record left them
  bool frame_valid = false;
  bool mouse_reported = false;  // a mouse record has come: the console reports the wheel
  bool cursor_on = true;
  COORD cursor_at{-1, -1};
  bool bell_pending = false;
  std::size_t cells_written = 0;

  ToneOnce tone;
  std::deque<int> keys;

  ConsoleStatus Open();
  void Close();
  void EnterProgramScreen();
  void LeaveProgramScreen();
  void PickRenderer();
  void FallBackToCells();
  bool WriteSequences(const std::string& bytes);
  void Present(const TextScreen& screen);
  void PresentCells(const TextScreen& screen, const CONSOLE_SCREEN_BUFFER_INFO& info,
                    const Viewport& next);
  void ShowCursor(const TextScreen& screen, const Viewport& next);
  void SetCursorShown(bool visible);
  void HideCursor();
  void RingBell();
  void ReadInput(const TextScreen& screen);
  void ClearUserWindow();
  void WriteClosingText(const TextScreen& screen);
  bool ConsoleIsOwn() const;
  void WaitForKeyToClose();
  [[noreturn]] void ThrowClosed(int code) const;
};

ConsoleStatus WindowsConsoleBackend::Session::Open() {
  input = GetStdHandle(STD_INPUT_HANDLE);
  user_output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (input == nullptr || input == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(input, &user_input_mode)) {
    return {false, "needs a console: standard input is not a console window"};
  }
  if (user_output == nullptr || user_output == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(user_output, &user_output_mode) ||
      !GetConsoleScreenBufferInfo(user_output, &info)) {
    return {false, "needs a console: standard output is not a console window"};
  }
  GetConsoleCursorInfo(user_output, &user_cursor);
  user_input_code_page = GetConsoleCP();
  user_output_code_page = GetConsoleOutputCP();
  if (!control_events::Install()) return {false, "cannot watch the console's control events"};
  // Window, size and mouse events, no processed input (Ctrl-C is a key),
  // and no quick-edit selection, which would take the mouse's clicks (the
  // extended flags say so; the user's own mode comes back at every end).
  if (!SetConsoleMode(input, ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS)) {
    control_events::Uninstall();
    return {false, "cannot switch the console to raw key input"};
  }
  // Wine's console takes its terminal out of the line mode only when input
  // is first asked for. A look at the queue, which takes nothing, does that
  // before anything is drawn: keys typed while the first screen is painted
  // are keys, never echoed over it.
  INPUT_RECORD waiting;
  DWORD seen = 0;
  PeekConsoleInputW(input, &waiting, 1, &seen);
  crash_save::SetConsoleRestore({input, user_output, user_input_mode, user_output_mode, user_cursor,
                                 user_input_code_page, user_output_code_page});
  open = true;
  return {};
}

void WindowsConsoleBackend::Session::Close() {
  if (!open) return;
  LeaveProgramScreen();
  SetConsoleMode(input, user_input_mode);
  SetConsoleMode(user_output, user_output_mode);
  SetConsoleCursorInfo(user_output, &user_cursor);
  if (user_input_code_page != 0) SetConsoleCP(user_input_code_page);
  if (user_output_code_page != 0) SetConsoleOutputCP(user_output_code_page);
  control_events::Uninstall();
  crash_save::ConsoleGivenBack();
  open = false;
}

void WindowsConsoleBackend::Session::EnterProgramScreen() {
  if (own_output != INVALID_HANDLE_VALUE) return;
  own_output =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (own_output == INVALID_HANDLE_VALUE) {
    // No buffer to spare: the screen is drawn on the user's own, as it is.
    own_output = user_output;
    own_buffer = false;
    frame_valid = false;
    return;
  }
  own_buffer = true;
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  if (GetConsoleScreenBufferInfoEx(own_output, &info)) {
    for (int n = 0; n < 16; ++n) {
      info.ColorTable[n] = RGB(kVgaPalette[n].r, kVgaPalette[n].g, kVgaPalette[n].b);
    }
    info.wAttributes = TextScreen::kStartAttribute;
    // The window rectangle of this call counts its right and bottom edge
    // exclusively; keep the one the console chose.
    info.srWindow.Right += 1;
    info.srWindow.Bottom += 1;
    SetConsoleScreenBufferInfoEx(own_output, &info);
  }
  // The screen's 80 columns, and the side area's beside them where the
  // user's window has room for both (it is never widened for them), by 50
  // rows where the window can be given that size: the window first shrinks
  // into the buffer, then the buffer and the window take that size.
  CONSOLE_SCREEN_BUFFER_INFO users;
  const int user_columns = GetConsoleScreenBufferInfo(user_output, &users)
                               ? users.srWindow.Right - users.srWindow.Left + 1
                               : kColumns;
  const int wanted_columns =
      user_columns >= kColumns + kSideColumns ? kColumns + kSideColumns : kColumns;
  CONSOLE_SCREEN_BUFFER_INFO now;
  if (GetConsoleScreenBufferInfo(own_output, &now)) {
    SMALL_RECT inside{0, 0,
                      static_cast<SHORT>(std::min<int>(now.srWindow.Right - now.srWindow.Left,
                                                       wanted_columns - 1)),
                      static_cast<SHORT>(
                          std::min<int>(now.srWindow.Bottom - now.srWindow.Top, kProgramRows - 1))};
    SetConsoleWindowInfo(own_output, TRUE, &inside);
  }
  SetConsoleScreenBufferSize(own_output, COORD{static_cast<SHORT>(wanted_columns), kProgramRows});
  // No larger than the console can show. A console window refuses a larger
  // one anyway; Wine's takes it, though its terminal shows only the bottom
  // of it, and reports the terminal's size as the largest.
  const COORD largest = GetLargestConsoleWindowSize(own_output);
  const int window_columns = std::min<int>(largest.X > 0 ? largest.X : kColumns, wanted_columns);
  const int window_rows = largest.Y > 0 ? std::min<int>(largest.Y, kProgramRows) : kProgramRows;
  const SMALL_RECT whole{0, 0, static_cast<SHORT>(window_columns - 1),
                         static_cast<SHORT>(window_rows - 1)};
  SetConsoleWindowInfo(own_output, TRUE, &whole);
  HideCursor();
  SetConsoleActiveScreenBuffer(own_output);
  frame_valid = false;
  PickRenderer();
}

// Virtual-terminal sequences where the program's buffer takes them: there
// the frame has the exact VGA colours whatever the console's colour scheme
// (Windows Terminal shows its own scheme, not the buffer's palette). Else,
// and on the user's buffer, the cell API.
void WindowsConsoleBackend::Session::PickRenderer() {
  renderer = ConsoleRenderer::kCells;
  vt.reset();
  if (!own_buffer || sequences_failed || !GetConsoleMode(own_output, &own_output_mode)) return;
  const bool under_wine = !vt_seam.set_mode && RunsUnderWine();
  const bool vt_mode =
      vt_seam.set_mode
          ? vt_seam.set_mode()
          : !under_wine &&
                SetConsoleMode(own_output, own_output_mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                               DISABLE_NEWLINE_AUTO_RETURN);
  renderer = ChooseRenderer(vt_mode, under_wine);
  if (renderer == ConsoleRenderer::kVirtualTerminal) {
    vt.emplace();
    if (mouse_reported) vt->MouseReported();
  }
}

// A console that refused the sequences once gets cells for the rest of the
// session, painted whole, the cursor hidden until they are.
void WindowsConsoleBackend::Session::FallBackToCells() {
  sequences_failed = true;
  renderer = ConsoleRenderer::kCells;
  vt.reset();
  SetConsoleMode(own_output, own_output_mode);
  HideCursor();
  frame_valid = false;
}

bool WindowsConsoleBackend::Session::WriteSequences(const std::string& bytes) {
  if (vt_seam.write) return vt_seam.write(bytes);
  const std::wstring text = WideFromUtf8(bytes);
  for (std::size_t done = 0; done < text.size();) {
    const auto length = static_cast<DWORD>(std::min(text.size() - done, kVtChunk));
    DWORD written = 0;
    if (!WriteConsoleW(own_output, text.data() + done, length, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

void WindowsConsoleBackend::Session::LeaveProgramScreen() {
  if (own_output == INVALID_HANDLE_VALUE) return;
  if (own_buffer) {
    SetConsoleActiveScreenBuffer(user_output);
    CloseHandle(own_output);
  }
  own_output = INVALID_HANDLE_VALUE;
  own_buffer = false;
  renderer = ConsoleRenderer::kCells;
  vt.reset();
  frame_valid = false;
}

void WindowsConsoleBackend::Session::Present(const TextScreen& screen) {
  if (own_output == INVALID_HANDLE_VALUE || screen.Rows() != kProgramRows) {
    RingBell();
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(own_output, &info)) return;
  const int window_rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const int window_columns = info.srWindow.Right - info.srWindow.Left + 1;
  if (screen.Focus() != scrolled_focus) {  // another window, or the bar: from the top
    scrolled_focus = screen.Focus();
    scrolled = 0;
  }
  fitted = FitScreen(window_rows, window_columns, kProgramRows, screen.Focus(), fitted);
  const Viewport next =
      fitted.scrolls && scrolled > 0
          ? FitScreen(window_rows, window_columns, kProgramRows, screen.Focus(), fitted, scrolled)
          : fitted;
  scrolled = next.top - fitted.top;  // as far as this size lets it
  // Drawn from the window's top left corner: where the window moved over
  // the buffer, what it shows is not what was drawn.
  if (info.srWindow.Left != origin.X || info.srWindow.Top != origin.Y) frame_valid = false;
  origin = COORD{info.srWindow.Left, info.srWindow.Top};
  if (renderer == ConsoleRenderer::kVirtualTerminal) {
    if (!frame_valid) vt->Repaint();
    std::string out;
    vt->Render(screen, next, window_rows, window_columns, out);
    if (!WriteSequences(out)) FallBackToCells();
  }
  if (renderer == ConsoleRenderer::kCells) {
    PresentCells(screen, info, next);
    ShowCursor(screen, next);
  }
  view = next;
  side_shown = SideShown(screen, next, window_rows, window_columns);
  frame_valid = true;
  RingBell();
}

void WindowsConsoleBackend::Session::PresentCells(const TextScreen& screen,
                                                  const CONSOLE_SCREEN_BUFFER_INFO& info,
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

void WindowsConsoleBackend::Session::ShowCursor(const TextScreen& screen, const Viewport& next) {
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
void WindowsConsoleBackend::Session::SetCursorShown(bool visible) {
  const CONSOLE_CURSOR_INFO cursor{user_cursor.dwSize ? user_cursor.dwSize : 25,
                                   visible ? TRUE : FALSE};
  SetConsoleCursorInfo(own_output, &cursor);
  cursor_on = visible;
}

// Hidden, and at no known place: the next frame sets both.
void WindowsConsoleBackend::Session::HideCursor() {
  SetCursorShown(false);
  cursor_at = COORD{-1, -1};
}

void WindowsConsoleBackend::Session::RingBell() {
  if (!bell_pending) return;
  bell_pending = false;
  DWORD written = 0;
  const HANDLE target = own_output != INVALID_HANDLE_VALUE ? own_output : user_output;
  WriteConsoleW(target, L"\a", 1, &written, nullptr);
}

void WindowsConsoleBackend::Session::ReadInput(const TextScreen& screen) {
  INPUT_RECORD records[64];
  DWORD count = 0;
  if (!ReadConsoleInputW(input, records, 64, &count)) ThrowClosed(session_end::kHangUp);
  std::vector<int> codes;
  for (DWORD i = 0; i < count; ++i) {
    if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
      frame_valid = false;
      Present(screen);
    }
    if (records[i].EventType == MOUSE_EVENT) {
      if (!mouse_reported) {
        mouse_reported = true;  // the notice may say that the wheel scrolls
        if (vt) vt->MouseReported();
      }
      // Kept as a report until the program reads it, so that a click is
      // read against the screen it was aimed at.
      if (const auto report =
              MouseReportFromRecord(records[i].Event.MouseEvent, origin, mouse_buttons)) {
        codes.push_back(MouseInput(*report));
      }
      continue;
    }
    AppendPcKeyCodes(records[i], codes);
  }
  keys.insert(keys.end(), codes.begin(), codes.end());
}

void WindowsConsoleBackend::Session::ThrowClosed(int code) const {
  switch (code) {
    case session_end::kInterrupt:
      throw ConsoleClosed(code, "Ctrl-Break");
    case session_end::kTerminate:
      throw ConsoleClosed(code, "the system is logging off or shutting down");
    default:
      throw ConsoleClosed(code, "the console window was closed");
  }
}

// The PC clears the screen before the closing messages. The window of the
// user's buffer is blanked in its own colours and the cursor put at its top
// (what lies above it stays): every console shows that, also one that does
// not draw the user's buffer again when it becomes active, as Wine's.
void WindowsConsoleBackend::Session::ClearUserWindow() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(user_output, &info)) return;
  const COORD top{0, info.srWindow.Top};
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) *
                      static_cast<DWORD>(info.srWindow.Bottom - info.srWindow.Top + 1);
  DWORD written = 0;
  FillConsoleOutputCharacterW(user_output, L' ', cells, top, &written);
  FillConsoleOutputAttribute(user_output, info.wAttributes, cells, top, &written);
  SetConsoleCursorPosition(user_output, top);
}

// As lines on the user's own buffer; the console's cursor ends where the PC
// cursor is.
void WindowsConsoleBackend::Session::WriteClosingText(const TextScreen& screen) {
  const std::wstring text = ClosingTextOf(screen, std::wstring(L"\r\n"), [](unsigned char ch) {
    return static_cast<wchar_t>(kCp437ToUnicode[ch]);
  });
  DWORD written = 0;
  WriteConsoleW(user_output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

bool WindowsConsoleBackend::Session::ConsoleIsOwn() const {
  return own_window_seam ? own_window_seam() : ConsoleIsOwnWindow();
}

// The window goes with the program: the closing text stays until a key.
// Keys typed before the prompt do not count; closing the window, logging
// off and shutting down end the wait, as they end the session.
void WindowsConsoleBackend::Session::WaitForKeyToClose() {
  const int ended_by = control_events::EndingCode();
  if (ended_by == session_end::kHangUp || ended_by == session_end::kTerminate) return;
  ResetEvent(control_events::EndingEvent());  // a Ctrl-Break that ended the session
  DWORD written = 0;
  WriteConsoleW(user_output, kPressAnyKey, static_cast<DWORD>(std::size(kPressAnyKey) - 1),
                &written, nullptr);
  FlushConsoleInputBuffer(input);
  for (;;) {
    const HANDLE waits[2] = {control_events::EndingEvent(), input};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
    INPUT_RECORD records[16];
    DWORD count = 0;
    if (!ReadConsoleInputW(input, records, 16, &count)) return;
    if (std::any_of(records, records + count, IsAnyKey)) return;
  }
}

WindowsConsoleBackend::WindowsConsoleBackend() : session_(std::make_unique<Session>()) {}

WindowsConsoleBackend::~WindowsConsoleBackend() { Close(); }

ConsoleStatus WindowsConsoleBackend::Open() { return session_->Open(); }

void WindowsConsoleBackend::Close() { session_->Close(); }

std::size_t WindowsConsoleBackend::CellsWritten() const { return session_->cells_written; }

ConsoleRenderer WindowsConsoleBackend::Renderer() const { return session_->renderer; }

void WindowsConsoleBackend::SetVirtualTerminalSeam(VirtualTerminalSeam seam) {
  session_->vt_seam = std::move(seam);
}

void WindowsConsoleBackend::SetOwnWindowSeam(std::function<bool()> console_is_own) {
  session_->own_window_seam = std::move(console_is_own);
}

void WindowsConsoleBackend::ModeChanged(const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open || s.finished) return;
  if (screen.Rows() == kProgramRows) {
    s.EnterProgramScreen();
  } else {
    s.LeaveProgramScreen();
  }
}

int WindowsConsoleBackend::ReadKeyCode(const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open) throw ConsoleClosed(session_end::kHangUp, "the console is not open");
  if (const int code = control_events::EndingCode()) s.ThrowClosed(code);
  if (s.keys.empty()) s.Present(screen);
  while (s.keys.empty()) {
    const HANDLE waits[2] = {control_events::EndingEvent(), s.input};
    const DWORD ready = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (ready == WAIT_OBJECT_0) s.ThrowClosed(control_events::EndingCode());
    if (ready != WAIT_OBJECT_0 + 1) s.ThrowClosed(session_end::kHangUp);
    s.ReadInput(screen);
  }
  const int key = s.keys.front();
  s.keys.pop_front();
  if (!IsMouseInput(key)) return key;
  const MouseReport report = MouseReportOf(key);
  // The wheel over a window taller than the console scrolls it, as on
  // Linux: no key, so the window stays open.
  if (const auto rows = WheelScroll(report, s.view)) {
    s.scrolled = std::max(0, s.scrolled + *rows);
    s.Present(screen);
    return ReadKeyCode(screen);
  }
  // The keys the program makes of a click where it landed, as on Linux;
  // nothing for one that means nothing.
  if (const auto event = PointerEventAt(report, s.view, s.side_shown)) {
    const std::vector<int> translated = KeysForPointerEvent(*event);
    s.keys.insert(s.keys.begin(), translated.begin(), translated.end());
  }
  return ReadKeyCode(screen);
}

bool WindowsConsoleBackend::ShowsExactColours() const {
  return Renderer() == ConsoleRenderer::kVirtualTerminal;
}

void WindowsConsoleBackend::Delay(unsigned milliseconds, const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open) return;
  s.Present(screen);
  const ULONGLONG start = GetTickCount64();
  if (s.tone.TakeForDelay()) {
    // The speaker where the system can sound it, else the console's bell.
    if (!::Beep(s.tone.frequency(), milliseconds)) {
      s.bell_pending = true;
      s.RingBell();
    }
  }
  // Beep may return at once (no sound device, or Wine): the wait is the
  // program's all the same. An event that ends the session cuts it short.
  const ULONGLONG spent = GetTickCount64() - start;
  if (spent < milliseconds) {
    WaitForSingleObject(control_events::EndingEvent(), static_cast<DWORD>(milliseconds - spent));
  }
}

void WindowsConsoleBackend::Tone(unsigned frequency) { session_->tone.Start(frequency); }

void WindowsConsoleBackend::NoTone() { session_->tone.Stop(); }

void WindowsConsoleBackend::Bell() { session_->bell_pending = true; }

void WindowsConsoleBackend::Finish(const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open || s.finished) return;
  s.finished = true;
  s.LeaveProgramScreen();
  if (screen.Rows() != kProgramRows) {
    s.ClearUserWindow();
    s.WriteClosingText(screen);
  }
  s.RingBell();
  if (s.ConsoleIsOwn()) s.WaitForKeyToClose();
  SetConsoleMode(s.input, s.user_input_mode);
}

// The console session's life: taking the console over and giving it back,
// and the program's own screen buffer of the 50-row mode, made and let go.
#include <windows.h>

#include <algorithm>

#include "console/pc_colors.h"
#include "console/side_area.h"
#include "platform/windows/console_session.h"
#include "platform/windows/control_events.h"
#include "platform/windows/crash_save.h"

BackendStatus ConsoleSession::Open() {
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

void ConsoleSession::Close() {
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

void ConsoleSession::EnterProgramScreen() {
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

void ConsoleSession::LeaveProgramScreen() {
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

void ConsoleSession::ThrowClosed(int code) const {
  switch (code) {
    case session_end::kInterrupt:
      throw ConsoleClosed(code, "Ctrl-Break");
    case session_end::kTerminate:
      throw ConsoleClosed(code, "the system is logging off or shutting down");
    default:
      throw ConsoleClosed(code, "the console window was closed");
  }
}

// The end of a session: the user's window cleared, the closing text written on
// it, and, in a window of the program's own, the wait for a key to close.
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "console/closing_text.h"
#include "console/cp437.h"
#include "platform/windows/console_keys.h"
#include "platform/windows/console_session.h"
#include "platform/windows/control_events.h"
#include "platform/windows/own_console.h"

namespace {

constexpr wchar_t kPressAnyKey[] = L"\r\nPress any key to close this window";

}  // namespace

// The PC clears the screen before the closing messages. The window of the
// user's buffer is blanked in its own colours and the cursor put at its top
// (what lies above it stays): every console shows that, also one that does
// not draw the user's buffer again when it becomes active, as Wine's.
void ConsoleSession::ClearUserWindow() {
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
void ConsoleSession::WriteClosingText(const TextScreen& screen) {
  const std::wstring text = ClosingTextOf(screen, std::wstring(L"\r\n"), [](unsigned char ch) {
    return static_cast<wchar_t>(kCp437ToUnicode[ch]);
  });
  DWORD written = 0;
  WriteConsoleW(user_output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

bool ConsoleSession::ConsoleIsOwn() const {
  return own_window_seam ? own_window_seam() : ConsoleIsOwnWindow();
}

// The window goes with the program: the closing text stays until a key.
// Keys typed before the prompt do not count; closing the window, logging
// off and shutting down end the wait, as they end the session.
void ConsoleSession::WaitForKeyToClose() {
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

#include "platform/windows/console_backend.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/mouse.h"
#include "console/side_area.h"
#include "console/viewport.h"
#include "platform/vt/canvas.h"
#include "platform/windows/console_session.h"
#include "platform/windows/control_events.h"

void ConsoleSession::Present(const TextScreen& screen) {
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

void ConsoleSession::RingBell() {
  if (!bell_pending) return;
  bell_pending = false;
  DWORD written = 0;
  const HANDLE target = own_output != INVALID_HANDLE_VALUE ? own_output : user_output;
  WriteConsoleW(target, L"\a", 1, &written, nullptr);
}

WindowsConsoleBackend::WindowsConsoleBackend() : session_(std::make_unique<ConsoleSession>()) {}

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
  ConsoleSession& s = *session_;
  if (!s.open || s.finished) return;
  if (screen.Rows() == ConsoleSession::kProgramRows) {
    s.EnterProgramScreen();
  } else {
    s.LeaveProgramScreen();
  }
}

int WindowsConsoleBackend::ReadKeyCode(const TextScreen& screen) {
  ConsoleSession& s = *session_;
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
  ConsoleSession& s = *session_;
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
  ConsoleSession& s = *session_;
  if (!s.open || s.finished) return;
  s.finished = true;
  s.LeaveProgramScreen();
  if (screen.Rows() != ConsoleSession::kProgramRows) {
    s.ClearUserWindow();
    s.WriteClosingText(screen);
  }
  s.RingBell();
  if (s.ConsoleIsOwn()) s.WaitForKeyToClose();
  SetConsoleMode(s.input, s.user_input_mode);
}

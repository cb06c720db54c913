#include "platform/windows/control_events.h"

#include <atomic>

#include "console/backend.h"

namespace control_events {
namespace {

HANDLE ending_event = nullptr;
std::atomic<int> ending_code{0};
bool installed = false;

BOOL WINAPI OnControlEvent(DWORD control_type) { return Handle(control_type, true) ? TRUE : FALSE; }

}  // namespace

bool Handle(DWORD control_type, bool wait_for_exit) {
  int code = 0;
  switch (control_type) {
    case CTRL_C_EVENT:
      return true;  // only sent by another program: Ctrl-C typed here is a key
    case CTRL_BREAK_EVENT:
      code = session_end::kInterrupt;
      break;
    case CTRL_CLOSE_EVENT:
      code = session_end::kHangUp;
      break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      code = session_end::kTerminate;
      break;
    default:
      return false;
  }
  int none = 0;
  ending_code.compare_exchange_strong(none, code);
  if (ending_event != nullptr) SetEvent(ending_event);
  // Returning would let the system end the process before the autosave;
  // the editor's own exit ends this thread instead. The system's time limit
  // still stops a process that hangs.
  if (wait_for_exit && control_type != CTRL_BREAK_EVENT) Sleep(INFINITE);
  return true;
}

bool Install() {
  if (installed) return true;
  if (ending_event == nullptr) ending_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (ending_event == nullptr) return false;
  ResetEvent(ending_event);
  ending_code = 0;
  if (!SetConsoleCtrlHandler(OnControlEvent, TRUE)) return false;
  installed = true;
  return true;
}

void Uninstall() {
  if (!installed) return;
  SetConsoleCtrlHandler(OnControlEvent, FALSE);
  // The handle stays: a handler thread may still be signalling it.
  installed = false;
}

HANDLE EndingEvent() { return ending_event; }

int EndingCode() { return ending_code; }

}  // namespace control_events

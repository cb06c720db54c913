// The console's input records made into the program's key codes and mouse
// reports.
#include <windows.h>

#include <vector>

#include "console/mouse.h"
#include "platform/windows/console_keys.h"
#include "platform/windows/console_mouse.h"
#include "platform/windows/console_session.h"

void ConsoleSession::ReadInput(const TextScreen& screen) {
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

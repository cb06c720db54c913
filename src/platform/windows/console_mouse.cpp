#include "platform/windows/console_mouse.h"

namespace {

// xterm's button numbers and flags.
constexpr int kLeft = 0, kMiddle = 1, kRight = 2;
constexpr int kShift = 4, kAlt = 8, kCtrl = 16, kWheel = 64;

constexpr DWORD kButtons =
    FROM_LEFT_1ST_BUTTON_PRESSED | RIGHTMOST_BUTTON_PRESSED | FROM_LEFT_2ND_BUTTON_PRESSED;

int Modifiers(DWORD state) {
  return ((state & SHIFT_PRESSED) ? kShift : 0) |
         ((state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) ? kAlt : 0) |
         ((state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) ? kCtrl : 0);
}

// The first of `buttons`, left before right before middle.
int ButtonOf(DWORD buttons) {
  if (buttons & FROM_LEFT_1ST_BUTTON_PRESSED) return kLeft;
  if (buttons & RIGHTMOST_BUTTON_PRESSED) return kRight;
  return kMiddle;
}

}  // namespace

std::optional<MouseReport> MouseReportFromRecord(const MOUSE_EVENT_RECORD& record,
                                                 COORD window_origin, DWORD& held) {
  MouseReport report;
  report.column = record.dwMousePosition.X - window_origin.X + 1;
  report.row = record.dwMousePosition.Y - window_origin.Y + 1;
  const int modifiers = Modifiers(record.dwControlKeyState);
  if (record.dwEventFlags & (MOUSE_WHEELED | MOUSE_HWHEELED)) {
    // The turn is the high word of the button state: away from the user
    // (or to the right) is positive.
    const auto delta = static_cast<SHORT>(HIWORD(record.dwButtonState));
    if (delta == 0) return std::nullopt;
    const int sideways = (record.dwEventFlags & MOUSE_HWHEELED) ? 2 : 0;
    report.button_bits = kWheel | sideways | (delta > 0 ? 0 : 1) | modifiers;
    return report;
  }
  const DWORD buttons = record.dwButtonState & kButtons;
  const DWORD pressed = buttons & ~held;
  const DWORD released = held & ~buttons;
  held = buttons;
  if (record.dwEventFlags & MOUSE_MOVED) return std::nullopt;  // moves and drags
  // The second press of a double click has a record of its own, flagged.
  if (pressed != 0 || ((record.dwEventFlags & DOUBLE_CLICK) && buttons != 0)) {
    report.button_bits = ButtonOf(pressed != 0 ? pressed : buttons) | modifiers;
    return report;
  }
  if (released != 0) {
    report.button_bits = ButtonOf(released) | modifiers;
    report.release = true;
    return report;
  }
  return std::nullopt;
}

// The mouse, as a way of pressing keys. A terminal reports a button or the
// wheel at a place; the console turns the report into a pointer event at a
// place of its own (the screen, or the side area beside it), and the
// program, which alone knows what a click there means, turns the event into
// the PC keys a user would have pressed. So the program's key rules stay the
// only rules, and a click never does what no key could.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "console/viewport.h"

// A mouse report as a terminal sends it: xterm's button byte (low two bits
// the button, 3 a release in the old form; +4 Shift, +8 Alt, +16 Ctrl, +32
// motion, +64 the wheel), the 1-based terminal position, and whether the
// button went up.
struct MouseReport {
  int button_bits = 0;
  int column = 1;
  int row = 1;
  bool release = false;
  bool operator==(const MouseReport&) const = default;
};

// Key decoders hand reports on among the key codes, as codes with this bit
// set; positions beyond 1023 come out as 1023, outside every screen.
inline constexpr int kMouseInputFlag = 1 << 29;
constexpr bool IsMouseInput(int code) { return (code & kMouseInputFlag) != 0; }
constexpr int MouseInput(const MouseReport& report) {
  const int column = std::clamp(report.column, 0, 1023);
  const int row = std::clamp(report.row, 0, 1023);
  return kMouseInputFlag | (report.release ? 1 << 28 : 0) | ((report.button_bits & 0xFF) << 20) |
         (column << 10) | row;
}
constexpr MouseReport MouseReportOf(int code) {
  return {(code >> 20) & 0xFF, (code >> 10) & 0x3FF, code & 0x3FF, (code & (1 << 28)) != 0};
}

// What a report asks for. Everything but a press of the left button and a
// turn of the wheel is kNone: the right and middle buttons, releases, drags.
enum class MouseAction { kNone, kClick, kWheelUp, kWheelDown };
MouseAction ActionOf(const MouseReport& report);

// A mouse action at a place of the console, 1-based: columns 1-80 are the
// screen, columns 81 to 80 + kSideColumns the side area; rows 1-50.
struct PointerEvent {
  MouseAction action = MouseAction::kNone;
  int column = 0;
  int row = 0;
  bool operator==(const PointerEvent&) const = default;
};

// Where a report lands on a terminal that shows the screen as `view` (and
// the side area beside it when `side_shown`), the kept row's line included;
// nothing when it lands on no part of the console (the size notice, the
// blank rest of the terminal).
std::optional<PointerEvent> PointerEventAt(const MouseReport& report, const Viewport& view,
                                           bool side_shown);

// A turn of the wheel over a view that scrolls (console/viewport.h) moves
// the view, three rows a notch as terminals scroll, and is no key for the
// program: the rows it scrolls by, down positive. Nothing for every other
// report and view: those are the program's to read as keys.
std::optional<int> WheelScroll(const MouseReport& report, const Viewport& view);

// The program's rule for what a pointer event means, as PC key codes; none
// until the program sets one.
using PointerTranslator = std::vector<int> (*)(const PointerEvent&);
void SetPointerTranslator(PointerTranslator translator);
std::vector<int> KeysForPointerEvent(const PointerEvent& event);

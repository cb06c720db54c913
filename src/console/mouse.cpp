/*
 * Turns terminal mouse reports into console positions and then into key codes. ActionOf sorts out
 * the button bits for both PointerEventAt and WheelScroll. KeysForPointerEvent passes a placed
 * event to the one translator set for the whole process.
 */
#include "console/mouse.h"

#include "console/side_area.h"

namespace {

PointerTranslator pointer_translator = nullptr;

constexpr int kMotion = 32;
constexpr int kWheel = 64;

}  // namespace

MouseAction ActionOf(const MouseReport& report) {
  // Motion is ruled out first, so dragging with the left button, 32, is no click.
  if (report.release || (report.button_bits & kMotion) != 0) return MouseAction::kNone;
  const int button = report.button_bits & 3;
  // Ctrl with wheel down, 81, leaves 64 here and button 1.
  switch (report.button_bits & ~(3 | 4 | 8 | 16)) {  // modifiers do not change what is pressed
    case 0:
      return button == 0 ? MouseAction::kClick : MouseAction::kNone;
    case kWheel:
      if (button == 0) return MouseAction::kWheelUp;
      if (button == 1) return MouseAction::kWheelDown;
      return MouseAction::kNone;  // sideways
    default:
      return MouseAction::kNone;  // extra buttons
  }
}

std::optional<PointerEvent> PointerEventAt(const MouseReport& report, const Viewport& view,
                                           bool side_shown) {
  // The line just below the view stands for kept_row, wherever the view is scrolled; 0 means no
  // kept row.
  const bool kept_line = view.kept_row > 0 && report.row == view.rows + 1;
  if (report.column < 1 || (!kept_line && (report.row < 1 || report.row > view.rows))) {
    return std::nullopt;
  }
  // With top 10, terminal row 5 is screen row 15.
  const int row = kept_line ? view.kept_row : report.row + view.top;
  if (report.column <= view.columns) {
    return PointerEvent{ActionOf(report), report.column + view.left, row};
  }
  // The side area stands right of the whole screen, which is then in view.
  if (side_shown && report.column <= TextScreen::kColumns + kSideColumns) {
    return PointerEvent{ActionOf(report), report.column, row};
  }
  return std::nullopt;
}

std::optional<int> WheelScroll(const MouseReport& report, const Viewport& view) {
  constexpr int kRowsANotch = 3;
  if (!view.scrolls) return std::nullopt;
  switch (ActionOf(report)) {
    case MouseAction::kWheelUp:
      return -kRowsANotch;
    case MouseAction::kWheelDown:
      return kRowsANotch;
    default:
      return std::nullopt;
  }
}

void SetPointerTranslator(PointerTranslator translator) { pointer_translator = translator; }

std::vector<int> KeysForPointerEvent(const PointerEvent& event) {
  // A right click on the screen still yields an event, with kNone; it is dropped here, before the
  // translator.
  if (pointer_translator == nullptr || event.action == MouseAction::kNone) return {};
  return pointer_translator(event);
}

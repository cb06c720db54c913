// The console's mouse records as keys: each record, or pair of records, as
// the report the shared mouse rules take and the PC keys they make of it,
// with the bar on the first row's background cell (column 73, row 8). The
// same keys as a terminal's reports give on Linux.
#include "platform/windows/console_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc_keys.h"
#include "interaction/mouse_keys.h"

namespace {

using Keys = std::vector<int>;

// Joins two key lists so that a case can write `enter + enter`. `a` is a copy, which leaves the
// operands unchanged and keeps the insert valid when both are the same list.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Positions are zero-based buffer cells. `buttons` is the set held after the event, not the one
// that changed, so a release is a record with 0.
MOUSE_EVENT_RECORD Record(SHORT x, SHORT y, DWORD buttons, DWORD flags = 0, DWORD keys = 0) {
  MOUSE_EVENT_RECORD record{};
  record.dwMousePosition = {x, y};
  record.dwButtonState = buttons;
  record.dwEventFlags = flags;
  record.dwControlKeyState = keys;
  return record;
}

constexpr DWORD kLeft = FROM_LEFT_1ST_BUTTON_PRESSED;
constexpr DWORD kRight = RIGHTMOST_BUTTON_PRESSED;
constexpr DWORD kMiddle = FROM_LEFT_2ND_BUTTON_PRESSED;
// The turn is a signed number in the high word of the button state. Going through WORD keeps the
// sign bits out of the rest: -120 becomes 0xFF88 and then 0xFF880000.
constexpr DWORD WheelTurn(SHORT delta) {
  return static_cast<DWORD>(static_cast<WORD>(delta)) << 16;
}

// The keys of `records` in turn, on a window whose corner is buffer cell
// `origin`, the screen shown whole from its top.
Keys KeysOf(const std::vector<MOUSE_EVENT_RECORD>& records, COORD origin = {0, 0}) {
  Viewport view;
  view.rows = 50;
  view.columns = 80;
  // The bar stays here for all the records, whatever keys come out. A click on the row below gives
  // Down, and a later click on row 8 still gives Enter.
  const PointerState bar_on_first_row{0, 1, false, false};
  // Carries the buttons from one record to the next, as a press or release shows only against the
  // state before it. Starting at 0 keeps the cases independent.
  DWORD held = 0;
  Keys keys;
  for (const MOUSE_EVENT_RECORD& record : records) {
    const auto report = MouseReportFromRecord(record, origin, held);
    // A record without a report adds no keys, and neither does a report that makes no pointer
    // event.
    if (!report) continue;
    if (const auto event = PointerEventAt(*report, view, false)) {
      const Keys more = KeysForPointer(*event, bar_on_first_row, LiveSample{});
      keys.insert(keys.end(), more.begin(), more.end());
    }
  }
  return keys;
}

TEST(ConsoleMouse, RecordsBecomeTheKeysOfTheClickOrTurn) {
  const Keys up{kExtendedKey, kScanUp}, down{kExtendedKey, kScanDown};
  const Keys left{kExtendedKey, kScanLeft}, enter{kKeyEnter}, none{};
  struct Case {
    const char* what;
    std::vector<MOUSE_EVENT_RECORD> records;
    COORD origin;
    Keys keys;
  };
  // Cell (72, 7) is column 73 of row 8, where the bar is. With the window's corner at (0, 100),
  // buffer row 108 is window row 8 counted from 0, so that click gives Down just as (72, 8) does
  // unscrolled.
  const Case cases[] = {
      // Buffer cell (72, 8) is column 73 of row 9 on the window.
      {"left press and release on the cell below",
       {Record(72, 8, kLeft), Record(72, 8, 0)},
       {0, 0},
       down},
      {"on the selected cell: Enter", {Record(72, 7, kLeft), Record(72, 7, 0)}, {0, 0}, enter},
      {"a double click on it: Enter twice",
       {Record(72, 7, kLeft), Record(72, 7, 0), Record(72, 7, kLeft, DOUBLE_CLICK),
        Record(72, 7, 0)},
       {0, 0},
       enter + enter},
      {"on the foreground cell beside it", {Record(58, 7, kLeft)}, {0, 0}, left},
      {"with Shift, Ctrl or Alt held, the same",
       {Record(72, 8, kLeft, 0, SHIFT_PRESSED), Record(72, 8, 0, 0, SHIFT_PRESSED),
        Record(72, 7, kLeft, 0, LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED)},
       {0, 0},
       down + enter},
      {"on a window scrolled down the buffer", {Record(72, 108, kLeft)}, {0, 100}, down},
      {"the wheel away and towards",
       {Record(10, 10, WheelTurn(120), MOUSE_WHEELED),
        Record(10, 10, WheelTurn(-120), MOUSE_WHEELED)},
       {0, 0},
       up + down},
      {"the right and middle buttons",
       {Record(72, 8, kRight), Record(72, 8, 0), Record(72, 8, kMiddle), Record(72, 8, 0)},
       {0, 0},
       none},
      {"a drag: the press alone counts",
       {Record(72, 8, kLeft), Record(72, 9, kLeft, MOUSE_MOVED), Record(72, 10, 0)},
       {0, 0},
       down},
      {"a move, and the wheel sideways",
       {Record(72, 8, 0, MOUSE_MOVED), Record(72, 8, WheelTurn(120), MOUSE_HWHEELED)},
       {0, 0},
       none},
      {"a second button while the left is held",
       {Record(72, 8, kLeft), Record(72, 8, kLeft | kRight), Record(72, 8, kLeft),
        Record(72, 8, 0)},
       {0, 0},
       down},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysOf(c.records, c.origin), c.keys) << c.what;
  }
}

TEST(ConsoleMouse, ReportsAreTheTerminalsOwn) {
  DWORD held = 0;
  // The three calls share `held` and must run in this order: the release is known only from the
  // left button this press leaves there.
  const auto press = MouseReportFromRecord(Record(4, 2, kLeft), {0, 0}, held);
  ASSERT_TRUE(press);
  // Cell (4, 2) is reported counted from 1, as 5 and 3. The last field is true only for the
  // release.
  EXPECT_EQ(*press, (MouseReport{0, 5, 3, false}));
  EXPECT_EQ(held, kLeft);
  const auto release = MouseReportFromRecord(Record(4, 2, 0), {0, 0}, held);
  ASSERT_TRUE(release);
  EXPECT_EQ(*release, (MouseReport{0, 5, 3, true}));
  EXPECT_EQ(held, 0u);
  // A turn of -240 is two notches of 120 but still makes one report, with 65 for the direction
  // towards the user.
  const auto wheel =
      MouseReportFromRecord(Record(0, 0, WheelTurn(-240), MOUSE_WHEELED), {0, 0}, held);
  ASSERT_TRUE(wheel);
  EXPECT_EQ(*wheel, (MouseReport{65, 1, 1, false}));
}

}  // namespace

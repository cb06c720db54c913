// Console input records -> PC key codes: a table of records as the console
// gives them, and the codes the PC gives for the same keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/windows/console_keys.h"

namespace {

INPUT_RECORD Key(WORD vk, WORD scan, wchar_t c, DWORD state = 0, bool down = true,
                 WORD repeat = 1) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = repeat;
  record.Event.KeyEvent.wVirtualKeyCode = vk;
  record.Event.KeyEvent.wVirtualScanCode = scan;
  record.Event.KeyEvent.uChar.UnicodeChar = c;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

struct KeyCase {
  const char* name;
  INPUT_RECORD record;
  std::vector<int> codes;
};

constexpr DWORD kShift = SHIFT_PRESSED, kCtrl = LEFT_CTRL_PRESSED, kAlt = LEFT_ALT_PRESSED;

TEST(ConsoleKeys, RecordsGiveThePcCodes) {
  const KeyCase cases[] = {
      {"Up", Key(VK_UP, 0x48, 0, ENHANCED_KEY), {0, 0x48}},
      {"Down", Key(VK_DOWN, 0x50, 0, ENHANCED_KEY), {0, 0x50}},
      {"Left", Key(VK_LEFT, 0x4B, 0, ENHANCED_KEY), {0, 0x4B}},
      {"Right", Key(VK_RIGHT, 0x4D, 0, ENHANCED_KEY), {0, 0x4D}},
      {"keypad Down without Num Lock", Key(VK_DOWN, 0x50, 0), {0, 0x50}},
      {"Shift-Up", Key(VK_UP, 0x48, 0, kShift), {0, 0x48}},
      {"Ctrl-Up", Key(VK_UP, 0x48, 0, kCtrl), {0, 0x8D}},
      {"Alt-Down", Key(VK_DOWN, 0x50, 0, kAlt), {0, 0xA0}},
      {"Ctrl-Left", Key(VK_LEFT, 0x4B, 0, RIGHT_CTRL_PRESSED), {0, 0x73}},
      {"Ctrl-Right", Key(VK_RIGHT, 0x4D, 0, kCtrl), {0, 0x74}},
      {"F1", Key(VK_F1, 0x3B, 0), {0, 0x3B}},
      {"Shift-F1", Key(VK_F1, 0x3B, 0, kShift), {0, 0x54}},
      {"Ctrl-F1", Key(VK_F1, 0x3B, 0, kCtrl), {0, 0x5E}},
      {"Alt-F1", Key(VK_F1, 0x3B, 0, kAlt), {0, 0x68}},
      {"F10", Key(VK_F10, 0x44, 0), {0, 0x44}},
      {"F12", Key(VK_F12, 0x58, 0), {0, 0x86}},
      {"Shift-F12", Key(VK_F12, 0x58, 0, kShift), {0, 0x88}},
      {"Home", Key(VK_HOME, 0x47, 0), {0, 0x47}},
      {"Ctrl-PgDn", Key(VK_NEXT, 0x51, 0, kCtrl), {0, 0x76}},
      {"Del", Key(VK_DELETE, 0x53, 0, ENHANCED_KEY), {0, 0x53}},
      {"a", Key('A', 0x1E, L'a'), {'a'}},
      {"Shift-A", Key('A', 0x1E, L'A', kShift), {'A'}},
      {"h", Key('H', 0x23, L'h'), {'h'}},
      {"Enter", Key(VK_RETURN, 0x1C, L'\r'), {0x0D}},
      {"Ctrl-Enter", Key(VK_RETURN, 0x1C, L'\n', kCtrl), {0x0A}},
      {"Esc", Key(VK_ESCAPE, 0x01, 0x1B), {0x1B}},
      {"Esc without its character (Wine)", Key(VK_ESCAPE, 0x01, 0), {0x1B}},
      {"Backspace", Key(VK_BACK, 0x0E, 0x08), {0x08}},
      {"Tab", Key(VK_TAB, 0x0F, L'\t'), {0x09}},
      {"Shift-Tab", Key(VK_TAB, 0x0F, L'\t', kShift), {0, 0x0F}},
      {"Ctrl-C is a key", Key('C', 0x2E, 0x03, kCtrl), {0x03}},
      {"Ctrl-A", Key('A', 0x1E, 0x01, kCtrl), {0x01}},
      {"Ctrl-@", Key('2', 0x03, 0, kCtrl | kShift), {0, 0x03}},
      {"Alt-x", Key('X', 0x2D, L'x', kAlt), {0, 0x2D}},
      {"Alt-1", Key('1', 0x02, L'1', kAlt), {0, 0x78}},
      {"Alt-=", Key(VK_OEM_PLUS, 0x0D, L'=', kAlt), {0, 0x83}},
      {"AltGr-q types @", Key('Q', 0x10, L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), {'@'}},
      {"e acute in CP437", Key(0, 0, L'\u00e9'), {0x82}},
      {"a character CP437 lacks", Key(0, 0, L'\u20ac'), {0, 0xFF}},
      {"repeated Down", Key(VK_DOWN, 0x50, 0, 0, true, 3), {0, 0x50, 0, 0x50, 0, 0x50}},
      {"Alt + keypad digits, on Alt's release", Key(VK_MENU, 0x38, L'\u00e4', 0, false), {0x84}},
  };
  for (const KeyCase& c : cases) {
    std::vector<int> codes;
    AppendPcKeyCodes(c.record, codes);
    EXPECT_EQ(codes, c.codes) << c.name;
  }
}

TEST(ConsoleKeys, ReleasesModifiersMouseFocusAndSizeAreNoKeys) {
  std::vector<INPUT_RECORD> none = {
      Key(VK_DOWN, 0x50, 0, 0, false), Key('A', 0x1E, L'a', 0, false),
      Key(VK_SHIFT, 0x2A, 0, kShift),  Key(VK_CONTROL, 0x1D, 0, kCtrl),
      Key(VK_MENU, 0x38, 0, kAlt),     Key(VK_CAPITAL, 0x3A, 0),
      Key(VK_LWIN, 0x5B, 0),           Key(VK_VOLUME_UP, 0, 0),
  };
  INPUT_RECORD mouse{};
  mouse.EventType = MOUSE_EVENT;
  mouse.Event.MouseEvent.dwButtonState = FROM_LEFT_1ST_BUTTON_PRESSED;
  INPUT_RECORD focus{};
  focus.EventType = FOCUS_EVENT;
  INPUT_RECORD size{};
  size.EventType = WINDOW_BUFFER_SIZE_EVENT;
  INPUT_RECORD menu{};
  menu.EventType = MENU_EVENT;
  none.insert(none.end(), {mouse, focus, size, menu});
  for (const INPUT_RECORD& record : none) {
    std::vector<int> codes;
    AppendPcKeyCodes(record, codes);
    EXPECT_TRUE(codes.empty()) << "event " << record.EventType << ", virtual key "
                               << record.Event.KeyEvent.wVirtualKeyCode;
  }
}

}  // namespace

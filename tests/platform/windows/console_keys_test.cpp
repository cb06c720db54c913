// Console input records -> PC key codes: a table of records as the console
// gives them, and the codes the PC gives for the same keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/windows/console_keys.h"

namespace {

// Builds the key event that the tables below hand to the code under test. The record starts
// zeroed, and the defaults describe one press without modifiers, so a case spells out only what
// matters to it. The virtual key, scan code and character are set independently and nothing checks
// that they agree; a caller can therefore make a key with no character, or a character with no
// key.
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

// The codes are the whole output expected, in order. A character key gives one number, as 'a'
// gives {'a'}; an extended key gives two, a 0 and then its scan code, as Up gives {0, 0x48}.
struct KeyCase {
  const char* name;
  INPUT_RECORD record;
  std::vector<int> codes;
};

// Only the left Ctrl and Alt bits are named here; cases that need the right-hand keys write out
// RIGHT_CTRL_PRESSED or RIGHT_ALT_PRESSED.
constexpr DWORD kShift = SHIFT_PRESSED, kCtrl = LEFT_CTRL_PRESSED, kAlt = LEFT_ALT_PRESSED;

TEST(ConsoleKeys, RecordsGiveThePcCodes) {
  // Several rows guard against an obvious shortcut. AltGr arrives as right Alt plus left Ctrl and
  // must still type its character, not give an Alt code. Esc must give 0x1B even when its
  // character is 0. A repeat count of 3 gives the pair three times, six numbers in all. A release
  // normally gives nothing, but the release of Alt that carries a character gives that character
  // in CP437, here 0xE4 as 0x84. A character CP437 lacks becomes {0, 0xFF}.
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
    // Each record gets a vector of its own, so the comparison covers exactly what that record
    // gave, with nothing left from the case before.
    std::vector<int> codes;
    AppendPcKeyCodes(c.record, codes);
    EXPECT_EQ(codes, c.codes) << c.name;
  }
}

// Every extended key the console names by its virtual key, alone and with
// each modifier (left and right), against the PC BIOS's own scan codes,
// written out here rather than taken from the program's table: two rows
// swapped there (PgUp and PgDn, say) must show.
TEST(ConsoleKeys, EveryExtendedKeyWithEveryModifierGivesThePcScanCode) {
  // The virtual key and scan code are the input; the last four numbers are the second code
  // expected after the 0. The input scan code equals the plain result except for F11 (0x57 gives
  // 0x85) and F12 (0x58 gives 0x86), so passing it straight through would fail on those two rows.
  // Shift changes the function keys but not the cursor and editing keys.
  struct Row {
    const char* name;
    WORD vk, scan;
    int plain, shift, ctrl, alt;
  };
  const Row rows[] = {
      {"Up", VK_UP, 0x48, 0x48, 0x48, 0x8D, 0x98},
      {"Down", VK_DOWN, 0x50, 0x50, 0x50, 0x91, 0xA0},
      {"Left", VK_LEFT, 0x4B, 0x4B, 0x4B, 0x73, 0x9B},
      {"Right", VK_RIGHT, 0x4D, 0x4D, 0x4D, 0x74, 0x9D},
      {"Home", VK_HOME, 0x47, 0x47, 0x47, 0x77, 0x97},
      {"End", VK_END, 0x4F, 0x4F, 0x4F, 0x75, 0x9F},
      {"PgUp", VK_PRIOR, 0x49, 0x49, 0x49, 0x84, 0x99},
      {"PgDn", VK_NEXT, 0x51, 0x51, 0x51, 0x76, 0xA1},
      {"Ins", VK_INSERT, 0x52, 0x52, 0x52, 0x92, 0xA2},
      {"Del", VK_DELETE, 0x53, 0x53, 0x53, 0x93, 0xA3},
      {"F1", VK_F1, 0x3B, 0x3B, 0x54, 0x5E, 0x68},
      {"F2", VK_F2, 0x3C, 0x3C, 0x55, 0x5F, 0x69},
      {"F3", VK_F3, 0x3D, 0x3D, 0x56, 0x60, 0x6A},
      {"F4", VK_F4, 0x3E, 0x3E, 0x57, 0x61, 0x6B},
      {"F5", VK_F5, 0x3F, 0x3F, 0x58, 0x62, 0x6C},
      {"F6", VK_F6, 0x40, 0x40, 0x59, 0x63, 0x6D},
      {"F7", VK_F7, 0x41, 0x41, 0x5A, 0x64, 0x6E},
      {"F8", VK_F8, 0x42, 0x42, 0x5B, 0x65, 0x6F},
      {"F9", VK_F9, 0x43, 0x43, 0x5C, 0x66, 0x70},
      {"F10", VK_F10, 0x44, 0x44, 0x5D, 0x67, 0x71},
      {"F11", VK_F11, 0x57, 0x85, 0x87, 0x89, 0x8B},
      {"F12", VK_F12, 0x58, 0x86, 0x88, 0x8A, 0x8C},
  };
  struct Held {
    const char* name;
    DWORD state;
    // A pointer to the column of Row that holds the expected code. Left and right Ctrl point to
    // the same column, as do left and right Alt, so both sides must give equal results.
    int Row::*scan;
  };
  const Held held[] = {
      {"", 0, &Row::plain},
      {"Shift-", SHIFT_PRESSED, &Row::shift},
      {"Ctrl-", LEFT_CTRL_PRESSED, &Row::ctrl},
      {"right Ctrl-", RIGHT_CTRL_PRESSED, &Row::ctrl},
      {"Alt-", LEFT_ALT_PRESSED, &Row::alt},
      {"right Alt-", RIGHT_ALT_PRESSED, &Row::alt},
  };
  // 22 keys, 6 modifier states and both settings of ENHANCED_KEY make 264 checks.
  for (const Row& row : rows) {
    for (const Held& h : held) {
      // The grey keys come with ENHANCED_KEY, the keypad's without Num Lock
      // without it: the same key to the program.
      for (const DWORD enhanced : {DWORD{0}, DWORD{ENHANCED_KEY}}) {
        std::vector<int> codes;
        // The character is 0 throughout, so the result can come only from the key and the modifier
        // state. F1 with either Ctrl, for instance, must give {0, 0x5E}.
        AppendPcKeyCodes(Key(row.vk, row.scan, 0, h.state | enhanced), codes);
        // The parentheses around the vector are needed: without them the macro would take the
        // comma inside the braces as separating its own arguments.
        EXPECT_EQ(codes, (std::vector<int>{0, row.*h.scan}))
            << h.name << row.name << (enhanced ? " (enhanced)" : "");
      }
    }
  }
}

// The keys outside that table that still give a scan code: Tab with a
// modifier and the keypad's 5 without Num Lock.
TEST(ConsoleKeys, TabWithAModifierAndTheKeypadCentreGiveScanCodes) {
  // Shift-Tab still carries the tab character, yet must give a scan code; Tab alone gives 0x09 in
  // the first table. The keypad's 5 arrives as VK_CLEAR.
  const KeyCase cases[] = {
      {"Shift-Tab", Key(VK_TAB, 0x0F, L'\t', kShift), {0, 0x0F}},
      {"Ctrl-Tab", Key(VK_TAB, 0x0F, 0, kCtrl), {0, 0x94}},
      {"Alt-Tab", Key(VK_TAB, 0x0F, 0, kAlt), {0, 0xA5}},
      {"keypad 5 without Num Lock", Key(VK_CLEAR, 0x4C, 0), {0, 0x4C}},
  };
  for (const KeyCase& c : cases) {
    std::vector<int> codes;
    AppendPcKeyCodes(c.record, codes);
    EXPECT_EQ(codes, c.codes) << c.name;
  }
}

TEST(ConsoleKeys, ReleasesModifiersMouseFocusAndSizeAreNoKeys) {
  // The first two are releases of keys that give codes when pressed. The rest are presses that
  // carry no character; Alt going down gives nothing, unlike its release with a character in the
  // first table.
  std::vector<INPUT_RECORD> none = {
      Key(VK_DOWN, 0x50, 0, 0, false), Key('A', 0x1E, L'a', 0, false),
      Key(VK_SHIFT, 0x2A, 0, kShift),  Key(VK_CONTROL, 0x1D, 0, kCtrl),
      Key(VK_MENU, 0x38, 0, kAlt),     Key(VK_CAPITAL, 0x3A, 0),
      Key(VK_LWIN, 0x5B, 0),           Key(VK_VOLUME_UP, 0, 0),
  };
  INPUT_RECORD mouse{};
  mouse.EventType = MOUSE_EVENT;
  // A pressed button, so that the mouse record is not ignored merely for being blank.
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

TEST(ConsoleKeys, AnyKeyIsAKeyDownThatIsNoModifierAlone) {
  // The expected answer is a plain yes or no, since IsAnyKey gives no codes.
  struct AnyKeyCase {
    const char* name;
    INPUT_RECORD record;
    bool any_key;
  };
  INPUT_RECORD mouse{};
  mouse.EventType = MOUSE_EVENT;
  // "a" and "a released" differ only in the key-down flag. The lock keys and both Windows keys
  // count as modifiers here. The four true rows matter as much as the ten false ones: a function
  // that refused everything would pass without them.
  const AnyKeyCase cases[] = {
      {"a", Key('A', 0x1E, L'a'), true},
      {"Esc", Key(VK_ESCAPE, 0x01, 0x1B), true},
      {"F1", Key(VK_F1, 0x3B, 0), true},
      {"Enter", Key(VK_RETURN, 0x1C, L'\r'), true},
      {"a released", Key('A', 0x1E, L'a', 0, false), false},
      {"Shift", Key(VK_SHIFT, 0x2A, 0, kShift), false},
      {"Ctrl", Key(VK_CONTROL, 0x1D, 0, kCtrl), false},
      {"Alt", Key(VK_MENU, 0x38, 0, kAlt), false},
      {"Windows key", Key(VK_LWIN, 0x5B, 0, ENHANCED_KEY), false},
      {"right Windows key", Key(VK_RWIN, 0x5C, 0, ENHANCED_KEY), false},
      {"Caps Lock", Key(VK_CAPITAL, 0x3A, 0), false},
      {"Num Lock", Key(VK_NUMLOCK, 0x45, 0), false},
      {"Scroll Lock", Key(VK_SCROLL, 0x46, 0), false},
      {"a mouse event", mouse, false},
  };
  for (const AnyKeyCase& c : cases) EXPECT_EQ(IsAnyKey(c.record), c.any_key) << c.name;
}

}  // namespace

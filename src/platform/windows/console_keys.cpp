#include "platform/windows/console_keys.h"

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace {

enum Modifier { kPlain, kShift, kCtrl, kAlt };

Modifier ModifierOf(DWORD state) {
  if (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) return kAlt;
  if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) return kCtrl;
  if (state & SHIFT_PRESSED) return kShift;
  return kPlain;
}

int Pick(const PcKeyScans& scans, Modifier modifier) {
  switch (modifier) {
    case kShift:
      return scans.shift;
    case kCtrl:
      return scans.ctrl;
    case kAlt:
      return scans.alt;
    default:
      return scans.plain;
  }
}

// The extended keys by virtual key; the keypad's keys without Num Lock come
// as the same virtual keys, as on the PC.
const PcKeyScans* ExtendedKey(WORD vk) {
  switch (vk) {
    case VK_UP:
      return &kPcUp;
    case VK_DOWN:
      return &kPcDown;
    case VK_LEFT:
      return &kPcLeft;
    case VK_RIGHT:
      return &kPcRight;
    case VK_HOME:
      return &kPcHome;
    case VK_END:
      return &kPcEnd;
    case VK_PRIOR:
      return &kPcPgUp;
    case VK_NEXT:
      return &kPcPgDn;
    case VK_INSERT:
      return &kPcIns;
    case VK_DELETE:
      return &kPcDel;
    default:
      if (vk >= VK_F1 && vk <= VK_F12) return &kPcF[vk - VK_F1];
      return nullptr;
  }
}

// Keys that are no key to the program by themselves.
bool IsModifierOrSystemKey(WORD vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_PAUSE:
    case VK_SNAPSHOT:
      return true;
    default:
      // Browser, media and launch keys, and F13-F24: no PC had them.
      return (vk >= VK_F13 && vk <= VK_F24) || (vk >= VK_BROWSER_BACK && vk <= VK_LAUNCH_APP2);
  }
}

// Alt with a typing key: the PC gives 0 and the key's scan code, with its
// own numbers for the digit row.
int AltScan(WORD scan) {
  if (scan >= 0x02 && scan <= 0x0D) return 0x76 + scan;  // Alt-1 .. Alt-= are 0x78 .. 0x83
  if ((scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
      (scan >= 0x2C && scan <= 0x32) || scan == 0x01 || scan == 0x0E || scan == 0x1C) {
    return scan;  // letters, Esc, Backspace, Enter
  }
  return kRefusedScanCode;
}

// The character of a control key when a record leaves it out (Wine gives
// Esc without its character), as the PC gives it.
wchar_t ControlKeyCharacter(WORD vk, Modifier modifier) {
  switch (vk) {
    case VK_ESCAPE:
      return 0x1B;
    case VK_RETURN:
      return modifier == kCtrl ? 0x0A : 0x0D;
    case VK_BACK:
      return modifier == kCtrl ? 0x7F : 0x08;
    case VK_TAB:
      return 0x09;
    default:
      return 0;
  }
}

void Extended(int scan, std::vector<int>& codes) {
  codes.push_back(kExtendedKey);
  codes.push_back(scan);
}

void Character(wchar_t c, std::vector<int>& codes) {
  const int code = UnicodeToCp437(static_cast<char32_t>(c));
  if (code < 0) {
    Extended(kRefusedScanCode, codes);
  } else {
    codes.push_back(code);
  }
}

}  // namespace

void AppendPcKeyCodes(const INPUT_RECORD& record, std::vector<int>& codes) {
  if (record.EventType != KEY_EVENT) return;
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  const wchar_t typed = key.uChar.UnicodeChar;
  if (!key.bKeyDown) {
    // A character typed as Alt + keypad digits arrives with Alt's release.
    if (key.wVirtualKeyCode == VK_MENU && typed != 0) Character(typed, codes);
    return;
  }
  if (IsModifierOrSystemKey(key.wVirtualKeyCode)) return;
  const DWORD state = key.dwControlKeyState;
  // AltGr is Ctrl + right Alt: the character it types is what counts.
  const bool alt_gr = (state & RIGHT_ALT_PRESSED) && (state & LEFT_CTRL_PRESSED) && typed >= 0x20;
  const Modifier modifier = alt_gr ? kPlain : ModifierOf(state);
  const wchar_t c = typed != 0 ? typed : ControlKeyCharacter(key.wVirtualKeyCode, modifier);
  const int repeats = key.wRepeatCount > 0 ? key.wRepeatCount : 1;
  for (int i = 0; i < repeats; ++i) {
    if (const PcKeyScans* scans = ExtendedKey(key.wVirtualKeyCode)) {
      Extended(Pick(*scans, modifier), codes);
    } else if (key.wVirtualKeyCode == VK_TAB && modifier != kPlain) {
      Extended(Pick(kPcBackTab, modifier), codes);
    } else if (modifier == kAlt) {
      Extended(AltScan(key.wVirtualScanCode), codes);
    } else if (c != 0) {
      Character(c, codes);
    } else if (modifier == kCtrl && key.wVirtualKeyCode == '2') {
      Extended(0x03, codes);  // the PC's Ctrl-@
    } else if (key.wVirtualKeyCode == VK_CLEAR) {
      Extended(0x4C, codes);  // the keypad's 5 without Num Lock
    } else {
      Extended(kRefusedScanCode, codes);
    }
  }
}

bool IsAnyKey(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  switch (record.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return false;
    default:
      return true;
  }
}

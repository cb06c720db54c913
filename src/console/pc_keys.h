// PC key codes as getch gives them.
#pragma once

inline constexpr int kExtendedKey = 0;  // announces a scan code on the next read
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;

// Scan codes, read after kExtendedKey.
inline constexpr int kScanF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr int kScanHome = 0x47;
inline constexpr int kScanUp = 0x48;
inline constexpr int kScanPgUp = 0x49;
inline constexpr int kScanLeft = 0x4B;
inline constexpr int kScanRight = 0x4D;
inline constexpr int kScanEnd = 0x4F;
inline constexpr int kScanDown = 0x50;
inline constexpr int kScanPgDn = 0x51;
inline constexpr int kScanIns = 0x52;
inline constexpr int kScanDel = 0x53;
inline constexpr int kScanF11 = 0x85;
inline constexpr int kScanF12 = 0x86;

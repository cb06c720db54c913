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
// Given, after a 0, for input that is a complete key or sequence with no PC
// equivalent: the program refuses it like any unknown key.
inline constexpr int kRefusedScanCode = 0xFF;

// The scan codes an extended key gives alone and with Shift, Ctrl or Alt on
// the PC keyboard (the BIOS's own numbering for the combinations).
struct PcKeyScans {
  int plain, shift, ctrl, alt;
};
inline constexpr PcKeyScans kPcUp{kScanUp, kScanUp, 0x8D, 0x98};
inline constexpr PcKeyScans kPcDown{kScanDown, kScanDown, 0x91, 0xA0};
inline constexpr PcKeyScans kPcLeft{kScanLeft, kScanLeft, 0x73, 0x9B};
inline constexpr PcKeyScans kPcRight{kScanRight, kScanRight, 0x74, 0x9D};
inline constexpr PcKeyScans kPcHome{kScanHome, kScanHome, 0x77, 0x97};
inline constexpr PcKeyScans kPcEnd{kScanEnd, kScanEnd, 0x75, 0x9F};
inline constexpr PcKeyScans kPcPgUp{kScanPgUp, kScanPgUp, 0x84, 0x99};
inline constexpr PcKeyScans kPcPgDn{kScanPgDn, kScanPgDn, 0x76, 0xA1};
inline constexpr PcKeyScans kPcIns{kScanIns, kScanIns, 0x92, 0xA2};
inline constexpr PcKeyScans kPcDel{kScanDel, kScanDel, 0x93, 0xA3};
inline constexpr PcKeyScans kPcBackTab{0x0F, 0x0F, 0x94, 0xA5};  // Shift-Tab
// F1..F12.
inline constexpr PcKeyScans kPcF[12] = {
    {kScanF1 + 0, 0x54, 0x5E, 0x68}, {kScanF1 + 1, 0x55, 0x5F, 0x69},
    {kScanF1 + 2, 0x56, 0x60, 0x6A}, {kScanF1 + 3, 0x57, 0x61, 0x6B},
    {kScanF1 + 4, 0x58, 0x62, 0x6C}, {kScanF1 + 5, 0x59, 0x63, 0x6D},
    {kScanF1 + 6, 0x5A, 0x64, 0x6E}, {kScanF1 + 7, 0x5B, 0x65, 0x6F},
    {kScanF1 + 8, 0x5C, 0x66, 0x70}, {kScanF1 + 9, 0x5D, 0x67, 0x71},
    {kScanF11, 0x87, 0x89, 0x8B},    {kScanF12, 0x88, 0x8A, 0x8C},
};

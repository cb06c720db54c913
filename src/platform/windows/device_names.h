// Windows' reserved device names. CON, PRN, AUX, COM1 to COM9 and LPT1 to
// LPT9 (and NUL) name devices in every folder, whatever extension follows
// ("COM1.txt", "C:\data\aux.col"): opening one opens that device, so a
// tool's output would go to a serial port or printer instead of a file.
#pragma once

#include <string>

// The device that the last part of `path` names ("COM1" for "c:\x\com1.txt"),
// or "" for a file name. NUL, the null device, is none: it is the system's
// place for output that nobody wants, as /dev/null elsewhere. A name that
// begins with \\?\ or \\.\ is taken literally by the system and is none.
std::string ReservedDeviceName(const std::string& path);

// Why such a name is refused, short enough for a failed save's reason.
inline constexpr char kDeviceRefusal[] = "a Windows device name, not a file";

// Whether the program runs under Wine, whose console differs from Windows'
// in ways the program must allow for: Wine's ntdll has an export of its own.
#pragma once

#include <windows.h>

inline bool RunsUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

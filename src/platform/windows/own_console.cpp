/*
 * Counts the processes attached to the console first, and only under Wine, when that count is one,
 * searches a process snapshot for the parent.
 */
#include "platform/windows/own_console.h"

#include <windows.h>
// After windows.h.
#include <tlhelp32.h>

#include "platform/windows/under_wine.h"

namespace {

// Whether the process that started this one is a Windows process that
// still runs.
bool HasWindowsParent() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // With no snapshot the parent counts as present, so a count of one decides alone.
  if (snapshot == INVALID_HANDLE_VALUE) return true;
  const DWORD self = GetCurrentProcessId();
  DWORD parent = 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  // The parent may be listed before this process, so one pass learns its id and a second looks for
  // it.
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == self) parent = entry.th32ParentProcessID;
  }
  bool found = false;
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && parent != 0 && !found;
       more = Process32NextW(snapshot, &entry)) {
    found = entry.th32ProcessID == parent;
  }
  CloseHandle(snapshot);
  return found;
}

}  // namespace

bool ConsoleIsOwnWindow() {
  // Two slots suffice: a shell plus this program gives 2, a larger crowd returns its full count,
  // and failure gives 0.
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return false;
  return !RunsUnderWine() || HasWindowsParent();
}

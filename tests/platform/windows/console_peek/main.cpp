// A test helper, never shipped: reads and types into the console of another
// program, found by the name of its .exe, as a user before that window
// would. For the end-to-end tests of a console window of the program's own
// (wineconsole), whose cells no terminal emulator shows.
//   console_peek NAME.exe screen FILE   the window's rows, UTF-8, one a line
//   console_peek NAME.exe key VK CHAR   one key pressed and let go
// Exits 0 when done, 1 when there is no such process or its console cannot
// be reached.
#include <windows.h>
// After windows.h.
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

DWORD ProcessNamed(const wchar_t* name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && found == 0;
       more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

bool WriteScreen(const wchar_t* path) {
  const HANDLE out = OpenConsole(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out, &info)) return false;
  std::string text;
  for (SHORT row = info.srWindow.Top; row <= info.srWindow.Bottom; ++row) {
    std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(out, line.data(), static_cast<DWORD>(line.size()), COORD{0, row},
                                &read);
    std::string utf8(line.size() * 3, '\0');
    utf8.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr)));
    text += utf8 + "\n";
  }
  // Whole or not at all: the test reads the file while this runs again.
  const std::wstring partial = std::wstring(path) + L".part";
  FILE* file = _wfopen(partial.c_str(), L"wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written &&
         MoveFileExW(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING);
}

bool TypeKey(WORD virtual_key, wchar_t character) {
  INPUT_RECORD records[2]{};
  for (int i = 0; i < 2; ++i) {
    records[i].EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    key.bKeyDown = i == 0;
    key.wRepeatCount = 1;
    key.wVirtualKeyCode = virtual_key;
    key.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
    key.uChar.UnicodeChar = character;
  }
  DWORD written = 0;
  return WriteConsoleInputW(OpenConsole(L"CONIN$"), records, 2, &written) && written == 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  const DWORD process = ProcessNamed(argv[1]);
  FreeConsole();
  if (process == 0 || !AttachConsole(process)) return 1;
  const std::wstring what = argv[2];
  if (what == L"screen") return WriteScreen(argv[3]) ? 0 : 1;
  if (what == L"key" && argc == 5) {
    return TypeKey(static_cast<WORD>(std::wcstoul(argv[3], nullptr, 0)),
                   static_cast<wchar_t>(std::wcstoul(argv[4], nullptr, 0)))
               ? 0
               : 1;
  }
  return 2;
}

// A test program, never shipped, that holds a file as another Windows
// program would, for the end-to-end tests under Wine:
//   file_holder open FILE   opens FILE without sharing it (as a backup tool,
//                           a virus scanner or a sync client does);
//   file_holder lock FILE   takes FILE's lock, as huecol set or a save does.
// Once it holds the file it makes FILE.held; it lets go, and ends, when
// FILE.release appears (or after two minutes).
#include <windows.h>

#include <string>

#include "platform/files.h"

namespace {

bool Exists(const std::string& name) {
  return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Make(const std::string& name) {
  const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

void WaitForRelease(const std::string& file) {
  for (int waited = 0; waited < 120000 && !Exists(file + ".release"); waited += 20) Sleep(20);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string how = argv[1];
  const std::string file = argv[2];
  if (how == "open") {
    const HANDLE held = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 1;
    Make(file + ".held");
    WaitForRelease(file);
    CloseHandle(held);
    return 0;
  }
  if (how == "lock") {
    const FileLock lock(file.c_str());
    if (!lock.ok()) return 1;
    Make(file + ".held");
    WaitForRelease(file);
    return 0;
  }
  return 2;
}

// What a few tests need of the operating system beyond std::filesystem.
// Where a platform has no such thing the helper says so, and the test skips
// that case with the reason given here.
#pragma once

#include <string>

// A FIFO named `name`; false where there are none (Windows).
bool MakeFifo(const std::string& name);
inline constexpr char kNoFifos[] = "Windows has no named FIFOs in the file system";

// A symbolic link `name` to `target`; false where the C++ library cannot
// make one (MinGW's std::filesystem on Windows).
bool MakeSymlink(const std::string& target, const std::string& name);
inline constexpr char kNoSymlinks[] = "MinGW's std::filesystem cannot make symbolic links";

// While applied, writes to regular files fail as on a full disk (EFBIG); it
// stops root too, unlike permission bits. Apply returns false where the
// system has no per-process file-size limit (Windows).
class NoFileGrowth {
 public:
  static bool Supported();
  bool Apply();
  void Restore();
  ~NoFileGrowth() { Restore(); }

 private:
  bool applied_ = false;
};
inline constexpr char kNoFileSizeLimit[] = "Windows has no per-process file-size limit";

// Whether a file found under another spelling is known only by the name
// asked for: the file system of the working directory finds a name in any
// letter case by itself and the program does not ask it how the disk spells
// the name (macOS by default; on Windows the program asks).
bool SpellingOnDiskUnknown();
inline constexpr char kSpellingOnDiskUnknown[] =
    "this file system finds a name in any letter case by itself";

// Ends the process after `seconds` unless cancelled with 0, so that a test
// that would hang fails instead; does nothing where there is no alarm.
void FailAfter(unsigned seconds);

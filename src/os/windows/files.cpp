// Windows file reading and atomic replacement, through the wide-character
// API so that a current folder with any characters in its name works.
#include "os/files.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "os/windows/system_error.h"
#include "os/windows/wide_text.h"

namespace {

constexpr int kMaxTempAttempts = 100;

SaveResult FailedWith(DWORD error) { return SaveFailed(SystemErrorWords(error)); }

std::size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"/\\:"); }

// "dir\" for "dir\name", "" for a bare name.
std::wstring DirectoryPart(const std::wstring& path) {
  const auto separator = LastSeparator(path);
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

std::wstring NamePart(const std::wstring& path) {
  const auto separator = LastSeparator(path);
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// Names are case-insensitive here: "KELVAR.COL" on the disk is the file that
// "Kelvar.Col" names, and a save keeps the spelling found on the disk
// rather than renaming it to ours.
// The search takes '*' and '?' as wildcards, and matches short 8.3 names
// too: a name with either is left as it is (no file has one), and only a
// found name equal to it but for case counts, so that a save never goes to
// another file that merely matched.
std::wstring SpellingOnDisk(const std::wstring& path) {
  const std::wstring name = NamePart(path);
  if (name.empty() || name.find_first_of(L"*?") != std::wstring::npos) return path;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return path;
  FindClose(search);
  if (CompareStringOrdinal(found.cFileName, -1, name.c_str(), -1, TRUE) != CSTR_EQUAL) {
    return path;
  }
  return DirectoryPart(path) + found.cFileName;
}

// Wine's ReplaceFileW takes a bare name for a directory (ERROR_DIRECTORY),
// so both names go to it in full.
std::wstring FullPath(const std::wstring& path) {
  const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return path;
  full.resize(written);
  return full;
}

constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kLetterCount = sizeof kLetters / sizeof kLetters[0] - 1;
constexpr std::size_t kRandomLetters = 6;

std::wstring RandomSuffix() {
  static unsigned counter = 0;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  unsigned long long bits = static_cast<unsigned long long>(now.QuadPart) * 0x9E3779B97F4A7C15ull ^
                            (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
                            (++counter * 0xBF58476D1CE4E5B9ull);
  std::wstring suffix(kRandomLetters, L'X');
  for (wchar_t& letter : suffix) {
    letter = kLetters[bits % kLetterCount];
    bits /= kLetterCount;
  }
  return suffix;
}

// ".<name>.<pid>." beside `target`: the process id tells the leftover of a
// save that was killed (its writer is gone) from a save still going on.
std::wstring TemporaryPrefix(const std::wstring& target) {
  return DirectoryPart(target) + L"." + NamePart(target) + L"." +
         std::to_wstring(GetCurrentProcessId()) + L".";
}

// The process id in `name` when it is a temporary file of a target named
// `target_name` (".<name>.<pid>.XXXXXX", the name in any case), else 0.
DWORD WriterOf(const std::wstring& name, const std::wstring& target_name) {
  const std::wstring start = L"." + target_name + L".";
  if (name.size() <= start.size() ||
      CompareStringOrdinal(name.c_str(), static_cast<int>(start.size()), start.c_str(),
                           static_cast<int>(start.size()), TRUE) != CSTR_EQUAL) {
    return 0;
  }
  std::size_t at = start.size();
  unsigned long long id = 0;
  const std::size_t digits = at;
  for (; at < name.size() && name[at] >= L'0' && name[at] <= L'9'; ++at) {
    id = id * 10 + static_cast<unsigned>(name[at] - L'0');
    if (id > 0xFFFFFFFFull) return 0;
  }
  if (at == digits || at >= name.size() || name[at++] != L'.') return 0;
  if (name.size() - at != kRandomLetters) return 0;
  for (; at < name.size(); ++at) {
    if (std::wcschr(kLetters, name[at]) == nullptr) return 0;
  }
  return static_cast<DWORD>(id);
}

// Whether process `id` may still be writing: it runs, or it cannot be
// looked at (another user's); only "no such process" or an ended one
// count as gone.
bool MayStillWrite(DWORD id) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

// Removes the target's temporary files whose writer is gone: left by a save
// that was killed between making one and putting it in place. This process
// saves one file at a time, so a file with its own id is a leftover of an
// earlier process that had the same id. Best effort: what cannot be listed
// or removed stays.
void RemoveAbandonedTemporaries(const std::wstring& target) {
  const std::wstring name = NamePart(target);
  if (name.empty() || name.find_first_of(L"*?") != std::wstring::npos) return;
  const std::wstring pattern = DirectoryPart(target) + L"." + name + L".*";
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  const DWORD self = GetCurrentProcessId();
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
      continue;
    }
    const DWORD writer = WriterOf(found.cFileName, name);
    if (writer == 0 || (writer != self && MayStillWrite(writer))) continue;
    DeleteFileW((DirectoryPart(target) + found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Creates ".<name>.<pid>.XXXXXX" exclusively beside `target`.
HANDLE CreateTemporary(const std::wstring& target, std::wstring& temporary) {
  RemoveAbandonedTemporaries(target);
  const std::wstring prefix = TemporaryPrefix(target);
  for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
    temporary = prefix + RandomSuffix();
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

DWORD WriteAll(HANDLE file, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
    if (!WriteFile(file, bytes, chunk, &written, nullptr)) return GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    bytes += written;
    size -= written;
  }
  return 0;
}

// Puts the complete temporary file in the target's place in one step.
// ReplaceFileW keeps the old file's attributes, security and streams; the
// target may be gone meanwhile, or the file system may not offer it, and
// then a plain replacing move does the same job.
DWORD MoveIntoPlace(const std::wstring& temporary, const std::wstring& target, bool exists) {
  if (exists) {
    if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr)) {
      return 0;
    }
    const DWORD error = GetLastError();
    // Without a backup name this one means the old file is already gone and
    // the new one still has its temporary name: finish the move.
    if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT && error != ERROR_FILE_NOT_FOUND &&
        error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED) {
      return error;
    }
  }
  if (MoveFileExW(temporary.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  return GetLastError();
}

}  // namespace

// The file system ignores letter case itself; the name comes back as the
// disk spells it, for the editor to show. A name with wildcards names no
// file here and is left as it is.
std::string FindFileIgnoringCase(const char* path) {
  if (path == nullptr) return "";
  if (std::strpbrk(path, "*?") != nullptr) return path;
  const std::wstring wide = WideFromUtf8(path);
  const std::wstring found = SpellingOnDisk(wide);
  if (found == wide) return path;
  const std::string narrow = Utf8FromWide(found);
  return narrow.empty() ? std::string(path) : narrow;
}

// Names are case-insensitive here: there is never more than one spelling.
std::vector<std::string> ClashingSpellings(const char*) { return {}; }

// Only a file that is there and cannot be read has a reason: a missing
// name, a folder or a device simply holds no colour file.
FileStart ReadFileStart(const char* path, std::uint8_t* bytes, std::size_t size) {
  FileStart start;
  if (path == nullptr || *path == '\0') return start;
  const std::wstring wide = WideFromUtf8(path);
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!folder && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
        error != ERROR_INVALID_NAME) {
      start.unread_why = SystemErrorWords(error);
    }
    return start;
  }
  // A pipe or a device of that name holds no colour file; it must not stall.
  if (GetFileType(file) == FILE_TYPE_DISK) {
    while (start.count < size) {
      DWORD got = 0;
      const DWORD chunk = static_cast<DWORD>(size - start.count);
      if (!ReadFile(file, bytes + start.count, chunk, &got, nullptr)) {
        start.unread_why = SystemErrorWords(GetLastError());
        start.count = 0;
        break;
      }
      if (got == 0) break;
      start.count += got;
    }
  }
  CloseHandle(file);
  return start;
}

SaveResult ReplaceFileAtomically(const char* path, const std::uint8_t* bytes, std::size_t size) {
  if (path == nullptr || *path == '\0') return FailedWith(ERROR_FILE_NOT_FOUND);
  const std::wstring target = FullPath(SpellingOnDisk(WideFromUtf8(path)));

  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return FailedWith(error);
  } else {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FailedWith(ERROR_DIRECTORY);
    // A file its owner made read-only stays as it is, as writing it in place
    // would; the replacing move alone might not stop at it.
    if (attributes & FILE_ATTRIBUTE_READONLY) return FailedWith(ERROR_ACCESS_DENIED);
    // A file another program holds open without letting it be replaced is
    // reported before anything is written (Wine's ReplaceFileW would leave
    // a stray file of its own behind).
    const HANDLE probe =
        CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return FailedWith(GetLastError());
    CloseHandle(probe);
  }

  std::wstring temporary;
  const HANDLE file = CreateTemporary(target, temporary);
  if (file == INVALID_HANDLE_VALUE) return FailedWith(GetLastError());
  DWORD error = WriteAll(file, bytes, size);
  if (error == 0 && !FlushFileBuffers(file)) error = GetLastError();
  if (!CloseHandle(file) && error == 0) error = GetLastError();
  if (error == 0) error = MoveIntoPlace(temporary, target, exists);
  if (error != 0) {
    DeleteFileW(temporary.c_str());
    return FailedWith(error);
  }
  return {};
}

namespace {

// The process id that the holder of the lock file `name` wrote in it; 0
// when it cannot be read. Without sharing its deletion: a holder that lets
// go meanwhile leaves the file rather than one pending deletion, which
// nobody could open.
unsigned long HolderOf(const std::wstring& name) {
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  char text[24] = {};
  DWORD got = 0;
  const bool read = ReadFile(file, text, sizeof text - 1, &got, nullptr);
  CloseHandle(file);
  if (!read) return 0;
  unsigned long id = 0;
  for (DWORD i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) {
    id = id * 10 + static_cast<unsigned long>(text[i] - '0');
  }
  return id;
}

}  // namespace

// The turn to change a file on Windows: ".<name>.lock" beside it, held open
// for writing without sharing that, so that the next program's open fails
// with a sharing violation until this one closes it. Windows closes the
// handles of a process that ends in any way, so a killed holder's lock is
// simply free again. The holder's process id is in the file, for those who
// wait.
FileLock::FileLock(const char* path) {
  if (path == nullptr || *path == '\0') return;
  const std::wstring target = FullPath(WideFromUtf8(path));
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
  const std::wstring name = DirectoryPart(target) + L"." + NamePart(target) + L".lock";
  const ULONGLONG deadline = GetTickCount64() + kFileLockWaitMs;
  unsigned long holder = 0;
  for (;;) {
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      const std::string id = std::to_string(GetCurrentProcessId());
      DWORD written = 0;
      SetEndOfFile(file);
      WriteFile(file, id.data(), static_cast<DWORD>(id.size()), &written, nullptr);
      handle_ = reinterpret_cast<std::intptr_t>(file);
      name_ = Utf8FromWide(name);
      return;
    }
    // No lock file can be made here (a read-only folder): the save goes
    // ahead and meets the same cause.
    if (GetLastError() != ERROR_SHARING_VIOLATION) return;
    if (const unsigned long id = HolderOf(name)) holder = id;
    if (GetTickCount64() >= deadline) break;
    Sleep(10);
  }
  refusal_ = ChangedByAnotherProgram(holder);
}

// Closed, then removed unless the next holder has it open already (then
// the delete fails, and that holder removes it when it is done).
void FileLock::Release() {
  if (handle_ == -1) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  DeleteFileW(WideFromUtf8(name_).c_str());
  handle_ = -1;
}

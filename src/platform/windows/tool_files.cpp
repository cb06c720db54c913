// Windows files and standard streams for the command-line tools, through the
// wide-character API: the tools' names are UTF-8, as all the program's text.
#include "platform/tool_files.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/windows/device_names.h"
#include "platform/windows/system_error.h"
#include "platform/windows/under_wine.h"
#include "platform/windows/wide_text.h"

namespace {

static_assert(sizeof kDeviceRefusal - 1 <= kSaveReasonLength, "kept whole as a save's reason");

// The first buffer of ReadFileHead: room for a colour file or its text form.
constexpr std::size_t kFirstRead = 4096;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsStandardName(const char* path) { return std::strcmp(path, "-") == 0; }

HANDLE OpenExisting(const char* path, DWORD access) {
  return CreateFileW(WideFromUtf8(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool IsDirectory(const char* path) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The volume and index that make a file one file whatever its names.
struct FileIdentity {
  DWORD volume = 0, high = 0, low = 0;
  bool operator==(const FileIdentity&) const = default;
};

bool IdentityOf(HANDLE handle, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION information;
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh,
              information.nFileIndexLow};
  return true;
}

// Of a name, or of the standard stream `standard` for "-". A device is
// not opened to find out: it is no file.
bool IdentityOf(const char* path, DWORD standard, FileIdentity& identity) {
  if (IsStandardName(path)) return IdentityOf(GetStdHandle(standard), identity);
  if (!ReservedDeviceName(path).empty()) return false;
  const HANDLE file = OpenExisting(path, 0);
  const bool known = IdentityOf(file, identity);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return known;
}

bool WriteAll(HANDLE handle, const std::uint8_t* bytes, std::size_t size, DWORD& error) {
  for (std::size_t done = 0; done < size;) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1 << 20));
    if (!WriteFile(handle, bytes + done, chunk, &written, nullptr) || written == 0) {
      error = GetLastError();
      return false;
    }
    done += written;
  }
  return true;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

FileContent ReadFileHead(const char* path, std::size_t count) {
  FileContent content;
  const bool standard_input = IsStandardName(path);
  if (!standard_input && !ReservedDeviceName(path).empty()) {
    content.ok = false;
    content.why = kDeviceRefusal;
    return content;
  }
  const HANDLE file =
      standard_input ? GetStdHandle(STD_INPUT_HANDLE) : OpenExisting(path, GENERIC_READ);
  if (file == INVALID_HANDLE_VALUE || file == nullptr) {
    const DWORD error = GetLastError();
    content.ok = false;
    // A name the system cannot have ('*', '?') names no file either.
    content.missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                      error == ERROR_INVALID_NAME;
    // A folder cannot be opened for reading here; POSIX reads it and fails.
    content.why = SystemErrorWords(IsDirectory(path) ? ERROR_DIRECTORY : error);
    return content;
  }
  // One byte more than asked tells whether the file goes on. The buffer
  // grows with what comes: a large `count` is a bound, seldom a size.
  const std::size_t wanted = count + 1;
  std::size_t got = 0;
  while (got < wanted) {
    if (got == content.bytes.size()) {
      content.bytes.resize(
          std::min<std::size_t>(wanted, std::max<std::size_t>(2 * got, kFirstRead)));
    }
    DWORD read_now = 0;
    if (!ReadFile(file, content.bytes.data() + got, static_cast<DWORD>(content.bytes.size() - got),
                  &read_now, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break;  // the writer is done
      content.ok = false;
      content.why = SystemErrorWords(error);
      break;
    }
    if (read_now == 0) break;
    got += read_now;
  }
  content.longer = got > count;
  content.bytes.resize(got > count ? count : got);
  LARGE_INTEGER size;
  if (content.ok && GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
      static_cast<std::uint64_t>(size.QuadPart) >= got) {
    content.size_known = true;
    content.size = static_cast<std::uint64_t>(size.QuadPart);
  } else {
    content.size = got;
  }
  if (!standard_input) CloseHandle(file);
  return content;
}

bool IsSameRegularFile(const char* input, const char* output) {
  FileIdentity in, out;
  return IdentityOf(input, STD_INPUT_HANDLE, in) && IdentityOf(output, STD_OUTPUT_HANDLE, out) &&
         in == out;
}

bool NamesTerminal(const char* path) {
  if (!ReservedDeviceName(path).empty()) return false;  // refused as a device when written
  const HANDLE file = OpenExisting(path, GENERIC_READ | GENERIC_WRITE);
  const bool console = IsConsole(file);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return console;
}

SaveResult WriteToolFile(const char* path, const std::uint8_t* bytes, std::size_t size) {
  if (!ReservedDeviceName(path).empty()) return SaveFailed(kDeviceRefusal);
  // A new file, a folder, a file that cannot be opened for writing: the
  // atomic replacement makes it, or says why not.
  const HANDLE file = OpenExisting(path, GENERIC_WRITE);
  if (file == INVALID_HANDLE_VALUE) return ReplaceFileAtomically(path, bytes, size);
  DWORD error = 0;
  if (GetFileType(file) == FILE_TYPE_DISK) {
    FileIdentity target;
    const bool known = IdentityOf(file, target);
    CloseHandle(file);
    // A file that standard output or error already writes: renaming a new
    // file over it would cut the stream off it.
    for (const DWORD standard : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
      FileIdentity stream;
      const HANDLE handle = GetStdHandle(standard);
      if (known && IdentityOf(handle, stream) && stream == target) {
        return WriteAll(handle, bytes, size, error) ? SaveResult{}
                                                    : SaveFailed(SystemErrorWords(error));
      }
    }
    return ReplaceFileAtomically(path, bytes, size);
  }
  // A pipe or a device (NUL, CON): nothing to replace, only a stream.
  const bool written = WriteAll(file, bytes, size, error);
  CloseHandle(file);
  return written ? SaveResult{} : SaveFailed(SystemErrorWords(error));
}

bool StandardOutputIsTerminal() { return IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

const char* TextFileLineEnd() { return "\r\n"; }

// A console that takes virtual-terminal sequences shows the 16 colours of
// the tools' escape sequences; another console, a file or a pipe none.
int TerminalColors() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!IsConsole(out) || RunsUnderWine() || !GetConsoleMode(out, &mode)) return 0;
  if (!SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return 0;
  SetConsoleMode(out, mode);
  return 16;
}

// To a console as text, so that any character shows (the console's code
// page plays no part), its sequences taken as such; elsewhere the bytes.
bool WriteStandardOutput(const void* bytes, std::size_t size) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (IsConsole(out) && GetConsoleMode(out, &mode)) {
    const std::wstring text = WideFromUtf8(std::string_view(static_cast<const char*>(bytes), size));
    const bool sequences =
        !RunsUnderWine() && SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    bool ok = true;
    for (std::size_t done = 0; done < text.size() && ok;) {
      DWORD written = 0;
      ok = WriteConsoleW(out, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
                         nullptr) &&
           written > 0;
      done += written;
    }
    if (sequences) SetConsoleMode(out, mode);
    return ok;
  }
  DWORD error = 0;
  return WriteAll(out, static_cast<const std::uint8_t*>(bytes), size, error);
}

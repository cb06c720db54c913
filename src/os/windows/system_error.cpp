/*
 * Gives groups of related Windows error codes one fixed phrase each, and asks the system for its
 * message only when no case matches.
 */
#include "os/windows/system_error.h"

std::string SystemErrorWords(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return "Permission denied";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return "No such file or directory";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "No space left on device";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return "File is in use by another program";
    case ERROR_DIRECTORY:
      return "Is a directory";
    case ERROR_FILENAME_EXCED_RANGE:
      return "File name too long";
    default:
      break;
  }
  char text[256] = {};
  // Returns 0 when there is no such text or it does not fit, which leaves `why` empty.
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                     MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text, nullptr);
  std::string why(text, length);
  // System messages end in a full stop and a line break: "Not ready.\r\n" becomes "Not ready".
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == '.'))
    why.pop_back();
  // The number stands in, so the reason is never empty.
  if (why.empty()) why = "Windows error " + std::to_string(error);
  return why;
}

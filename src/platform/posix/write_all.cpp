/*
 * Repeats write until the whole size is taken, and returns 0 or the error number that stopped it.
 */
#include "platform/posix/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace posix_io {

int WriteAll(int fd, const void* bytes, std::size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t written = write(fd, next, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that takes nothing could repeat forever.
    if (written == 0) return EIO;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace posix_io

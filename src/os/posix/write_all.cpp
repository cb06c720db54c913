/*
 * Repeats write(2) from where the last one stopped until nothing is left; a size of 0 returns 0
 * without writing.
 */
#include "os/posix/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace posix_io {

int WriteAll(int fd, const void* bytes, std::size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t written = write(fd, next, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
      pollfd room = {fd, POLLOUT, 0};
      // Waits without a time limit; an interrupted poll just leads to another write.
      if (poll(&room, 1, -1) < 0 && errno != EINTR) return errno;
      continue;  // room, or an error that the next write reports
    }
    if (written == 0) return EIO;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace posix_io

// POSIX file reading, and the error texts of a file replacement.
#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/posix/replace_file.h"

namespace {

// The caller shows `why` after a prefix on a 58-column hint line.
constexpr std::size_t kMaxWhy = 36;

SaveResult Failed(const char* why) {
  std::string text = why;
  if (text.size() > kMaxWhy) text.resize(kMaxWhy);
  return {false, text};
}

}  // namespace

// Non-blocking, so that a FIFO of that name cannot stall the editor.
std::size_t ReadFileStart(const char* path, std::uint8_t* bytes, std::size_t size) {
  if (path == nullptr) return 0;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t count = 0;
  while (count < size) {
    const ssize_t got = read(fd, bytes + count, size - count);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    count += static_cast<std::size_t>(got);
  }
  close(fd);
  return count;
}

SaveResult ReplaceFileAtomically(const char* path, const std::uint8_t* bytes, std::size_t size) {
  const int error = posix_files::ReplaceFile(path, bytes, size);
  if (error == 0) return {};
  if (error == posix_files::kNotRegularFile) return Failed("Not a regular file");
  return Failed(std::strerror(error));
}

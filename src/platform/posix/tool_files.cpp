// POSIX files and standard streams for the command-line tools.
#include "platform/tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/posix/file_records.h"
#include "platform/posix/write_all.h"

// Last: term.h defines macros with everyday names (lines, columns).
#include <curses.h>
#include <term.h>

namespace {

// The first buffer of ReadFileHead: room for a colour file or its text form.
constexpr std::size_t kFirstRead = 4096;

bool IsStandardName(const char* path) { return std::strcmp(path, "-") == 0; }

// stat(2) of a name, following links, or of the standard stream for "-".
bool StatusOf(const char* path, int standard_fd, struct stat& status) {
  if (IsStandardName(path)) return fstat(standard_fd, &status) == 0;
  return stat(path, &status) == 0;
}

// The standard stream that already writes the file `status` describes, or -1.
int StandardStreamWriting(const struct stat& status) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream;
    if (fstat(fd, &stream) == 0 && SameFileRecord(stream, status)) return fd;
  }
  return -1;
}

SaveResult Failed(int error) { return SaveFailed(std::strerror(error)); }

}  // namespace

FileContent ReadFileHead(const char* path, std::size_t count) {
  FileContent content;
  const bool standard_input = IsStandardName(path);
  // A FIFO's open waits for its writer, as cat's does: opened without
  // waiting, it would read as empty until one came.
  const int fd = standard_input ? STDIN_FILENO : open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    content.ok = false;
    content.missing = errno == ENOENT;
    content.why = std::strerror(errno);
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
    const ssize_t read_now = read(fd, content.bytes.data() + got, content.bytes.size() - got);
    if (read_now < 0 && errno == EINTR) continue;
    if (read_now < 0) {
      content.ok = false;
      content.why = std::strerror(errno);
      break;
    }
    if (read_now == 0) break;
    got += static_cast<std::size_t>(read_now);
  }
  content.longer = got > count;
  content.bytes.resize(got > count ? count : got);
  struct stat status;
  if (content.ok && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::uint64_t>(status.st_size) >= got) {
    content.size_known = true;
    content.size = static_cast<std::uint64_t>(status.st_size);
  } else {
    content.size = got;
  }
  if (!standard_input) close(fd);
  return content;
}

bool IsSameRegularFile(const char* input, const char* output) {
  struct stat in, out;
  return StatusOf(input, STDIN_FILENO, in) && StatusOf(output, STDOUT_FILENO, out) &&
         S_ISREG(out.st_mode) && SameFileRecord(in, out);
}

bool NamesTerminal(const char* path) {
  // Only a character device can be a terminal. Opening anything else to ask
  // is no harmless question: a FIFO's reader takes that close for the end.
  struct stat status;
  if (stat(path, &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  const int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool terminal = isatty(fd) == 1;
  close(fd);
  return terminal;
}

SaveResult WriteToolFile(const char* path, const std::uint8_t* bytes, std::size_t size) {
  struct stat status;
  const bool exists = stat(path, &status) == 0;
  if (!exists || S_ISDIR(status.st_mode)) return ReplaceFileAtomically(path, bytes, size);
  // A file that standard output or error already writes (/dev/stdout on a
  // redirection): renaming a new file over it would cut the stream off it.
  if (S_ISREG(status.st_mode)) {
    const int stream = StandardStreamWriting(status);
    if (stream < 0) return ReplaceFileAtomically(path, bytes, size);
    const int error = posix_io::WriteAll(stream, bytes, size);
    return error == 0 ? SaveResult{} : Failed(error);
  }
  // A pipe, a FIFO, a device: there is nothing to replace, only a stream.
  const int fd = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failed(errno);
  int error = posix_io::WriteAll(fd, bytes, size);
  if (close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  return error == 0 ? SaveResult{} : Failed(error);
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

const char* TextFileLineEnd() { return "\n"; }

int TerminalColors() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return 0;
  const int colours = tigetnum("colors");
  del_curterm(cur_term);
  return colours > 0 ? colours : 0;
}

bool WriteStandardOutput(const void* bytes, std::size_t size) {
  return posix_io::WriteAll(STDOUT_FILENO, bytes, size) == 0;
}

// POSIX files and standard streams for the command-line tools.
#include "platform/tool_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/write_all.h"

// Last: term.h defines macros with everyday names (lines, columns).
#include <curses.h>
#include <term.h>

FileContent ReadWholeFile(const char* path, std::size_t limit) {
  FileContent content;
  const bool standard_input = std::strcmp(path, "-") == 0;
  const int fd =
      standard_input ? STDIN_FILENO : open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    content.ok = false;
    content.missing = errno == ENOENT;
    content.why = std::strerror(errno);
    return content;
  }
  // Opened without waiting for a writer; the reads themselves may wait.
  if (!standard_input) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::uint8_t chunk[4096];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      content.ok = false;
      content.why = std::strerror(errno);
      break;
    }
    if (got == 0) break;
    if (content.bytes.size() + static_cast<std::size_t>(got) > limit) {
      content.ok = false;
      content.why = std::strerror(EFBIG);
      break;
    }
    content.bytes.insert(content.bytes.end(), chunk, chunk + got);
  }
  if (!standard_input) close(fd);
  return content;
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

int TerminalColours() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return 0;
  const int colours = tigetnum("colors");
  del_curterm(cur_term);
  return colours > 0 ? colours : 0;
}

bool WriteStandardOutput(const void* bytes, std::size_t size) {
  return posix_io::WriteAll(STDOUT_FILENO, bytes, size) == 0;
}

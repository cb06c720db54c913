// The editor with every save's flush held, as on a slow USB stick, until the
// test lets it go: the flush says it has begun by creating "flush.begun" in
// the working directory and waits (ten seconds at most) for "flush.go".
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <clocale>

#include "platform/posix/program.h"
#include "platform/posix/replace_file.h"
#include "platform/posix/terminal_backend.h"

namespace {

int HeldFlush(int fd) {
  const int begun = open("flush.begun", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (begun >= 0) close(begun);
  struct stat go {};
  for (int waited_ms = 0; waited_ms < 10000 && stat("flush.go", &go) != 0; waited_ms += 10) {
    const timespec pause{0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return fsync(fd);
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  posix_files::SetFlushForTesting(HeldFlush);
  TerminalBackend terminal;
  return RunEditorOnTerminal(terminal);
}

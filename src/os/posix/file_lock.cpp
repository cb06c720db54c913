// The turn to change a file on POSIX: an fcntl(2) write lock on
// ".<name>.lock" beside the file that the name finally leads to. The kernel
// drops the lock of a process that ends in any way, so a killed holder's
// lock is simply free again; its file stays until the next holder is done.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "os/files.h"
#include "os/posix/replace_file.h"

namespace {

constexpr long kPollMs = 10;

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMs(long milliseconds) {
  timespec pause{0, milliseconds * 1000000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// ".<name>.lock" beside `target`.
std::string LockNameFor(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, name) + "." + target.substr(name) + ".lock";
}

// The name to lock for `path`: the file its links lead to; empty when it
// is there and is no regular file (a FIFO, a device, a folder), which no
// save replaces.
std::string LockTarget(const char* path) {
  const char* target = nullptr;
  if (posix_files::FollowLinksOf(path, target) != 0) return {};
  struct stat status;
  if (stat(target, &status) == 0 && !S_ISREG(status.st_mode)) return {};
  return target;
}

bool SameFile(int fd, const std::string& name) {
  struct stat held, named;
  return fstat(fd, &held) == 0 && stat(name.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(const char* path) {
  const std::string target = LockTarget(path);
  if (target.empty()) return;
  const std::string name = LockNameFor(target);
  const std::int64_t deadline = NowMs() + kFileLockWaitMs;
  unsigned long holder = 0;
  for (;;) {
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    // No lock file can be made here (a folder the user may not write, a
    // read-only file system): the save goes ahead and meets the same cause.
    if (fd < 0) return;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &whole) == 0) {
      // The holder before removes the file before it lets go: a lock on a
      // file of that name that is no longer there guards nothing.
      if (SameFile(fd, name)) {
        handle_ = fd;
        name_ = name;
        return;
      }
      close(fd);
      continue;
    }
    const int error = errno;
    if (error != EAGAIN && error != EACCES) {
      close(fd);
      return;  // a file system without locks
    }
    struct flock asked {};
    asked.l_type = F_WRLCK;
    asked.l_whence = SEEK_SET;
    if (fcntl(fd, F_GETLK, &asked) == 0 && asked.l_type != F_UNLCK && asked.l_pid > 0) {
      holder = static_cast<unsigned long>(asked.l_pid);
    }
    close(fd);
    if (NowMs() >= deadline) break;
    SleepMs(kPollMs);
  }
  refusal_ = ChangedByAnotherProgram(holder);
}

// Removed while still held, so that no one takes a lock on it meanwhile
// that would not guard the next holder's file.
void FileLock::Release() {
  if (handle_ < 0) return;
  unlink(name_.c_str());
  close(static_cast<int>(handle_));
  handle_ = -1;
}

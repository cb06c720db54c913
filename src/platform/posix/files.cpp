// POSIX file reading and atomic replacement.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/posix/write_all.h"

namespace {

// The caller shows `why` after a prefix on a 58-column hint line.
constexpr std::size_t kMaxWhy = 36;
constexpr int kMaxLinkHops = 40;
constexpr int kMaxTempAttempts = 100;
// Keeps ".<name>.XXXXXX" within the usual 255-byte limit on a file name.
constexpr std::size_t kMaxTempBase = 200;

SaveResult Failed(const char* why) {
  std::string text = why;
  if (text.size() > kMaxWhy) text.resize(kMaxWhy);
  return {false, text};
}

SaveResult FailedWith(int error) { return Failed(std::strerror(error)); }

// "dir/" for "dir/name", "" for a bare name.
std::string DirectoryPart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadLink(const std::string& path, std::string& target) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < buffer.size()) {
      target.assign(buffer.data(), static_cast<std::size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Follows `path` through symbolic links to the name that holds the content,
// which may not exist yet (a dangling link names the file to create).
// Returns 0 or an errno value.
int FollowLinks(std::string& path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(status.st_mode)) return 0;
    std::string target;
    if (!ReadLink(path, target)) return errno;
    if (target.empty()) return ENOENT;
    path = target[0] == '/' ? target : DirectoryPart(path) + target;
  }
  return ELOOP;
}

std::uint64_t Mix(std::uint64_t value) {  // splitmix64
  value += 0x9E3779B97F4A7C15ull;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

std::uint64_t NameSeed() {
  static std::uint64_t counter = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Mix((static_cast<std::uint64_t>(getpid()) << 40) ^
             static_cast<std::uint64_t>(now.tv_sec) * 1000000007ull ^
             static_cast<std::uint64_t>(now.tv_nsec) ^ Mix(++counter));
}

// Creates ".<name>.XXXXXX" exclusively beside `target`, mode 0666 less the
// umask; returns the descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& temporary) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = NamePart(target).substr(0, kMaxTempBase);
  for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
    std::uint64_t bits = NameSeed();
    std::string suffix(6, 'X');
    for (char& letter : suffix) {
      letter = kLetters[bits % (sizeof kLetters - 1)];
      bits /= sizeof kLetters - 1;
    }
    temporary = DirectoryPart(target) + "." + name + "." + suffix;
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A character device (say /dev/null behind a link) holds no content to keep
// safe, and renaming over it would replace the device.
SaveResult WriteToDevice(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FailedWith(errno);
  int error = posix_io::WriteAll(fd, bytes, size);
  if (close(fd) != 0 && error == 0) error = errno;
  return error ? FailedWith(error) : SaveResult{};
}

// Durability of the rename; the new file is complete either way, and some
// file systems cannot sync a directory, so a failure here is not reported.
void SyncDirectory(const std::string& target) {
  const std::string directory = DirectoryPart(target);
  const int fd =
      open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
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
  if (path == nullptr || *path == '\0') return FailedWith(ENOENT);
  std::string target = path;
  if (const int error = FollowLinks(target)) return FailedWith(error);

  struct stat old {};
  const bool exists = lstat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return FailedWith(errno);
  if (exists) {
    if (S_ISDIR(old.st_mode)) return FailedWith(EISDIR);
    if (S_ISCHR(old.st_mode)) return WriteToDevice(target, bytes, size);
    if (!S_ISREG(old.st_mode)) return Failed("Not a regular file");
    // A file its owner made read-only stays as it is, as writing it in
    // place would; the rename alone would replace it.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return FailedWith(errno);
  }

  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return FailedWith(errno);

  int error = 0;
  if (exists) {
    // Owner first: a change of owner clears the set-id bits that fchmod puts back.
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
      [[maybe_unused]] const int ignored = fchown(fd, old.st_uid, old.st_gid);
    }
    if (fchmod(fd, old.st_mode & 07777) != 0) error = errno;
  }
  if (error == 0) error = posix_io::WriteAll(fd, bytes, size);
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return FailedWith(error);
  }
  SyncDirectory(target);
  return {};
}

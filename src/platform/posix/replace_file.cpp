#include "platform/posix/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/posix/write_all.h"

namespace posix_files {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kMaxTempAttempts = 100;
// Keeps ".<name>.<pid>.XXXXXX" within the usual 255-byte limit on a file
// name.
constexpr std::size_t kMaxTempBase = 200;
constexpr std::size_t kRandomLetters = 6;
// The kernel's limits on an attribute list and on one value.
constexpr std::size_t kMaxAttributeList = 65536;
constexpr std::size_t kMaxAttributeValue = 65536;

// Static, not on the stack: the crash handler runs on a small stack of its
// own. One save runs at a time, and a crash handler that cuts one short
// never returns to it.
struct Scratch {
  char target[PATH_MAX];
  char link[PATH_MAX];
  char folder[PATH_MAX];
  char temporary[PATH_MAX];
  char names[kMaxAttributeList];
  char value[kMaxAttributeValue];
  char present[kMaxAttributeValue];
  alignas(dirent64) char entries[32768];  // a folder's listing, read in pieces
};
Scratch scratch;
volatile std::sig_atomic_t temporary_exists = 0;

FlushCall flush_call = nullptr;  // nullptr: fsync(2)
bool unnamed_temporaries = true;

int Flush(int fd) { return flush_call != nullptr ? flush_call(fd) : fsync(fd); }

// Copies `from` into `to` (PATH_MAX bytes); false when it does not fit.
bool CopyPath(char* to, const char* from) {
  const std::size_t length = std::strlen(from);
  if (length >= PATH_MAX) return false;
  std::memcpy(to, from, length + 1);
  return true;
}

// The length of "dir/" in "dir/name"; 0 for a bare name.
std::size_t DirectoryLength(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
}

// The folder of `path`, "." for a bare name, into scratch.folder.
void FolderOf(const char* path) {
  const std::size_t length = DirectoryLength(path);
  if (length == 0) {
    scratch.folder[0] = '.';
    scratch.folder[1] = '\0';
  } else {
    std::memcpy(scratch.folder, path, length);
    scratch.folder[length] = '\0';
  }
}

// The rule of the kernel's protected_symlinks for open(2), which following
// links here by hand would otherwise get round: in a folder that everyone may
// write and that has the sticky bit (as /tmp), only the user's own links and
// the folder owner's are followed. Another user's link there could make a
// save replace any file the user may write. Returns 0 or EACCES.
int CheckLinkOwner(const char* link, const struct stat& link_status) {
  FolderOf(link);
  struct stat folder;
  if (stat(scratch.folder, &folder) != 0) return errno;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  if (shared && link_status.st_uid != geteuid() && link_status.st_uid != folder.st_uid) {
    return EACCES;
  }
  return 0;
}

// Follows scratch.target through symbolic links to the name that holds the
// content, which may not exist yet (a dangling link names the file to
// create). Returns 0 or an errno value.
int FollowLinks() {
  char* target = scratch.target;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    if (lstat(target, &status) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(status.st_mode)) return 0;
    if (const int error = CheckLinkOwner(target, status)) return error;
    const ssize_t length = readlink(target, scratch.link, sizeof scratch.link);
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) >= sizeof scratch.link) return ENAMETOOLONG;
    if (length == 0) return ENOENT;
    scratch.link[length] = '\0';
    const std::size_t keep = scratch.link[0] == '/' ? 0 : DirectoryLength(target);
    if (keep + static_cast<std::size_t>(length) >= PATH_MAX) return ENAMETOOLONG;
    std::memcpy(target + keep, scratch.link, static_cast<std::size_t>(length) + 1);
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

// Writes the decimal digits of `value` at `to`; returns the end.
char* AppendNumber(char* to, unsigned long value) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *to++ = digits[--count];
  return to;
}

// The length of the target's name as the temporary files' names hold it.
std::size_t TemporaryBaseLength() {
  const std::size_t name = std::strlen(scratch.target + DirectoryLength(scratch.target));
  return name > kMaxTempBase ? kMaxTempBase : name;
}

// Writes "<dir>/.<name>.<pid>." into scratch.temporary and returns where
// the random letters go, or nullptr when the name would not fit. The
// process id tells a later save whether the writer is gone.
char* TemporaryPrefix() {
  const std::size_t directory = DirectoryLength(scratch.target);
  const std::size_t name = TemporaryBaseLength();
  if (directory + name + 2 + 20 + kRandomLetters + 1 >= PATH_MAX) return nullptr;
  char* at = scratch.temporary;
  std::memcpy(at, scratch.target, directory);
  at += directory;
  *at++ = '.';
  std::memcpy(at, scratch.target + directory, name);
  at += name;
  *at++ = '.';
  at = AppendNumber(at, static_cast<unsigned long>(getpid()));
  *at++ = '.';
  return at;
}

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

void FillRandomLetters(char* suffix) {
  std::uint64_t bits = NameSeed();
  for (std::size_t i = 0; i < kRandomLetters; ++i) {
    suffix[i] = kLetters[bits % (sizeof kLetters - 1)];
    bits /= sizeof kLetters - 1;
  }
  suffix[kRandomLetters] = '\0';
}

// The process id in `name` when it is a temporary file of the target
// (".<name>.<pid>.XXXXXX"), else 0.
pid_t WriterOf(const char* name) {
  const char* base = scratch.target + DirectoryLength(scratch.target);
  const std::size_t base_length = TemporaryBaseLength();
  if (name[0] != '.' || std::strncmp(name + 1, base, base_length) != 0) return 0;
  const char* at = name + 1 + base_length;
  if (*at++ != '.') return 0;
  unsigned long pid = 0;
  const char* digits = at;
  for (; *at >= '0' && *at <= '9'; ++at) {
    pid = pid * 10 + static_cast<unsigned long>(*at - '0');
    if (pid > 0x7FFFFFFF) return 0;
  }
  if (at == digits || *at++ != '.') return 0;
  for (std::size_t i = 0; i < kRandomLetters; ++i) {
    if (at[i] == '\0' || std::strchr(kLetters, at[i]) == nullptr) return 0;
  }
  if (at[kRandomLetters] != '\0') return 0;
  return static_cast<pid_t>(pid);
}

// Removes the target's temporary files whose writer is gone: left by a save
// that was killed between creating and renaming one. A writer that still
// runs (kill(2) finds it, or may not signal it) keeps its file; this
// process saves one file at a time, so a file with its own id is a
// leftover of an earlier process that had the same id. Best effort: what
// cannot be listed or removed stays.
void RemoveAbandonedTemporaries() {
  FolderOf(scratch.target);
  const int folder = open(scratch.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  const pid_t self = getpid();
  for (;;) {
    const ssize_t got = getdents64(folder, scratch.entries, sizeof scratch.entries);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(scratch.entries + at);
      at += entry->d_reclen;
      const pid_t writer = WriterOf(entry->d_name);
      if (writer <= 0) continue;
      if (writer != self && (kill(writer, 0) == 0 || errno != ESRCH)) continue;
      struct stat status;
      if (fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISREG(status.st_mode)) unlinkat(folder, entry->d_name, 0);
    }
  }
  close(folder);
}

// Creates ".<name>.<pid>.XXXXXX" exclusively beside scratch.target, mode
// 0666 less the umask, as scratch.temporary; returns the descriptor, or -1
// with errno set.
int CreateTemporary() {
  char* suffix = TemporaryPrefix();
  if (suffix == nullptr) {
    errno = ENAMETOOLONG;
    return -1;
  }
  for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
    FillRandomLetters(suffix);
    const int fd =
        open(scratch.temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) temporary_exists = 1;
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A file in the target's folder that has no name yet (Linux's O_TMPFILE),
// mode 0666 less the umask: a save killed before it is named leaves
// nothing behind. -1 where the system or the file system has none.
int CreateUnnamed() {
#ifdef O_TMPFILE
  if (!unnamed_temporaries) return -1;
  FolderOf(scratch.target);
  return open(scratch.folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  return -1;
#endif
}

// Gives the unnamed file `fd` the name scratch.temporary, through
// /proc/self/fd (which needs no privilege) or else AT_EMPTY_PATH (which
// needs it on older kernels). Returns 0 or an errno value.
int NameUnnamed(int fd) {
  char* suffix = TemporaryPrefix();
  if (suffix == nullptr) return ENAMETOOLONG;
  char self[40] = "/proc/self/fd/";
  *AppendNumber(self + std::strlen(self), static_cast<unsigned long>(fd)) = '\0';
  int error = EEXIST;
  for (int attempt = 0; attempt < kMaxTempAttempts && error == EEXIST; ++attempt) {
    FillRandomLetters(suffix);
    if (linkat(AT_FDCWD, self, AT_FDCWD, scratch.temporary, AT_SYMLINK_FOLLOW) == 0 ||
        linkat(fd, "", AT_FDCWD, scratch.temporary, AT_EMPTY_PATH) == 0) {
      temporary_exists = 1;
      return 0;
    }
    error = errno;
  }
  return error;
}

// Every extended attribute of scratch.target onto `fd`: user attributes and
// the access and default ACLs (which also hold the group's bits). A
// security label the new file already has with the same value is fine.
int CopyAttributes(int fd) {
  const ssize_t listed = llistxattr(scratch.target, scratch.names, sizeof scratch.names);
  if (listed < 0) return errno == ENOTSUP ? 0 : errno;  // none to keep on this file system
  for (ssize_t at = 0; at < listed;) {
    const char* name = scratch.names + at;
    at += static_cast<ssize_t>(std::strlen(name)) + 1;
    const ssize_t length = lgetxattr(scratch.target, name, scratch.value, sizeof scratch.value);
    if (length < 0) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return errno;
    }
    const auto size = static_cast<std::size_t>(length);
    if (fsetxattr(fd, name, scratch.value, size, 0) == 0) continue;
    const int error = errno;
    const ssize_t present = fgetxattr(fd, name, scratch.present, sizeof scratch.present);
    if (present != length || std::memcmp(scratch.present, scratch.value, size) != 0) return error;
  }
  return 0;
}

// A character device (say /dev/null behind a link) holds no content to keep
// safe, and renaming over it would replace the device.
int WriteToDevice(const void* bytes, std::size_t size) {
  const int fd = open(scratch.target, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = posix_io::WriteAll(fd, bytes, size);
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

// The same file gets the new bytes: its identity, links, owner, mode and
// attributes stay. Written from offset 0 and only then cut to size, so a
// failure part way leaves at worst the new bytes over the old ones.
int WriteInPlace(const void* bytes, std::size_t size) {
  const int fd = open(scratch.target, O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = posix_io::WriteAll(fd, bytes, size);
  if (error == 0 && ftruncate(fd, static_cast<off_t>(size)) != 0) error = errno;
  if (error == 0 && Flush(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Durability of the rename; the new file is complete either way, and some
// file systems cannot sync a directory, so a failure here is not reported.
void SyncDirectory() {
  FolderOf(scratch.target);
  const int fd = open(scratch.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Gives the new file `fd` the old one's owner, mode and attributes (when
// `old` is there) and the content, flushed to the disk. 0 or an errno value.
int FillTemporary(int fd, const struct stat* old, const void* bytes, std::size_t size) {
  int error = 0;
  if (old != nullptr) {
    // Owner first: a change of owner clears the set-id bits that fchmod puts back.
    if (old->st_uid != geteuid() || old->st_gid != getegid()) {
      [[maybe_unused]] const int ignored = fchown(fd, old->st_uid, old->st_gid);
    }
    if (fchmod(fd, old->st_mode & 07777) != 0) error = errno;
    if (error == 0) error = CopyAttributes(fd);
  }
  if (error == 0) error = posix_io::WriteAll(fd, bytes, size);
  // Before the rename: a crash after it must find the new content on the disk.
  if (error == 0 && Flush(fd) != 0) error = errno;
  return error;
}

// Puts the named temporary file in the target's place, or removes it.
int RenameOver(int error) {
  if (error == 0 && rename(scratch.temporary, scratch.target) != 0) error = errno;
  if (error != 0 && temporary_exists) unlink(scratch.temporary);
  temporary_exists = 0;
  if (error == 0) SyncDirectory();
  return error;
}

// The new content in a temporary file beside the target, renamed over it.
// `made` says whether a temporary file could be made at all.
int WriteTemporaryAndRename(const struct stat* old, const void* bytes, std::size_t size,
                            bool& made) {
  made = true;
  RemoveAbandonedTemporaries();
  int fd = CreateUnnamed();
  if (fd >= 0) {
    const int error = FillTemporary(fd, old, bytes, size);
    // Where it cannot be named (no /proc, say), a named file takes the content.
    const bool named = error == 0 && NameUnnamed(fd) == 0;
    const int closed = close(fd) != 0 ? errno : 0;
    if (error != 0) return error;
    if (named) return RenameOver(closed);
  }
  fd = CreateTemporary();
  if (fd < 0) {
    made = false;
    return errno;
  }
  int error = FillTemporary(fd, old, bytes, size);
  if (close(fd) != 0 && error == 0) error = errno;
  return RenameOver(error);
}

}  // namespace

int ReplaceFile(const char* path, const void* bytes, std::size_t size) {
  scratch.target[0] = '\0';
  if (path == nullptr || *path == '\0') return ENOENT;
  if (!CopyPath(scratch.target, path)) return ENAMETOOLONG;
  if (const int error = FollowLinks()) return error;

  struct stat old {};
  const bool exists = lstat(scratch.target, &old) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists) {
    if (S_ISDIR(old.st_mode)) return EISDIR;
    if (S_ISCHR(old.st_mode)) return WriteToDevice(bytes, size);
    if (!S_ISREG(old.st_mode)) return kNotRegularFile;
    // A file its owner made read-only stays as it is, as writing it in
    // place would; the rename alone would replace it.
    if (faccessat(AT_FDCWD, scratch.target, W_OK, AT_EACCESS) != 0) return errno;
    // A rename would split the file from its other names.
    if (old.st_nlink > 1) return WriteInPlace(bytes, size);
  }

  bool made = false;
  const int error = WriteTemporaryAndRename(exists ? &old : nullptr, bytes, size, made);
  // A folder the user may not write, holding a file that they may.
  if (!made && exists && (error == EACCES || error == EPERM)) return WriteInPlace(bytes, size);
  return error;
}

const char* LastTarget() { return scratch.target; }

int FollowLinksOf(const char* path, const char*& target) {
  target = scratch.target;
  if (path == nullptr || *path == '\0') return ENOENT;
  if (!CopyPath(scratch.target, path)) return ENAMETOOLONG;
  return FollowLinks();
}

void RemoveUnfinishedTemporary() {
  if (temporary_exists) unlink(scratch.temporary);
  temporary_exists = 0;
}

void SetFlushForTesting(FlushCall flush) { flush_call = flush; }

void SetUnnamedTemporariesForTesting(bool allowed) { unnamed_temporaries = allowed; }

}  // namespace posix_files

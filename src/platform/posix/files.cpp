// POSIX file reading, and the error texts of a file replacement.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/replace_file.h"

namespace {

// ASCII only: the names the program looks for are ASCII, and a byte of a
// longer UTF-8 character then matches only itself.
bool SameIgnoringCase(const char* a, const char* b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) {
      return false;
    }
  }
  return *a == *b;
}

}  // namespace

namespace {

// The names (without the folder) of the regular files in `path`'s folder
// that equal its name but for letter case, and whether the exact name
// exists, as lstat(2) sees it (an error other than "no such file" counts
// as existing: the name is there, only not to be looked at).
struct Spellings {
  bool exact = false;
  std::string folder;  // "dir/", or "" for a bare name
  std::vector<std::string> names;
};

Spellings SpellingsOf(const char* path) {
  Spellings found;
  struct stat status;
  if (lstat(path, &status) == 0 || errno != ENOENT) {
    found.exact = true;
    return found;
  }
  const std::string whole = path;
  const std::size_t slash = whole.rfind('/');
  found.folder = slash == std::string::npos ? "" : whole.substr(0, slash + 1);
  const std::string name = whole.substr(found.folder.size());
  DIR* entries = opendir(found.folder.empty() ? "." : found.folder.c_str());
  if (entries == nullptr) return found;
  while (const dirent* entry = readdir(entries)) {
    if (!SameIgnoringCase(entry->d_name, name.c_str())) continue;
    const std::string candidate = found.folder + entry->d_name;
    if (stat(candidate.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    found.names.push_back(entry->d_name);
  }
  closedir(entries);
  std::sort(found.names.begin(), found.names.end());
  return found;
}

}  // namespace

std::string FindFileIgnoringCase(const char* path) {
  if (path == nullptr || *path == '\0') return {};
  const Spellings found = SpellingsOf(path);
  return found.names.size() == 1 ? found.folder + found.names.front() : std::string(path);
}

std::vector<std::string> ClashingSpellings(const char* path) {
  if (path == nullptr || *path == '\0') return {};
  Spellings found = SpellingsOf(path);
  if (found.names.size() < 2) return {};
  return std::move(found.names);
}

// Non-blocking, so that a FIFO of that name cannot stall the editor. Only
// a regular file that is there and cannot be read has a reason: a missing
// name, a folder or a FIFO simply holds no colour file.
FileStart ReadFileStart(const char* path, std::uint8_t* bytes, std::size_t size) {
  FileStart start;
  if (path == nullptr) return start;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) start.unread_why = std::strerror(errno);
    return start;
  }
  while (start.count < size) {
    const ssize_t got = read(fd, bytes + start.count, size - start.count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      struct stat status;
      if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        start.unread_why = std::strerror(error);
        start.count = 0;
      }
    }
    if (got <= 0) break;
    start.count += static_cast<std::size_t>(got);
  }
  close(fd);
  return start;
}

SaveResult ReplaceFileAtomically(const char* path, const std::uint8_t* bytes, std::size_t size) {
  const int error = posix_files::ReplaceFile(path, bytes, size);
  if (error == 0) return {};
  SaveResult failed = SaveFailed(error == posix_files::kNotRegularFile ? "Not a regular file"
                                                                       : std::strerror(error));
  // Through a symbolic link the trouble is with the file it leads to: say
  // which (a link into a folder that is gone says only "No such file").
  const char* target = posix_files::LastTarget();
  if (path != nullptr && *target != '\0' && std::strcmp(target, path) != 0) {
    failed.why = "link to " + std::string(target) + ": " + failed.why;
  }
  return failed;
}

// POSIX file reading, and the error texts of a file replacement.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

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

std::string FindFileIgnoringCase(const char* path) {
  if (path == nullptr || *path == '\0') return {};
  struct stat status;
  if (lstat(path, &status) == 0 || errno != ENOENT) return path;
  const std::string whole = path;
  const std::size_t slash = whole.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : whole.substr(0, slash + 1);
  const std::string name = whole.substr(folder.size());
  DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
  if (entries == nullptr) return path;
  std::string found;
  int matches = 0;
  while (const dirent* entry = readdir(entries)) {
    if (!SameIgnoringCase(entry->d_name, name.c_str())) continue;
    const std::string candidate = folder + entry->d_name;
    if (stat(candidate.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    found = candidate;
    ++matches;
  }
  closedir(entries);
  return matches == 1 ? found : whole;
}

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
  if (error == posix_files::kNotRegularFile) return SaveFailed("Not a regular file");
  return SaveFailed(std::strerror(error));
}

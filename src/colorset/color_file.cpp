#include "colorset/color_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "colorset/atomic_file.h"
#include "colorset/color_codec.h"
#include "colorset/color_set.h"
#include "screen/value_cells.h"

namespace {

// Reads up to `size` bytes from the start of the file; 0 when it cannot be
// opened or read (a directory, say). Non-blocking, so that a FIFO of that
// name cannot stall the editor: no writer simply means no bytes.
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

}  // namespace

SaveResult Save(const char* Path) {
  const ColorFileBytes bytes = EncodeColorFile(gColorSet);
  return ReplaceFileAtomically(Path, bytes.data(), bytes.size());
}

void Load(const char* Path) {
  ColorFileBytes bytes{};
  const std::size_t count = ReadFileStart(Path, bytes.data(), bytes.size());
  DecodeColorFile(bytes.data(), count, gColorSet);
  Drawlist();
}

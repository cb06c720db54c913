// The one loop that writes a whole buffer to a file descriptor: the
// terminal's frames, the crash handler's restore bytes, a colour file.
#pragma once

#include <cstddef>

namespace posix_io {

// Writes all `size` bytes, going on after a short write or a signal. A
// non-blocking file that takes nothing for now (another program on the
// terminal can leave it so) is waited for with poll(2): nothing is dropped.
// Returns 0, or the errno value of the write that failed (EIO for a write
// that took nothing); then an unknown part was written. Async-signal-safe:
// the crash handler calls it.
int WriteAll(int fd, const void* bytes, std::size_t size);

}  // namespace posix_io

// Replacing a file's content on POSIX, with no allocation and only
// async-signal-safe calls, so that the crash handler saves the same way as
// the S command and the autosave do.
#pragma once

#include <cstddef>

namespace posix_files {

// Not an errno value: the name is a FIFO, a socket or a block device.
inline constexpr int kNotRegularFile = -1;

// Gives `path` the `size` bytes. Normally they go to a new file beside it
// (".<name>.XXXXXX") that is flushed to the disk and renamed over it, so
// that a crash, a full disk or a size limit at any moment leaves the old
// content or the new, never a mixture. The new file gets the old one's
// owner (where the system allows), permission bits and extended attributes,
// POSIX ACLs included; if one of them cannot be carried over, nothing is
// replaced. A symbolic link stays a link: the file it finally points to
// gets the content; another user's link in a sticky folder that everyone
// may write (as /tmp) is refused with EACCES, as open(2) refuses it under
// the kernel's protected_symlinks. Written in place instead, from offset 0 and then cut to
// `size`: a file with other hard links (so that it stays one file under all
// its names), a writable file in a folder where no new file may be created,
// and a character device. Returns 0, an errno value or kNotRegularFile; on
// failure a temporary file is removed again. One call at a time.
int ReplaceFile(const char* path, const void* bytes, std::size_t size);

// Removes the temporary file of a ReplaceFile that a crash cut short. For
// the crash handler, before it saves.
void RemoveUnfinishedTemporary();

}  // namespace posix_files

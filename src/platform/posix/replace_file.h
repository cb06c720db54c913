// Replacing a file's content on POSIX, so that the crash handler saves the
// same way as the S command and the autosave do: no allocation, no lock and
// no stdio, only calls that go straight to the kernel. Those are POSIX's
// async-signal-safe calls, and Linux's extended-attribute calls and
// getdents64, which POSIX does not list but which glibc passes to the kernel
// as they are, taking no lock.
#pragma once

#include <cstddef>

namespace posix_files {

// Not an errno value: the name is a FIFO, a socket or a block device.
inline constexpr int kNotRegularFile = -1;

// Gives `path` the `size` bytes. Normally they go to a new file beside it that
// is flushed to the disk and renamed over it, so that a crash, a full disk or a
// size limit at any moment leaves the old content or the new, never a mixture.
// The new file has no name until it is complete (Linux's O_TMPFILE, then linked
// as ".<name>.<pid>.XXXXXX" just before the rename), so that a kill leaves
// nothing behind; where the file system cannot do that, it is made under that
// name, and every save first removes the target's temporary files whose writer
// is no longer running. The new file gets the old one's owner (where the system
// allows), permission bits and extended attributes, POSIX ACLs included; if one
// of them cannot be carried over, nothing is replaced. A symbolic link stays a
// link: the file it finally points to gets the content; another user's link in
// a sticky folder that everyone may write (as /tmp) is refused with EACCES, as
// open(2) refuses it under the kernel's protected_symlinks. Written in place
// instead, from offset 0 and then cut to `size`: a file with other hard links
// (so that it stays one file under all its names), a writable file in a folder
// where no new file may be created, and a character device. Returns 0, an errno
// value or kNotRegularFile; on failure a temporary file is removed again. One
// call at a time.
int ReplaceFile(const char* path, const void* bytes, std::size_t size);

// The name whose content the last ReplaceFile gave, or tried to give, the
// bytes: its `path`, or the file that its symbolic links lead to.
const char* LastTarget();

// The same for `path` without writing anything: the name that finally
// holds its content, through its symbolic links (which may not exist
// yet). Returns 0 or an errno value. One call at a time, as ReplaceFile.
int FollowLinksOf(const char* path, const char*& target);

// Removes the temporary file of a ReplaceFile that a crash cut short. For
// the crash handler, before it saves.
void RemoveUnfinishedTemporary();

// For tests: the call that flushes the new content to the disk before it
// takes the old file's place (nullptr: fsync(2)), so that a test can make
// it fail or stop the writer there; and whether files without a name are
// tried, so that a test can take the way of a file system without them.
using FlushCall = int (*)(int fd);
void SetFlushForTesting(FlushCall flush);
void SetUnnamedTemporariesForTesting(bool allowed);

}  // namespace posix_files

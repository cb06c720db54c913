// Whether two stat(2) records describe one file.
#pragma once

#include <sys/stat.h>

// An inode number is unique only within its file system: two files on two
// file systems may share one, and must not be taken for one file.
inline bool SameFileRecord(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

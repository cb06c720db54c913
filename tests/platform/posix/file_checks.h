// What the POSIX file tests look at: a colour file's bytes and a file's
// permission bits.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "colorset/color_codec.h"
#include "colorset/color_set.h"
#include "editor_fixture.h"

// The bytes a save of `set` writes.
inline Bytes ColorFileOf(const ColorSet& set) {
  const ColorFileBytes bytes = EncodeColorFile(set);
  return Bytes(bytes.begin(), bytes.end());
}

// Permission, set-id and sticky bits of the file `path` names.
inline mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

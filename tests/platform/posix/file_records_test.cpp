// The identity rule behind "an output that is an input file, by any name, is
// refused": one file is one device and one inode number, never the inode
// number alone.
#include "platform/posix/file_records.h"

#include <gtest/gtest.h>

namespace {

struct stat Record(dev_t device, ino_t inode) {
  struct stat record {};
  record.st_dev = device;
  record.st_ino = inode;
  return record;
}

TEST(FileRecords, OneFileIsOneDeviceAndOneInode) {
  struct Case {
    dev_t device_a;
    ino_t inode_a;
    dev_t device_b;
    ino_t inode_b;
    bool same;
  };
  const Case cases[] = {
      {8, 1234, 8, 1234, true},   // one file under two names
      {8, 1234, 9, 1234, false},  // the same inode number on another file system
      {8, 1234, 8, 1235, false},  // another file of the same file system
      {8, 1234, 9, 1235, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFileRecord(Record(c.device_a, c.inode_a), Record(c.device_b, c.inode_b)), c.same)
        << c.device_a << ":" << c.inode_a << " and " << c.device_b << ":" << c.inode_b;
  }
}

}  // namespace

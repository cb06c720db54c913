// Which names Windows takes for its devices: the last part of a path,
// whatever its letter case, extension or trailing blanks; NUL is no
// refusal, and names the system takes literally are files.
#include "platform/windows/device_names.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceNamesTest, TheLastPartOfAPathWithAnyExtensionNamesTheDevice) {
  const struct {
    const char* path;
    const char* device;
  } kCases[] = {
      {"CON", "CON"},
      {"con", "CON"},
      {"Prn.txt", "PRN"},
      {"aux.col", "AUX"},
      {"COM1", "COM1"},
      {"com9.tar.gz", "COM9"},
      {"LPT1", "LPT1"},
      {"lpt9.Col", "LPT9"},
      {"COM\xC2\xB9", "COM\xC2\xB9"},
      {"C:\\data\\COM3.txt", "COM3"},
      {"sub/aux", "AUX"},
      {"C:con", "CON"},
      {"CON ", "CON"},
      {"CON .txt", "CON"},
      {"COM1:", "COM1"},
      // Files, not devices.
      {"NUL", ""},
      {"nul.txt", ""},
      {"COM0", ""},
      {"COM10", ""},
      {"LPT", ""},
      {"CONSOLE", ""},
      {"console.txt", ""},
      {"ACON", ""},
      {"Kelvar.Col", ""},
      {"con\\Kelvar.Col", ""},
      {"\\\\?\\C:\\data\\CON", ""},
      {"\\\\.\\COM1", ""},
      {"", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ReservedDeviceName(c.path), c.device) << c.path;
  }
}

}  // namespace

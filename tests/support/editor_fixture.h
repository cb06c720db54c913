// A fixture for tests that run the program on the headless console: a fresh
// working directory, the built-in colour set, a new scripted console.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/headless_backend.h"

using Bytes = std::vector<std::uint8_t>;

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const TextScreen& Screen() const { return ConsoleScreen(); }

  // Files in the working directory of the test.
  static bool Exists(const std::string& name);
  static Bytes ReadBytes(const std::string& name);
  static void WriteBytes(const std::string& name, const Bytes& bytes);

  HeadlessBackend console;
  std::string directory;

 private:
  std::string previous_directory_;
};

// The 116 bytes of a colour data file holding the built-in defaults.
Bytes DefaultColorFileBytes();

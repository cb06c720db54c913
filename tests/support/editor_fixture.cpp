/*
 * Gives a test its own directory and console, and takes both away afterwards. SetUp makes a
 * randomly named directory, enters it, resets the editor and installs the headless console;
 * TearDown undoes this in reverse. The file helpers take names relative to that directory, so they
 * depend on SetUp having changed into it.
 */
#include "editor_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "colorset/color_file.h"
#include "colorset/color_set.h"
#include "interaction/startup.h"

namespace fs = std::filesystem;

namespace {

// A new directory "hue-XXXXXX" in `parent` (the portable mkdtemp: tests of
// several processes share the parent); "" when none could be made.
std::string MakeUniqueDirectory(const fs::path& parent) {
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "hue-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    std::error_code error;
    // False without an error means that the name is already taken, perhaps by another process;
    // either way the next attempt draws a new name.
    if (fs::create_directory(parent / name, error)) return (parent / name).string();
  }
  return "";
}

}  // namespace

void EditorTest::SetUp() {
  previous_directory_ = fs::current_path().string();
  const char* base = std::getenv("HUE_TEST_TMP");
  fs::path parent = base ? fs::path(base) : fs::temp_directory_path();
  fs::create_directories(parent);
  directory = MakeUniqueDirectory(parent);
  // A failure here returns from SetUp, before the process changes directory or installs the
  // console.
  ASSERT_FALSE(directory.empty()) << "no fresh directory in " << parent;
  fs::current_path(directory);
  huecrafterium::ResetEditorState();
  InstallConsoleBackend(&console);
}

void EditorTest::TearDown() {
  InstallConsoleBackend(nullptr);
  // Leave the directory before deleting it: Windows refuses to remove a current directory.
  fs::current_path(previous_directory_);
  std::error_code ignored;
  fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(directory, ignored);
}

bool EditorTest::Exists(const std::string& name) {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(name, ignored));
}

Bytes EditorTest::ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void EditorTest::WriteBytes(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes DefaultColorFileBytes() {
  const std::string header = "Kelvarnstoke(tm) Color Data File";
  Bytes bytes(header.begin(), header.end());
  // File order: 15 x5, 9 x4, 12 x5, 10 x5, 0 x5, 3 x5, 14, 1, 15, 15, 3, 3, 7 x7.
  const int words[42] = {15, 15, 15, 15, 15, 9, 9, 9, 9, 12, 12, 12, 12, 12,
                         10, 10, 10, 10, 10, 0, 0, 0, 0, 0,  3,  3,  3,  3,
                         3,  14, 1,  15, 15, 3, 3, 7, 7, 7,  7,  7,  7,  7};
  for (int word : words) {
    // Low byte first: 15 becomes 0F 00. With the 32 header bytes, 42 words give 32 + 84 = 116.
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFF));
  }
  return bytes;
}

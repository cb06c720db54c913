// Finding "Kelvar.Col" under another spelling, on a file system that tells
// letter cases apart (Windows' does not, so it has nothing to find).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "colorset/color_file.h"
#include "colorset/color_set.h"
#include "colorset_tables.h"
#include "editor_fixture.h"
#include "file_checks.h"

namespace fs = std::filesystem;

namespace {

using FileNameCase = EditorTest;

// On a file system that tells letter cases apart: with no "Kelvar.Col",
// the one file whose name matches it in another case is read, and S writes
// back to that file; the exact name always wins, and several other
// spellings count as no file at all.
TEST_F(FileNameCase, AnotherSpellingOfTheNameIsReadAndWrittenBack) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> files;  // name, DistinctSet base (0: a folder)
    int loaded;                                      // DistinctSet base, 0: the defaults
    const char* saved_to;
  };
  const Case cases[] = {
      {"only the capitals", {{"KELVAR.COL", 3}}, 3, "KELVAR.COL"},
      {"only small letters", {{"kelvar.col", 4}}, 4, "kelvar.col"},
      {"the exact name wins", {{"Kelvar.Col", 5}, {"KELVAR.COL", 6}}, 5, "Kelvar.Col"},
      {"two other spellings", {{"KELVAR.COL", 7}, {"kelvar.col", 8}}, 0, "Kelvar.Col"},
      {"a folder is no file", {{"KELVAR.COL", 0}}, 0, "Kelvar.Col"},
      {"a longer name is another file", {{"KELVAR.COL.bak", 9}}, 0, "Kelvar.Col"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path place = fs::path(directory) / ("case" + std::to_string(number++));
    fs::create_directory(place);
    fs::current_path(place);
    for (const auto& [name, base] : c.files) {
      if (base == 0) {
        fs::create_directory(name);
      } else {
        WriteBytes(name, ColorFileOf(DistinctSet(base)));
      }
    }
    gColorSet = ColorSet{};
    Load(kColorFileName);
    EXPECT_EQ(gColorSet, c.loaded ? DistinctSet(c.loaded) : ColorSet{});

    gColorSet = DistinctSet(-50);
    ASSERT_TRUE(Save(kColorFileName).ok);
    EXPECT_EQ(ReadBytes(c.saved_to), ColorFileOf(DistinctSet(-50)));
    for (const auto& [name, base] : c.files) {
      if (base != 0 && std::string(name) != c.saved_to) {
        EXPECT_EQ(ReadBytes(name), ColorFileOf(DistinctSet(base))) << name;
      }
    }
    // The autosave keeps its own name whatever Load found.
    ASSERT_TRUE(Save(kAutoSaveFileName).ok);
    EXPECT_TRUE(Exists(kAutoSaveFileName));
  }
}

}  // namespace

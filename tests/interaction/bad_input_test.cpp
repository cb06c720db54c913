// Whatever lies at "Kelvar.Col", the editor starts with the colours that the
// file's first bytes prescribe and shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "colorset/color_set.h"
#include "editor_keys.h"
#include "platform_support.h"

namespace {

using namespace editor_test;
namespace fs = std::filesystem;

// Starts the editor on a missing, damaged, odd or oversized colour file and compares the painted
// grid and the final gColorSet with a set worked out beforehand. A case pairs a function that
// creates the input with the ColorSet it leads to, and the one test body runs that function before
// the editor. The expected sets follow one rule: without the exact header the defaults stand, and
// behind it the words present replace defaults while absent ones keep theirs. The header takes 32
// bytes, so the first 16-bit word lies at offset 32.
const std::string kHeader = "Kelvarnstoke(tm) Color Data File";

Bytes HeaderThen(const Bytes& rest) {
  Bytes bytes(kHeader.begin(), kHeader.end());
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

// mt19937 yields a fixed sequence for a given seed, so a case can call this again with the same
// arguments to get the bytes it wrote.
Bytes RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

void Put(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A file of `size` bytes that holds `start` and then only holes.
void WriteSparse(const std::string& name, const Bytes& start, std::uintmax_t size) {
  Put(name, start);
  // Put has closed its stream by now, so the new size applies to the finished file, and the added
  // range reads as zeros.
  fs::resize_file(name, size);
}

ColorSet AllZero() {
  ColorSet set;
  for (int row = 0; row < 35; ++row) {
    for (int column = 0; column < 2; ++column) {
      if (kGrid[row][column] != nullptr) set.*kGrid[row][column] = 0;
    }
  }
  // The loop reaches just the members that the grid points to; the whole-set comparison at the end
  // of the test needs these four cleared too.
  set.sGLOBFCAmt = set.sGLOBFCDate = set.sGLOBFCAcc = set.sGLOBStatusFC = 0;
  return set;
}

struct InputCase {
  std::string name;
  std::function<void()> make;  // puts something at "Kelvar.Col"
  ColorSet expected;
};
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class ColorFileInput : public EditorTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(ColorFileInput, StartsWithThePrescribedColours) {
  const InputCase& c = GetParam();
  c.make();
  // GTEST_SKIP inside make returns from that function alone, so the test body has to stop here
  // itself.
  if (IsSkipped()) return;
  console.Check([&c](const TextScreen& s) {
    ASSERT_EQ(s.Rows(), 50);
    for (int row = 0; row < 35; ++row) {
      for (int column = 0; column < 2; ++column) {
        // A number wider than the cell runs on to its right.
        const std::string shown = Shown(c.expected, row, column);
        const int first = CellColumn(column);
        EXPECT_EQ(RowText(s, 8 + row, first, first + static_cast<int>(shown.size()) - 1), shown)
            << "grid row " << row << ", column " << column;
      }
    }
    EXPECT_EQ(CellLook(s, 0, 1), "EE");
  });
  QuitAndExpectOk(console);
  EXPECT_EQ(gColorSet, c.expected);
}

ColorSet With(std::function<void(ColorSet&)> change) {
  ColorSet set;
  change(set);
  return set;
}

// A full file has 116 bytes, 32 of header plus 42 words, so RandomBytes has the right length and
// fails on its header alone.
INSTANTIATE_TEST_SUITE_P(
    Files, ColorFileInput,
    ::testing::Values(
        InputCase{"Missing", [] {}, ColorSet{}},
        InputCase{"Empty", [] { Put("Kelvar.Col", {}); }, ColorSet{}},
        InputCase{"RandomBytes", [] { Put("Kelvar.Col", RandomBytes(116, 7)); }, ColorSet{}},
        InputCase{"LongRandomBytes", [] { Put("Kelvar.Col", RandomBytes(70000, 11)); }, ColorSet{}},
        InputCase{"HeaderMissingItsLastByte",
                  [] { Put("Kelvar.Col", Bytes(kHeader.begin(), kHeader.end() - 1)); }, ColorSet{}},
        InputCase{"HeaderInOtherCase",
                  [] {
                    Bytes bytes = DefaultColorFileBytes();
                    bytes[0] = 'k';
                    // A first word of 1 differs from the default, so an accepted header would show
                    // in the first cell.
                    bytes[32] = 1;
                    Put("Kelvar.Col", bytes);
                  },
                  ColorSet{}},
        InputCase{"HeaderWithNulInside",
                  [] {
                    Bytes bytes = ColorFileWith({{32, 1}});
                    bytes[20] = 0;
                    Put("Kelvar.Col", bytes);
                  },
                  ColorSet{}},
        InputCase{"HeaderOnly", [] { Put("Kelvar.Col", HeaderThen({})); }, ColorSet{}},
        InputCase{"EndsInsideTheSecondWord",
                  [] {
                    // The first pair is the little-endian word 2; the lone 0x04 counts as the low
                    // byte of the second word, which becomes 4.
                    Put("Kelvar.Col", HeaderThen({0x02, 0x00, 0x04}));
                  },
                  With([](ColorSet& s) {
                    s.sGLOBFCName = 2;
                    s.sGLOBFCAmt = 4;
                  })},
        InputCase{"RandomWordsAfterTheHeader",
                  [] { Put("Kelvar.Col", HeaderThen(RandomBytes(84, 3))); }, With([](ColorSet& s) {
                    // The words as the file holds them, in file order.
                    const Bytes words = RandomBytes(84, 3);
                    for (int i = 0; i < 42; ++i) {
                      // Low byte first: 0x34, 0x12 gives 0x1234, and 0xFF, 0xFF gives 65535, which
                      // the cast turns into -1.
                      s.*kFileWords[i].member =
                          static_cast<std::int16_t>(words[2 * i] | (words[2 * i + 1] << 8));
                    }
                  })},
        InputCase{"HugeSparseWithoutHeader",
                  [] { WriteSparse("Kelvar.Col", {}, std::uintmax_t{1} << 32); }, ColorSet{}},
        InputCase{"HugeSparseAfterHeader",
                  [] { WriteSparse("Kelvar.Col", HeaderThen({}), std::uintmax_t{1} << 32); },
                  AllZero()},
        InputCase{"Directory", [] { fs::create_directory("Kelvar.Col"); }, ColorSet{}},
        InputCase{"DanglingSymlink",
                  [] {
                    if (!MakeSymlink("nowhere.col", "Kelvar.Col")) GTEST_SKIP() << kNoSymlinks;
                  },
                  ColorSet{}}),
    [](const auto& info) { return info.param.name; });

}  // namespace

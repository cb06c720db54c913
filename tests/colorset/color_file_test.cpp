// The 116-byte colour data file: its layout, and what Load makes of any
// content a file of that name may have.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "colorset/color_codec.h"
#include "colorset/color_file.h"
#include "colorset/color_set.h"
#include "colorset_tables.h"
#include "console/conio.h"
#include "editor_fixture.h"
#include "platform_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kHeader = "Kelvarnstoke(tm) Color Data File";

// The file that the built-in defaults make.
const Bytes kDefaultFile = [] {
  Bytes bytes(kHeader.begin(), kHeader.end());
  const Bytes words = {
      0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00,  // plain foregrounds
      0x09, 0x00, 0x09, 0x00, 0x09, 0x00, 0x09, 0x00,              // tagged
      0x0C, 0x00, 0x0C, 0x00, 0x0C, 0x00, 0x0C, 0x00, 0x0C, 0x00,  // unpaid
      0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x00,  // paid
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // on hold
      0x03, 0x00, 0x03, 0x00, 0x03, 0x00, 0x03, 0x00, 0x03, 0x00,  // alternate expense
      0x0E, 0x00, 0x01, 0x00,                                      // cursor
      0x0F, 0x00, 0x0F, 0x00, 0x03, 0x00, 0x03, 0x00,              // paydays, totals
      0x07, 0x00, 0x07, 0x00, 0x07, 0x00, 0x07, 0x00, 0x07, 0x00,  // plain backgrounds
      0x07, 0x00, 0x07, 0x00,
  };
  bytes.insert(bytes.end(), words.begin(), words.end());
  return bytes;
}();

// A file with `set`'s words, built from the offsets table.
Bytes FileOf(const ColorSet& set, const std::string& header = kHeader) {
  Bytes bytes(116, 0);
  std::copy(header.begin(), header.end(), bytes.begin());
  for (const FileWord& w : kFileWords) {
    const auto bits = static_cast<std::uint16_t>(set.*w.member);
    bytes[w.offset] = static_cast<std::uint8_t>(bits & 0xFF);
    bytes[w.offset + 1] = static_cast<std::uint8_t>(bits >> 8);
  }
  return bytes;
}

Bytes Prefix(const Bytes& bytes, std::size_t count) {
  return Bytes(bytes.begin(), bytes.begin() + count);
}

using ColorFileTest = EditorTest;

TEST_F(ColorFileTest, DefaultsSaveAsTheExact116Bytes) {
  ASSERT_EQ(kDefaultFile.size(), 116u);
  ASSERT_TRUE(Save(kColorFileName).ok);
  EXPECT_EQ(ReadBytes(kColorFileName), kDefaultFile);
  EXPECT_EQ(FileOf(ColorSet{}), kDefaultFile);  // the offsets table agrees with the listing
}

TEST_F(ColorFileTest, EachWordLiesAtItsOffsetLowByteFirst) {
  // Values chosen so that both bytes of every word differ and signs show.
  ColorSet set = DistinctSet(0x0100);
  set.sGLOBFCName = -32768;
  set.sGLOBFCAmt = 32767;
  set.sGLOBStatusFC = -1;
  set.sGLOBBCTot = 100;
  gColorSet = set;
  ASSERT_TRUE(Save(kColorFileName).ok);
  const Bytes bytes = ReadBytes(kColorFileName);
  ASSERT_EQ(bytes.size(), 116u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 32), kHeader);
  EXPECT_EQ(bytes, FileOf(set));
  EXPECT_EQ(bytes[32], 0x00);  // sGLOBFCName -32768
  EXPECT_EQ(bytes[33], 0x80);
  EXPECT_EQ(bytes[34], 0xFF);  // sGLOBFCAmt 32767
  EXPECT_EQ(bytes[35], 0x7F);
  EXPECT_EQ(bytes[40], 0xFF);  // sGLOBStatusFC -1
  EXPECT_EQ(bytes[41], 0xFF);
  EXPECT_EQ(bytes[114], 100);  // sGLOBBCTot 100
  EXPECT_EQ(bytes[115], 0x00);
}

TEST_F(ColorFileTest, SaveThenLoadGivesBackEveryValue) {
  ColorSet set = DistinctSet(-20);  // -20..21: in and out of range
  set.sGLOBFCAmt = -32768;          // the four without a cell
  set.sGLOBFCDate = 32767;
  set.sGLOBFCAcc = -1;
  set.sGLOBStatusFC = 100;
  set.sGLOBBCCursor = 16;
  gColorSet = set;
  ASSERT_TRUE(Save(kColorFileName).ok);
  gColorSet = ColorSet{};
  Load(kColorFileName);
  EXPECT_EQ(gColorSet, set);
}

TEST_F(ColorFileTest, LoadTakesWhatTheFileHoldsAndNothingElse) {
  const ColorSet before = DistinctSet(0x7F00);  // high bytes 0x7F, to show which are kept
  const ColorSet in_file = DistinctSet(-100);
  const Bytes file = FileOf(in_file);

  // The set after a load of the first `words` words and, if `odd`, one more byte.
  auto partly = [&](int words, bool odd) {
    ColorSet set = before;
    for (int i = 0; i < words; ++i) set.*kFileWords[i].member = in_file.*kFileWords[i].member;
    if (odd) {
      std::int16_t& v = set.*kFileWords[words].member;
      v = static_cast<std::int16_t>((static_cast<std::uint16_t>(v) & 0xFF00) |
                                    file[32 + 2 * words]);
    }
    return set;
  };

  std::string one_letter = kHeader;
  one_letter[31] = 'f';  // "Data Filf"
  std::string upper = "KELVARNSTOKE(TM) COLOR DATA FILE";
  std::string nul_inside = kHeader;
  nul_inside[31] = '\0';
  Bytes longer = file;
  longer.insert(longer.end(), 200, 0x55);
  std::mt19937 random(12345);
  Bytes noise(116);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());

  struct Case {
    const char* what;
    bool present;
    Bytes content;
    ColorSet expected;
  };
  const Case cases[] = {
      {"missing file", false, {}, before},
      {"empty file", true, {}, before},
      {"31 header bytes", true, Prefix(file, 31), before},
      {"exactly the 32 header bytes", true, Prefix(file, 32), before},
      {"header wrong in one letter", true, FileOf(in_file, one_letter), before},
      {"header differing only in case", true, FileOf(in_file, upper), before},
      {"NUL inside the header", true, FileOf(in_file, nul_inside), before},
      {"random bytes", true, noise, before},
      {"header and the first byte of a word", true, Prefix(file, 33), partly(0, true)},
      {"ends after two words and a byte", true, Prefix(file, 37), partly(2, true)},
      {"ends after ten words", true, Prefix(file, 52), partly(10, false)},
      {"ends inside the last word", true, Prefix(file, 115), partly(41, true)},
      {"whole file", true, file, in_file},
      {"longer than 116 bytes", true, longer, in_file},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(kColorFileName);
    if (c.present) WriteBytes(kColorFileName, c.content);
    gColorSet = before;
    Load(kColorFileName);
    EXPECT_EQ(gColorSet, c.expected);
  }
}

TEST_F(ColorFileTest, LoadOfSomethingThatIsNotAFileChangesNothing) {
  const ColorSet before = DistinctSet(50);

  ASSERT_TRUE(fs::create_directory(kColorFileName));
  gColorSet = before;
  Load(kColorFileName);
  EXPECT_EQ(gColorSet, before) << "directory";
  fs::remove(kColorFileName);

  // No writer: the load must not wait for one.
  if (MakeFifo(kColorFileName)) {
    FailAfter(10);
    Load(kColorFileName);
    FailAfter(0);
    EXPECT_EQ(gColorSet, before) << "FIFO";
    fs::remove(kColorFileName);
  } else {
    std::printf("FIFO case skipped: %s\n", kNoFifos);
  }

  Load(nullptr);
  EXPECT_EQ(gColorSet, before) << "no name";
}

TEST_F(ColorFileTest, AHugeFileLoadsItsFirst42Words) {
  const ColorSet in_file = DistinctSet(-7);
  WriteBytes(kColorFileName, FileOf(in_file));
  fs::resize_file(kColorFileName, std::uintmax_t{1} << 30);  // sparse: costs no disk
  Load(kColorFileName);
  EXPECT_EQ(gColorSet, in_file);
}

// Whatever the bytes: a file without the header changes nothing, and one
// with it reads back as the old file with its first bytes overwritten.
TEST(ColorFileDecode, AnyBytesDecodeSafely) {
  std::mt19937 random(2024);
  const Bytes header(kHeader.begin(), kHeader.end());
  for (int round = 0; round < 20000; ++round) {
    Bytes bytes(random() % 300);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    if (round % 2 == 0 && bytes.size() >= 32)
      std::copy(header.begin(), header.end(), bytes.begin());
    ColorSet set = DistinctSet(static_cast<int>(random() % 1000) - 500);
    const Bytes old_file = FileOf(set);

    const bool matched = DecodeColorFile(bytes.data(), bytes.size(), set);
    Bytes expected = old_file;
    if (bytes.size() >= 32 && Prefix(bytes, 32) == header) {
      ASSERT_TRUE(matched);
      std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 116), expected.begin());
    } else {
      ASSERT_FALSE(matched);
    }
    ASSERT_EQ(FileOf(set), expected) << "round " << round << ", " << bytes.size() << " bytes";
  }
}

}  // namespace

// The PC screen font: what each code shows, and back.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/cp437.h"
#include "east_asian_width.h"

namespace {

TEST(Cp437, CodesShowTheirPcGlyphs) {
  struct Case {
    int code;
    const char* glyph;
  };
  const Case cases[] = {
      {0x00, " "},      {0x01, "☺"}, {0x07, "•"}, {0x0A, "◙"}, {0x0D, "♪"}, {0x10, "►"},
      {0x11, "◄"},      {0x1B, "←"}, {0x1E, "▲"}, {0x1F, "▼"}, {0x20, " "}, {0x41, "A"},
      {0x7E, "~"},      {0x7F, "⌂"}, {0x80, "Ç"}, {0x9E, "₧"}, {0xA8, "¿"}, {0xB0, "░"},
      {0xB3, "│"},      {0xBA, "║"}, {0xBB, "╗"}, {0xBF, "┐"}, {0xC0, "└"}, {0xC4, "─"},
      {0xC8, "╚"},      {0xC9, "╔"}, {0xCD, "═"}, {0xD9, "┘"}, {0xDA, "┌"}, {0xDB, "█"},
      {0xE0, "α"},      {0xE1, "ß"}, {0xE6, "µ"}, {0xF9, "∙"}, {0xFA, "·"}, {0xFE, "■"},
      {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437GlyphUtf8(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
  }
  EXPECT_EQ(Cp437ToUtf8("\xDA\xC4\xBF A\x1E"), "┌─┐ A▲");
}

// Checked against Unicode's own table: the program's copy is what decides
// which glyphs a terminal set for East Asian text may draw two cells wide.
TEST(Cp437, AmbiguousWidthIsUnicodesEastAsianWidthA) {
  for (int code = 0; code < 256; ++code) {
    const std::string width = unicode_data::EastAsianWidth(kCp437ToUnicode[code]);
    EXPECT_EQ(Cp437AmbiguousWidth(static_cast<std::uint8_t>(code)), width == "A")
        << "code " << code << " (" << Cp437GlyphUtf8(static_cast<std::uint8_t>(code))
        << ") is of width " << width;
  }
}

TEST(Cp437, EveryGlyphLeadsBackToItsCode) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = kCp437ToUnicode[code];
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " shown twice";
    // ASCII (the control characters included) stands for itself, so a
    // picture of a control code below 0x20 maps back to its picture's code.
    if (glyph >= 0x80) {
      EXPECT_EQ(UnicodeToCp437(glyph), code) << "code " << code;
    }
  }
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
  EXPECT_EQ(UnicodeToCp437(U'\n'), '\n');
  EXPECT_EQ(UnicodeToCp437(U'▲'), 0x1E);
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(UnicodeToCp437(U'😀'), -1);
}

TEST(Cp437, ProgramTextsAreConvertedWhileCompiling) {
  static constexpr Cp437Text kText{u8"│ ▲=up ╔═╗ é\n\r"};
  static_assert(kText.length == 14);
  EXPECT_EQ(kText.view(), std::string_view("\xB3 \x1E=up \xC9\xCD\xBB \x82\n\r"));
}

// Text from outside shown in the PC font: what the font cannot show, and
// what would move the cursor, is a '?' each.
TEST(Cp437, TextFromOutsideInThePcFont) {
  const struct {
    const char* utf8;
    const char* codes;
  } cases[] = {
      {"Kelvar.Col", "Kelvar.Col"},
      {"caf\xC3\xA9", "caf\x82"},
      {"\xE2\x96\x91", "\xB0"},
      {"a\x1B[2Jb", "a?[2Jb"},
      {"tab\there", "tab?here"},
      {"del\x7F", "del\x7F"},
      {"euro \xE2\x82\xAC", "euro ?"},
      {"\xC2\x85", "?"},
      {"\xFF", "?"},
      {"\xC3"
       "A",
       "?A"},
      {"cut \xE2\x96", "cut ?"},
      {"\xC0\xAF", "??"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.codes) << c.utf8;
}

}  // namespace

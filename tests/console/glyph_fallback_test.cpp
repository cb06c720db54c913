// The glyphs a terminal without UTF-8 shows for the PC font: line drawing
// for the box characters, ASCII look-alikes for the rest.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/glyph_fallback.h"

namespace {

// Checks both halves of what Cp437Fallback returns for a code: an ASCII look-alike and a
// line-drawing shape. AsciiOf joins the look-alikes of a whole text, so that program texts can be
// compared as a reader would see them. Two loops over all 256 codes then hold the general rules,
// and a table pairs single, double and mixed box characters with the shape they share.
std::string AsciiOf(std::string_view codes) {
  std::string out;
  for (char code : codes) out += Cp437Fallback(static_cast<std::uint8_t>(code)).ascii;
  return out;
}

TEST(GlyphFallback, ProgramTextsReadSensiblyInAscii) {
  struct Case {
    std::string_view codes;
    const char* ascii;
  };
  static constexpr Cp437Text kKeys{u8"▲=up ▼=down ◄=left ►=right"};
  static constexpr Cp437Text kFrame{u8"┌──┐│└──┘├┤┬┴┼"};
  static constexpr Cp437Text kHelp{u8"╔══╗║╚══╝"};
  static constexpr Cp437Text kLetters{u8"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜáíóúñÑ"};
  static constexpr Cp437Text kShades{u8"░▒▓█▄▌▐▀■"};
  static constexpr Cp437Text kSigns{u8"←→↑↓ ±≥≤÷≈° ½¼ «» ¿¡ £¥¢ ß µ ²"};
  // Single and double frames stay apart only in their horizontal lines, - against =; corners and
  // tees are + in both, and verticals are |.
  const Case cases[] = {
      {kKeys.view(), "^=up v=down <=left >=right"},
      {kFrame.view(), "+--+|+--++++++"},
      {kHelp.view(), "+==+|+==+"},
      {kLetters.view(), "CueaaaaceeeiiiAAEaAooouuyOUaiounN"},
      {kShades.view(), "#########"},
      {kSigns.view(), "<>^v +></~o // <> ?! LYc B u 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiOf(c.codes), c.ascii);
}

TEST(GlyphFallback, EveryCodeHasPrintableAsciiAndAsciiStaysItself) {
  for (int code = 0; code < 256; ++code) {
    const char ascii = Cp437Fallback(static_cast<std::uint8_t>(code)).ascii;
    EXPECT_TRUE(ascii >= 0x20 && ascii <= 0x7E) << "code 0x" << std::hex << code;
    // 0x7F is left out of the identity rule: in the PC font it is a picture, not ASCII, so it
    // needs a look-alike.
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(ascii, code) << "code 0x" << std::hex << code;
    }
  }
  EXPECT_EQ(Cp437Fallback(0x00).ascii, ' ');
  EXPECT_EQ(Cp437Fallback(0xFF).ascii, ' ');  // no-break space
}

TEST(GlyphFallback, BoxCharactersAndOnlyThoseUseLineDrawing) {
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = kCp437ToUnicode[code];
    // The range is Unicode's Box Drawing block. Shades and solid blocks start at U+2580, just past
    // it, so they must give kNone.
    const bool box = glyph >= U'\u2500' && glyph <= U'\u257F';
    EXPECT_EQ(Cp437Fallback(static_cast<std::uint8_t>(code)).line != LineGlyph::kNone, box)
        << "code 0x" << std::hex << code;
  }
}

TEST(GlyphFallback, DoubleLinesTakeTheShapeOfTheSingleOnes) {
  struct Case {
    // A box character is three bytes in UTF-8, and the literal's terminator makes four.
    Cp437Text<4> single;
    Cp437Text<4> doubled;
    // Mixed characters join a single line to a double one. Straight lines have no such form, so
    // their rows repeat the double one.
    Cp437Text<4> mixed;
    LineGlyph line;
  };
  const Case cases[] = {
      {u8"─", u8"═", u8"═", LineGlyph::kHLine},    {u8"│", u8"║", u8"║", LineGlyph::kVLine},
      {u8"┌", u8"╔", u8"╒", LineGlyph::kULCorner}, {u8"┐", u8"╗", u8"╖", LineGlyph::kURCorner},
      {u8"└", u8"╚", u8"╙", LineGlyph::kLLCorner}, {u8"┘", u8"╝", u8"╛", LineGlyph::kLRCorner},
      {u8"├", u8"╠", u8"╞", LineGlyph::kLTee},     {u8"┤", u8"╣", u8"╢", LineGlyph::kRTee},
      {u8"┴", u8"╩", u8"╨", LineGlyph::kBTee},     {u8"┬", u8"╦", u8"╤", LineGlyph::kTTee},
      {u8"┼", u8"╬", u8"╪", LineGlyph::kPlus},
  };
  for (const Case& c : cases) {
    for (const char* glyph : {c.single.c_str(), c.doubled.c_str(), c.mixed.c_str()}) {
      // Each text holds one character, so its first byte after conversion is the code to look up.
      EXPECT_EQ(Cp437Fallback(static_cast<std::uint8_t>(glyph[0])).line, c.line)
          << "code 0x" << std::hex << (static_cast<unsigned>(glyph[0]) & 0xFF);
    }
  }
}

}  // namespace

// The UTF-8 decoder, byte by byte: characters, and what is not one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/utf8.h"

namespace {

// U+FFFD is also a real character, so a decoded EF BF BD looks the same in the result as a refused
// byte.
constexpr char32_t kBad = U'\uFFFD';

// Every character of `bytes`, kBad for each invalid byte and each character
// cut short (the byte that cuts it is read again).
std::vector<char32_t> Decode(std::string_view bytes) {
  std::vector<char32_t> out;
  Utf8Decoder decoder;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    switch (decoder.Feed(static_cast<std::uint8_t>(bytes[i]))) {
      case Utf8Decoder::Result::kMore:
        break;
      case Utf8Decoder::Result::kCharacter:
        out.push_back(decoder.Character());
        break;
      case Utf8Decoder::Result::kInvalid:
        out.push_back(kBad);
        break;
      case Utf8Decoder::Result::kCutShort:
        out.push_back(kBad);
        // Cancels the loop's own step so that the same byte is fed again as a possible start. In
        // E2 C3 A9, C3 ends the first character and then leads é. A first byte has nothing to cut
        // short, so i is at least 1 here.
        --i;
        break;
    }
  }
  // Bytes that end inside a character give one mark for the whole remainder: E2 94 yields one, not
  // two.
  if (decoder.Pending()) out.push_back(kBad);
  return out;
}

// Feed and Character must stay constexpr, or this stops the build. The && chain also feeds the
// bytes in order.
static_assert(
    [] {
      Utf8Decoder decoder;
      return decoder.Feed(0xE2) == Utf8Decoder::Result::kMore &&
             decoder.Feed(0x94) == Utf8Decoder::Result::kMore &&
             decoder.Feed(0x80) == Utf8Decoder::Result::kCharacter && decoder.Character() == U'─';
    }(),
    "works while compiling");

TEST(Utf8Decoder, DecodesCharactersAndRefusesWhatIsNone) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<char32_t> expected;
  };
  // In E0 80 80 one mark covers the lead and its out-of-range second byte, and the leftover 80
  // gets the other; F4 90 80 80 leaves two such bytes, hence three marks. Literals are split
  // before "A" because a hex escape would swallow it as another digit.
  const Case cases[] = {
      {"ASCII", "A~", {U'A', U'~'}},
      {"two bytes", "\xc3\xa9", {U'é'}},
      {"three bytes", "\xe2\x94\x80", {U'─'}},
      {"four bytes", "\xf0\x9f\x98\x80", {U'\U0001F600'}},
      {"the last code point", "\xf4\x8f\xbf\xbf", {U'\U0010FFFF'}},
      {"overlong two bytes", "\xc0\xaf", {kBad, kBad}},
      {"overlong three bytes", "\xe0\x80\x80", {kBad, kBad}},
      {"surrogate", "\xed\xa0\x80", {kBad, kBad}},
      {"above U+10FFFF", "\xf4\x90\x80\x80", {kBad, kBad, kBad}},
      {"no such lead", "\xf5", {kBad}},
      {"stray continuation",
       "\x80"
       "A",
       {kBad, U'A'}},
      {"cut short by ASCII",
       "\xe2\x94"
       "A",
       {kBad, U'A'}},
      {"cut short by a lead", "\xe2\xc3\xa9", {kBad, U'é'}},
      {"cut short by the end", "\xe2\x94", {kBad}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.what;
}

// The encoder at the edges of each length, and back through the decoder.
TEST(Utf8Encoder, EachLengthAtItsEdges) {
  // Rows come in pairs around each change of length, such as 0x7FF and 0x800. NUL needs an
  // explicit length, since a view made from the bare literal would be empty.
  const struct {
    char32_t c;
    std::string_view bytes;
  } cases[] = {
      {U'\0', std::string_view("\0", 1)},
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {U'é', "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {U'░', "\xE2\x96\x91"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {U'😀', "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    // AppendUtf8 adds to what is there, so each row starts with an empty string.
    std::string out;
    AppendUtf8(c.c, out);
    EXPECT_EQ(out, c.bytes) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(Decode(out), std::vector<char32_t>{c.c})
        << std::hex << static_cast<std::uint32_t>(c.c);
  }
}

}  // namespace

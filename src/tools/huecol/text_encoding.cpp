/*
 * Turns the bytes of a text input into UTF-8. The first two bytes choose between decoding UTF-16
 * in one of its byte orders and a plain copy, which is not checked, so only UTF-16 input can come
 * back with an error.
 */
#include "tools/huecol/text_encoding.h"

#include <cstdint>

#include "console/utf8.h"

namespace huecol {

namespace {

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

DecodedText FromUtf16(std::string_view bytes, bool little_endian) {
  DecodedText text;
  if (bytes.size() % 2 != 0) {
    text.error = "UTF-16 text with an odd number of bytes (" + std::to_string(bytes.size()) + ")";
    return text;
  }
  const auto unit_at = [&](std::size_t at) -> char32_t {
    const auto first = static_cast<std::uint8_t>(bytes[at]);
    const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
    return little_endian ? first | second << 8 : first << 8 | second;
  };
  // Past the mark, two bytes a unit; a pair of surrogates is one character.
  for (std::size_t at = 2; at < bytes.size(); at += 2) {
    char32_t character = unit_at(at);
    // The length is even by now, so a unit that starts before the end has both its bytes.
    if (IsHighSurrogate(character) && at + 2 < bytes.size() && IsLowSurrogate(unit_at(at + 2))) {
      // Ten bits come from each half: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      character = 0x10000 + ((character - 0xD800) << 10) + (unit_at(at + 2) - 0xDC00);
      at += 2;
    } else if (IsHighSurrogate(character) || IsLowSurrogate(character)) {
      // The characters before this one stay in utf8, so test error first.
      text.error = "UTF-16 text with a broken character at byte " + std::to_string(at);
      return text;
    }
    AppendUtf8(character, text.utf8);
  }
  return text;
}

}  // namespace

DecodedText AsUtf8Text(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return FromUtf16(bytes, true);
  if (bytes.starts_with("\xFE\xFF")) return FromUtf16(bytes, false);
  return {std::string(bytes), {}};
}

}  // namespace huecol

#include "colorset/color_codec.h"

#include <cstring>

#include "colorset/color_variables.h"
#include "colorset/le16.h"

static_assert(kColorVariableCount == kColorFileWords);

ColorFileBytes EncodeColorFile(const ColorSet& set) {
  ColorFileBytes bytes{};
  std::memcpy(bytes.data(), kColorFileHeader, kColorFileHeaderSize);
  for (std::size_t i = 0; i < kColorFileWords; ++i) {
    StoreLe16(ValueOf(set, kColorFileOrder[i]), &bytes[kColorFileHeaderSize + 2 * i]);
  }
  return bytes;
}

bool DecodeColorFile(const std::uint8_t* bytes, std::size_t count, ColorSet& set) {
  // A shorter file, or a NUL inside the first 32 bytes, never matches: the
  // header is compared as a whole, letter case included.
  if (count < kColorFileHeaderSize ||
      std::memcmp(bytes, kColorFileHeader, kColorFileHeaderSize) != 0) {
    return false;
  }
  for (std::size_t i = 0; i < kColorFileWords; ++i) {
    const std::size_t offset = kColorFileHeaderSize + 2 * i;
    std::int16_t& variable = ValueIn(set, kColorFileOrder[i]);
    if (offset + 2 <= count) {
      variable = LoadLe16(&bytes[offset]);
    } else if (offset + 1 == count) {
      variable = WithLowByte(variable, bytes[offset]);
    }
  }
  return true;
}

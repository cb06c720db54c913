// Any file content: decoding never reads past what it is given, changes the
// set only when the header matches, and then agrees byte for byte with what
// encoding the result gives back for the bytes present.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "colorset/color_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ColorSet set;
  const ColorSet before = set;
  const bool matched = DecodeColorFile(data, size, set);
  const bool has_header = size >= kColorFileHeaderSize &&
                          std::memcmp(data, kColorFileHeader, kColorFileHeaderSize) == 0;
  if (matched != has_header) std::abort();
  if (!matched) {
    if (!(set == before)) std::abort();
    return 0;
  }
  // The bytes present come back as they were; the rest are the defaults'.
  const ColorFileBytes again = EncodeColorFile(set);
  const ColorFileBytes defaults = EncodeColorFile(before);
  for (std::size_t i = 0; i < kColorFileSize; ++i) {
    const std::uint8_t expected = i < size ? data[i] : defaults[i];
    if (again[i] != expected) std::abort();
  }
  return 0;
}

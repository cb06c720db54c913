#include "colorset/color_codec.h"

#include <cstring>

#include "colorset/le16.h"

namespace {

using Member = std::int16_t ColorSet::*;

// The file order, which is not the declaration order: foregrounds and the
// alternate expense backgrounds first, the plain backgrounds last.
constexpr Member kFileOrder[kColorFileWords] = {
    &ColorSet::sGLOBFCName,       &ColorSet::sGLOBFCAmt,       &ColorSet::sGLOBFCDate,
    &ColorSet::sGLOBFCAcc,        &ColorSet::sGLOBStatusFC,    &ColorSet::sGLOBTAGFCName,
    &ColorSet::sGLOBTAGFCAmt,     &ColorSet::sGLOBTAGFCDate,   &ColorSet::sGLOBTAGFCAcc,
    &ColorSet::sGLOBUnPaidFCName, &ColorSet::sGLOBUnPaidFCAmt, &ColorSet::sGLOBUnPaidFCStat,
    &ColorSet::sGLOBUnPaidFCDate, &ColorSet::sGLOBUnPaidFCAcc, &ColorSet::sGLOBPaidFCName,
    &ColorSet::sGLOBPaidFCAmt,    &ColorSet::sGLOBPaidFCStat,  &ColorSet::sGLOBPaidFCDate,
    &ColorSet::sGLOBPaidFCAcc,    &ColorSet::sGLOBHOLDFCName,  &ColorSet::sGLOBHOLDFCAmt,
    &ColorSet::sGLOBHOLDFCStat,   &ColorSet::sGLOBHOLDFCDate,  &ColorSet::sGLOBHOLDFCAcc,
    &ColorSet::sGLOBALTBCName,    &ColorSet::sGLOBALTBCAmt,    &ColorSet::sGLOBALTBCStat,
    &ColorSet::sGLOBALTBCDate,    &ColorSet::sGLOBALTBCACC,    &ColorSet::sGLOBFCCursor,
    &ColorSet::sGLOBBCCursor,     &ColorSet::sGLOBFCPDs,       &ColorSet::sGLOBFCTot,
    &ColorSet::sGLOBALTBCPDs,     &ColorSet::sGLOBALTBCTot,    &ColorSet::sGLOBBCName,
    &ColorSet::sGLOBBCAmt,        &ColorSet::sGLOBBCStat,      &ColorSet::sGLOBBCDate,
    &ColorSet::sGLOBBCACC,        &ColorSet::sGLOBBCPDs,       &ColorSet::sGLOBBCTot,
};

}  // namespace

ColorFileBytes EncodeColorFile(const ColorSet& set) {
  ColorFileBytes bytes{};
  std::memcpy(bytes.data(), kColorFileHeader, kColorFileHeaderSize);
  for (std::size_t i = 0; i < kColorFileWords; ++i) {
    StoreLe16(set.*kFileOrder[i], &bytes[kColorFileHeaderSize + 2 * i]);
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
    std::int16_t& variable = set.*kFileOrder[i];
    if (offset + 2 <= count) {
      variable = LoadLe16(&bytes[offset]);
    } else if (offset + 1 == count) {
      variable = WithLowByte(variable, bytes[offset]);
    }
  }
  return true;
}

// The 116 bytes of a colour data file and the colour set they hold, with no
// file system in between: a 32-character header, no NUL, then the 42
// colours as little-endian words in the file's own order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "colorset/color_set.h"

inline constexpr char kColorFileHeader[] = "Kelvarnstoke(tm) Color Data File";
inline constexpr std::size_t kColorFileHeaderSize = sizeof kColorFileHeader - 1;
inline constexpr std::size_t kColorFileWords = 42;
inline constexpr std::size_t kColorFileSize = kColorFileHeaderSize + 2 * kColorFileWords;
static_assert(kColorFileHeaderSize == 32 && kColorFileSize == 116);

using ColorFileBytes = std::array<std::uint8_t, kColorFileSize>;

ColorFileBytes EncodeColorFile(const ColorSet& set);

// `bytes` is the start of a file, `count` how many bytes it has (anything
// past 116 is ignored). When they begin with the header, every word that is
// there replaces its variable, a word cut after its first byte replaces only
// the low byte, and the variables after the end keep their values; returns
// whether the header matched. Otherwise `set` stays as it was.
bool DecodeColorFile(const std::uint8_t* bytes, std::size_t count, ColorSet& set);

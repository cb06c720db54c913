// East Asian widths from Unicode's own table (EastAsianWidth.txt, from
// Debian's unicode-data), to check glyphs against a source that the program
// does not use.
#pragma once

#include <string>
#include <string_view>

namespace unicode_data {

// Where the table is read from.
inline constexpr const char* kEastAsianWidthFile = "/usr/share/unicode/EastAsianWidth.txt";

// The class of `c`: "A", "F", "H", "N", "Na" or "W". Reads the table on the
// first call; throws std::runtime_error when it is missing.
std::string EastAsianWidth(char32_t c);

// True when some character of the UTF-8 text is of class "A" (ambiguous).
bool HasAmbiguousWidth(std::string_view utf8);

}  // namespace unicode_data

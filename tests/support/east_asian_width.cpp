/*
 * Answers width questions from the Unicode table on disk. The first lookup makes ReadTable parse
 * the file into ranges, which stay in memory for later calls. EastAsianWidth scans them in file
 * order, and HasAmbiguousWidth decodes a text and looks up its characters one by one.
 */
#include "east_asian_width.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "console/utf8.h"

namespace unicode_data {
namespace {

struct Range {
  char32_t first, last;
  std::string width;
};

std::vector<Range> ReadTable() {
  std::ifstream in(kEastAsianWidthFile);
  if (!in) {
    throw std::runtime_error(std::string("cannot read ") + kEastAsianWidthFile +
                             " (Debian package unicode-data)");
  }
  std::vector<Range> ranges;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    const std::size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    const std::string codes = line.substr(0, semicolon);
    std::string width = line.substr(semicolon + 1);
    // With nothing but blanks the search gives npos, and npos + 1 is 0, so the whole string goes.
    width.erase(width.find_last_not_of(" \t\r") + 1);
    width.erase(0, width.find_first_not_of(" \t"));
    const std::size_t dots = codes.find("..");
    // For "0021..0023" strtoul stops at the first dot and gives 0x21; the second call starts after
    // both dots and gives 0x23.
    const auto first = static_cast<char32_t>(std::strtoul(codes.c_str(), nullptr, 16));
    const auto last =
        dots == std::string::npos
            ? first
            : static_cast<char32_t>(std::strtoul(codes.c_str() + dots + 2, nullptr, 16));
    ranges.push_back({first, last, width});
  }
  // Without this an empty table would make every lookup answer "N".
  if (ranges.empty()) throw std::runtime_error(std::string("no entries in ") + kEastAsianWidthFile);
  return ranges;
}

}  // namespace

std::string EastAsianWidth(char32_t c) {
  // When ReadTable throws, the static stays uninitialised and the next call reads again.
  static const std::vector<Range> kTable = ReadTable();
  for (const Range& range : kTable) {
    if (c >= range.first && c <= range.last) return range.width;
  }
  return "N";  // what the table says of code points it does not list
}

bool HasAmbiguousWidth(std::string_view utf8) {
  Utf8Decoder decoder;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto result = decoder.Feed(static_cast<std::uint8_t>(utf8[i]));
    if (result == Utf8Decoder::Result::kCutShort) --i;  // the byte starts afresh
    if (result == Utf8Decoder::Result::kCharacter && EastAsianWidth(decoder.Character()) == "A") {
      return true;
    }
  }
  return false;
}

}  // namespace unicode_data

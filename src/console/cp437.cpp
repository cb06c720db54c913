#include "console/cp437.h"

namespace {

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Cp437GlyphUtf8(std::uint8_t code) {
  std::string out;
  AppendUtf8(kCp437ToUnicode[code], out);
  return out;
}

std::string Cp437ToUtf8(std::string_view codes) {
  std::string out;
  out.reserve(codes.size() * 3);
  for (char code : codes) AppendUtf8(kCp437ToUnicode[static_cast<std::uint8_t>(code)], out);
  return out;
}

#include "interaction/reason_text.h"

#include "console/cp437.h"

namespace {

// One UTF-8 character at `i`, advancing `i`; a malformed byte gives
// U+FFFD, which the PC font lacks.
char32_t NextCharacter(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'\uFFFD';
  char32_t c = lead & (0x3F >> extra);
  while (extra-- > 0) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'\uFFFD';
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

}  // namespace

std::string ToScreenCodes(std::string_view utf8) {
  std::string codes;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCharacter(utf8, i);
    if (c < 0x20 || c == 0x7F) {
      codes += ' ';
      continue;
    }
    const int code = UnicodeToCp437(c);
    codes += code > 0 ? static_cast<char>(code) : '?';
  }
  return codes;
}

std::string FitTo(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

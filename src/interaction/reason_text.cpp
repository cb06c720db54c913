#include "interaction/reason_text.h"

#include "console/cp437.h"
#include "console/utf8.h"

namespace {

// One UTF-8 character at `i`, advancing `i`; a malformed byte or a
// character cut short gives U+FFFD, which the PC font lacks.
char32_t NextCharacter(std::string_view s, std::size_t& i) {
  Utf8Decoder decoder;
  while (i < s.size()) {
    switch (decoder.Feed(static_cast<std::uint8_t>(s[i]))) {
      case Utf8Decoder::Result::kMore:
        ++i;
        continue;
      case Utf8Decoder::Result::kCharacter:
        ++i;
        return decoder.Character();
      case Utf8Decoder::Result::kInvalid:
        ++i;
        return U'\uFFFD';
      case Utf8Decoder::Result::kCutShort:  // the byte starts the next character
        return U'\uFFFD';
    }
  }
  return U'\uFFFD';  // cut short by the end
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

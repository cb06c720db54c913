/*
 * Copies text while decoding it as UTF-8, and writes control characters and undecodable bytes as
 * hex escapes. `start` and `i` bound the bytes not yet written out, so each byte is either copied
 * or escaped exactly once.
 */
#include "console/escaped_text.h"

#include <cstdint>

#include "console/utf8.h"

namespace {

void AppendEscaped(std::string& out, std::string_view bytes) {
  constexpr char kHex[] = "0123456789abcdef";
  for (const char byte : bytes) {
    const auto value = static_cast<std::uint8_t>(byte);
    out += "\\x";
    out += kHex[value >> 4];
    out += kHex[value & 0xF];
  }
}

// Tests the decoded character, not its bytes: 0x80 to 0x9F also occur as continuation bytes of
// ordinary characters.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Utf8Decoder decoder;
  std::size_t start = 0;  // where the character being decoded began
  for (std::size_t i = 0; i < text.size();) {
    switch (decoder.Feed(static_cast<std::uint8_t>(text[i]))) {
      case Utf8Decoder::Result::kMore:
        ++i;
        break;
      case Utf8Decoder::Result::kCharacter: {
        ++i;
        const std::string_view character = text.substr(start, i - start);
        if (IsControl(decoder.Character())) {
          // Escapes every byte of the character: U+0085 becomes "\xc2\x85".
          AppendEscaped(out, character);
        } else {
          out += character;
        }
        start = i;
        break;
      }
      case Utf8Decoder::Result::kInvalid:
        ++i;
        AppendEscaped(out, text.substr(start, i - start));
        start = i;
        break;
      // `i` stays put so that the same byte is fed again; only the bytes before it are escaped.
      case Utf8Decoder::Result::kCutShort:  // byte i begins afresh
        AppendEscaped(out, text.substr(start, i - start));
        start = i;
        break;
    }
  }
  AppendEscaped(out, text.substr(start));  // a character cut short by the end
  return out;
}

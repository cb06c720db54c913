#include "interaction/reason_text.h"

#include "console/cp437.h"
#include "console/escaped_text.h"
#include "console/utf8.h"

std::string ToScreenCodes(std::string_view utf8) {
  // After escaping, every byte left is part of a valid, printable character.
  const std::string text = EscapeControls(utf8);
  std::string codes;
  Utf8Decoder decoder;
  for (const char byte : text) {
    if (decoder.Feed(static_cast<std::uint8_t>(byte)) != Utf8Decoder::Result::kCharacter) continue;
    const int code = UnicodeToCp437(decoder.Character());
    codes += code > 0 ? static_cast<char>(code) : '?';
  }
  return codes;
}

std::string FitTo(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The PC screen font: CP437 codes and the Unicode characters they show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/utf8.h"

// What each of the 256 codes looks like on the PC screen. Code 0 shows as a
// blank; codes 1-31 and 127 are the font's pictures, not control characters.
inline constexpr std::array<char32_t, 256> kCp437ToUnicode = {
    U' ',      U'☺', U'☻',  U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○',  U'◙', U'♂', U'♀', U'♪', U'♫',
    U'☼',      U'►', U'◄',  U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑',  U'↓', U'→', U'←', U'∟', U'↔',
    U'▲',      U'▼', U' ',  U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',',
    U'-',      U'.', U'/',  U'0', U'1', U'2', U'3', U'4', U'5', U'6',  U'7', U'8', U'9', U':', U';',
    U'<',      U'=', U'>',  U'?', U'@', U'A', U'B', U'C', U'D', U'E',  U'F', U'G', U'H', U'I', U'J',
    U'K',      U'L', U'M',  U'N', U'O', U'P', U'Q', U'R', U'S', U'T',  U'U', U'V', U'W', U'X', U'Y',
    U'Z',      U'[', U'\\', U']', U'^', U'_', U'`', U'a', U'b', U'c',  U'd', U'e', U'f', U'g', U'h',
    U'i',      U'j', U'k',  U'l', U'm', U'n', U'o', U'p', U'q', U'r',  U's', U't', U'u', U'v', U'w',
    U'x',      U'y', U'z',  U'{', U'|', U'}', U'~', U'⌂', U'Ç', U'ü',  U'é', U'â', U'ä', U'à', U'å',
    U'ç',      U'ê', U'ë',  U'è', U'ï', U'î', U'ì', U'Ä', U'Å', U'É',  U'æ', U'Æ', U'ô', U'ö', U'ò',
    U'û',      U'ù', U'ÿ',  U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  U'á', U'í', U'ó', U'ú', U'ñ',
    U'Ñ',      U'ª', U'º',  U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«',  U'»', U'░', U'▒', U'▓', U'│',
    U'┤',      U'╡', U'╢',  U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜',  U'╛', U'┐', U'└', U'┴', U'┬',
    U'├',      U'─', U'┼',  U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠',  U'═', U'╬', U'╧', U'╨', U'╤',
    U'╥',      U'╙', U'╘',  U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█',  U'▄', U'▌', U'▐', U'▀', U'α',
    U'ß',      U'Γ', U'π',  U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω',  U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡',      U'±', U'≥',  U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙',  U'·', U'√', U'ⁿ', U'²', U'■',
    U'\u00A0',
};

// The CP437 code for `c`, or -1 when the font has no such glyph. ASCII,
// control characters included, maps to itself, so a blank is 0x20, never 0.
constexpr int UnicodeToCp437(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int code = 1; code < 256; ++code) {
    if (kCp437ToUnicode[code] == c) return code;
  }
  return -1;
}

// Whether the glyph of `code` is of East Asian width "A" (ambiguous):
// terminals set up for East Asian text may draw it two cells wide.
bool Cp437AmbiguousWidth(std::uint8_t code);

// The UTF-8 bytes of the glyph of one code.
std::string Cp437GlyphUtf8(std::uint8_t code);

// The UTF-8 text that a row of CP437 codes shows.
std::string Cp437ToUtf8(std::string_view codes);

// The CP437 codes that show a UTF-8 text from outside (a file name, a
// system message): a character the font lacks, a C0 control character and
// each byte of no UTF-8 character become '?', so the text can never move
// the cursor.
std::string Utf8ToCp437(std::string_view utf8);

namespace cp437_detail {

// Decodes one UTF-8 character at `i` and advances `i`; used at compile time
// only: a text that is not UTF-8 fails the build.
consteval char32_t DecodeUtf8(const char8_t* s, std::size_t& i) {
  Utf8Decoder decoder;
  for (;;) {
    switch (decoder.Feed(static_cast<std::uint8_t>(s[i++]))) {
      case Utf8Decoder::Result::kMore:
        continue;
      case Utf8Decoder::Result::kCharacter:
        return decoder.Character();
      default:
        throw "program text that is not UTF-8";
    }
  }
}

// The code of a character of a program text; one the font lacks fails the
// build.
consteval char CodeOf(char32_t c) {
  const int code = UnicodeToCp437(c);
  if (code < 0) throw "character without a CP437 glyph";
  return static_cast<char>(code);
}

}  // namespace cp437_detail

// A program text written in UTF-8 in the source and held as CP437 codes,
// converted while compiling: a character with no CP437 glyph fails the build.
template <std::size_t N>
struct Cp437Text {
  char codes[N] = {};
  std::size_t length = 0;

  consteval Cp437Text(const char8_t (&utf8)[N]) {
    std::size_t i = 0;
    while (i + 1 < N) {
      codes[length++] = cp437_detail::CodeOf(cp437_detail::DecodeUtf8(utf8, i));
    }
    codes[length] = '\0';
  }

  constexpr const char* c_str() const { return codes; }
  constexpr std::string_view view() const { return {codes, length}; }
};

/*
 * Converts between CP437 codes and UTF-8 at run time, using the table in the header for both
 * directions. Going out, each code has a glyph, so nothing can fail; coming in, whatever cannot be
 * shown turns into '?'.
 */
#include "console/cp437.h"

namespace {

// 'A' where the glyph's East Asian width is ambiguous (Unicode's
// EastAsianWidth.txt), 16 codes a line. The shades and blocks differ among
// themselves: ░ and ▐ are narrow everywhere.
constexpr std::string_view kAmbiguousWidth =
    "...A.AAA.A.AAA.."   // 00 ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "..A.AA..AAAAAAAA"   // 10 ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    "................"   // 20
    "................"   // 30
    "................"   // 40
    "................"   // 50
    "................"   // 60
    "................"   // 70 ... ⌂
    ".AA..A..A.A..A.."   // 80 ÇüéâäàåçêëèïîìÄÅ
    ".AA..A.A........"   // 90 ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "AAAA..AAA..AAA.."   // A0 áíóúñÑªº¿⌐¬½¼¡«»
    ".AAAAAAAAAAAAAAA"   // B0 ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "AAAAAAAAAAAAAAAA"   // C0 └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "AAAAAAAAAAAAAA.A"   // D0 ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "AAAAAA.AAAAAAAAA"   // E0 αßΓπΣσµτΦΘΩδ∞φε∩
    "AAAA..AAA.AAAAA.";  // F0 ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■
// Keeps the lookup below in bounds for every 8-bit code.
static_assert(kAmbiguousWidth.size() == 256);

}  // namespace

bool Cp437AmbiguousWidth(std::uint8_t code) { return kAmbiguousWidth[code] == 'A'; }

std::string Cp437GlyphUtf8(std::uint8_t code) {
  std::string out;
  AppendUtf8(kCp437ToUnicode[code], out);
  return out;
}

std::string Cp437ToUtf8(std::string_view codes) {
  std::string out;
  // No character in the table needs more than three bytes of UTF-8, so the string does not grow
  // again.
  out.reserve(codes.size() * 3);
  for (char code : codes) AppendUtf8(kCp437ToUnicode[static_cast<std::uint8_t>(code)], out);
  return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string codes;
  Utf8Decoder decoder;
  for (const char c : utf8) {
    const auto byte = static_cast<std::uint8_t>(c);
    Utf8Decoder::Result result = decoder.Feed(byte);
    // The byte that cut a character short has not been consumed, so it is fed again as a fresh
    // start: C3 41 becomes "?A".
    if (result == Utf8Decoder::Result::kCutShort) {
      codes += '?';
      result = decoder.Feed(byte);
    }
    if (result == Utf8Decoder::Result::kInvalid) codes += '?';
    if (result != Utf8Decoder::Result::kCharacter) continue;
    const char32_t character = decoder.Character();
    // Control characters are refused here because UnicodeToCp437 would return them unchanged.
    const int code = character < 0x20 ? -1 : UnicodeToCp437(character);
    codes += code < 0 ? '?' : static_cast<char>(code);
  }
  // The text ended inside a character.
  if (decoder.Pending()) codes += '?';
  return codes;
}

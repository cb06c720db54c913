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
  out.reserve(codes.size() * 3);
  for (char code : codes) AppendUtf8(kCp437ToUnicode[static_cast<std::uint8_t>(code)], out);
  return out;
}

/*
 * Picks a glyph for each of the 256 codes, then lists the glyphs whose width is in doubt.
 * GlyphsFor tries the locale, then the line-drawing set, then ASCII, within the limits set by
 * `narrow`. AmbiguousGlyphsOf reads such a table back and sorts its ambiguous entries into locale
 * strings and line-drawing bytes.
 */
#include "platform/posix/terminal_looks.h"

#include <climits>
#include <cstdint>
#include <cwchar>
#include <optional>

#include "console/cp437.h"
#include "console/glyph_fallback.h"

namespace {

// The bytes of `c` in the locale's character set, or nothing when the
// locale cannot show it in one column.
std::optional<std::string> LocaleBytes(char32_t c) {
  const auto wide = static_cast<wchar_t>(c);
  // wcwidth gives -1 for an unprintable character, 0 for a combining one and 2 for a wide one;
  // none of these fills exactly one cell.
  if (wcwidth(wide) != 1) return std::nullopt;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, wide, &state);
  if (length == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(bytes, length);
}

// The VT100 line-drawing character of `line`, as acsc names them.
char Vt100LineChar(LineGlyph line) {
  switch (line) {
    case LineGlyph::kHLine:
      return 'q';
    case LineGlyph::kVLine:
      return 'x';
    case LineGlyph::kULCorner:
      return 'l';
    case LineGlyph::kURCorner:
      return 'k';
    case LineGlyph::kLLCorner:
      return 'm';
    case LineGlyph::kLRCorner:
      return 'j';
    case LineGlyph::kLTee:
      return 't';
    case LineGlyph::kRTee:
      return 'u';
    case LineGlyph::kBTee:
      return 'v';
    case LineGlyph::kTTee:
      return 'w';
    case LineGlyph::kPlus:
      return 'n';
    case LineGlyph::kNone:
      break;
  }
  return '\0';
}

// The terminal's byte for a VT100 line-drawing character (acsc pairs), or
// nothing when it has none.
std::optional<char> AcscByte(std::string_view acsc, char vt100) {
  // Steps by pairs so that a mapped byte is not mistaken for a name: in "lakb", 'k' is found at
  // index 2 and gives 'b'. An odd last character is ignored.
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == vt100) return acsc[i + 1];
  }
  return std::nullopt;
}

}  // namespace

GlyphTable GlyphsFor(const NarrowGlyphs& narrow, const LineDrawing& lines) {
  GlyphTable table;
  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = kCp437ToUnicode[code];
    const FallbackGlyph fallback = Cp437Fallback(static_cast<std::uint8_t>(code));
    // Every glyph of the line-drawing set has ambiguous width.
    const bool may_be_wide = Cp437AmbiguousWidth(static_cast<std::uint8_t>(code));
    ShownCell& glyph = table.cells[code];
    glyph.flags = 0;
    std::string& text = table.text[code];
    if (const auto bytes = LocaleBytes(unicode); bytes && (narrow.charset || !may_be_wide)) {
      glyph.glyph = *bytes;
      text = *bytes;
      continue;
    }
    // ASCII is set first, as the result if the `continue` below is taken. `text` keeps it even
    // when the cell gets a line-drawing byte, which shows its shape only in the alternate
    // character set.
    text = std::string(1, fallback.ascii);
    glyph.glyph = text;
    if (fallback.line == LineGlyph::kNone || !lines.usable || !narrow.line_drawing) continue;
    if (const auto byte = AcscByte(lines.acsc, Vt100LineChar(fallback.line))) {
      glyph.glyph = std::string(1, *byte);
      glyph.flags = kShownAltCharset;
    }
  }
  return table;
}

AmbiguousGlyphs AmbiguousGlyphsOf(const GlyphTable& glyphs, const LineDrawing& lines) {
  AmbiguousGlyphs found;
  const auto add_line_byte = [&](char byte) {
    if (found.line_bytes.find(byte) == std::string::npos) found.line_bytes += byte;
  };
  for (int code = 0; code < 256; ++code) {
    const auto pc_code = static_cast<std::uint8_t>(code);
    if (!Cp437AmbiguousWidth(pc_code)) continue;
    const ShownCell& glyph = glyphs.cells[code];
    if ((glyph.flags & kShownAltCharset) != 0) {
      add_line_byte(glyph.glyph[0]);
    } else if (static_cast<unsigned char>(glyph.glyph[0]) >= 0x80) {
      // Glyphs beginning below 0x80, such as an ASCII fallback, are left out.
      found.charset.push_back(glyph.glyph);
    }
    // Looked up even when the table holds the locale's glyph, since GlyphsFor can turn to this
    // byte under another `narrow`; add_line_byte drops repeats.
    const LineGlyph line = Cp437Fallback(pc_code).line;
    if (line == LineGlyph::kNone || !lines.usable) continue;
    if (const auto byte = AcscByte(lines.acsc, Vt100LineChar(line))) add_line_byte(*byte);
  }
  return found;
}

// How a CP437 glyph is drawn where the terminal's character set cannot show
// it (a locale that is not UTF-8): box-drawing characters through the
// terminal's line-drawing set, everything else as a plain ASCII look-alike.
#pragma once

#include <cstdint>

// The shapes of the terminal's line-drawing set (the VT100 one, as curses
// names them). It has single lines only, so double lines map to the single
// line of the same shape.
enum class LineGlyph : std::uint8_t {
  kNone,      // not a line-drawing character
  kHLine,     // ─
  kVLine,     // │
  kULCorner,  // ┌
  kURCorner,  // ┐
  kLLCorner,  // └
  kLRCorner,  // ┘
  kLTee,      // ├
  kRTee,      // ┤
  kBTee,      // ┴
  kTTee,      // ┬
  kPlus,      // ┼
};

struct FallbackGlyph {
  LineGlyph line;  // kNone unless the glyph is a line-drawing character
  char ascii;      // printable ASCII, for a terminal without line drawing too
};

FallbackGlyph Cp437Fallback(std::uint8_t code);

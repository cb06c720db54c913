// How each PC attribute byte and each CP437 code reaches this terminal: the
// look (colours and modes) by attribute, and the glyph by code, in the
// locale's character set, the terminal's line-drawing set or ASCII.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc_colors.h"
#include "platform/posix/width_probe.h"
#include "platform/vt/frame_writer.h"

struct LookTable {
  std::array<ShownCell, 256> screen;  // by attribute byte: colours and modes, no glyph
  std::array<ShownCell, 256> side;    // the same for the side area's attributes
};

// At `depth`; without colours, as reverse, bold and underline.
LookTable LooksFor(ColourDepth depth);

struct GlyphTable {
  std::array<ShownCell, 256> cells;  // by CP437 code: glyph and line-drawing flag
  std::array<std::string, 256> text;  // for the closing text on the normal screen
};

// The terminal's line-drawing set: acsc's pairs, usable when `usable`
// (smacs and rmacs exist).
struct LineDrawing {
  bool usable = false;
  std::string acsc;
};

// Each code as the locale shows it in one column; a glyph of ambiguous width
// only while `narrow` says the terminal draws those narrow, else in the
// line-drawing set where it has the shape, else as ASCII. Reads the locale.
GlyphTable GlyphsFor(const NarrowGlyphs& narrow, const LineDrawing& lines);

// What the width probe checks: the locale characters among the glyphs of
// ambiguous width, and the line-drawing bytes that stand in for some of them.
struct AmbiguousGlyphs {
  std::vector<std::string> charset;
  std::string line_bytes;
};
AmbiguousGlyphs AmbiguousGlyphsOf(const GlyphTable& glyphs, const LineDrawing& lines);

// How each CP437 code reaches this terminal: its glyph in the locale's
// character set, the terminal's line-drawing set or ASCII. (The look of each
// attribute is the presenter's LooksFor, platform/vt/vt_presenter.h.)
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/width_probe.h"
#include "platform/vt/frame_writer.h"
#include "platform/vt/vt_presenter.h"

struct GlyphTable {
  GlyphCells cells;                   // by CP437 code: glyph and line-drawing flag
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

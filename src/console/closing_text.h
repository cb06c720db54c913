// The closing messages as a back end writes them to the user's own screen:
// the rows above the cursor, each character through the back end's glyph
// for it, the rows joined by CR LF, so that the cursor ends where the PC
// cursor is.
#pragma once

#include <string>
#include <vector>

#include "console/text_screen.h"

template <class Text, class GlyphOf>
Text ClosingTextOf(const TextScreen& screen, const Text& line_end, GlyphOf glyph_of) {
  Text out;
  const std::vector<std::string> rows = screen.TextAboveCursor();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += line_end;
    for (unsigned char ch : rows[i]) out += glyph_of(ch);
  }
  return out;
}

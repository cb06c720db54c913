// The cells of one frame on the terminal: the canvas (platform/vt/canvas.h)
// in this terminal's look and glyph of each cell, the size notice in
// reverse. Only the lines and columns that show the screen are drawn on; the
// rest of a larger terminal stays blank and costs nothing.
#pragma once

#include <vector>

#include "console/text_screen.h"
#include "console/viewport.h"
#include "platform/posix/terminal_looks.h"
#include "platform/vt/canvas.h"
#include "platform/vt/frame_writer.h"

// The canvas's cells, line by line, into `cells`, for a terminal of
// `terminal_lines` x `terminal_columns`.
void ComposeFrame(const TextScreen& screen, const Viewport& view, int terminal_lines,
                  int terminal_columns, const CanvasRules& rules, const LookTable& looks,
                  const GlyphTable& glyphs, std::vector<ShownCell>& cells);

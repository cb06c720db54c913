// The cells of one frame: the part of the in-memory screen that the view
// shows, the side area to its right where it fits, and the size notice on
// the last line, each cell in this terminal's look and glyph. Only the lines
// and columns that show the screen are drawn on; the rest of a larger
// terminal stays blank and costs nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/text_screen.h"
#include "console/viewport.h"
#include "platform/posix/terminal_looks.h"
#include "platform/vt/frame_writer.h"

struct FrameCanvas {
  Viewport view;
  bool side_shown = false;  // the side area widens the canvas to its right
  int lines = 0;
  int columns = 0;
};

// The canvas of `view` on the terminal, with the side area where `side`
// (the screen uses it) and it fits the terminal of `terminal_lines` x
// `terminal_columns`.
FrameCanvas CanvasFor(const Viewport& view, bool side, int terminal_lines, int terminal_columns);

// The canvas's cells, line by line, into `cells`; `notice`, when the view
// has one, in reverse on the last line.
void ComposeFrame(const TextScreen& screen, const FrameCanvas& canvas, const LookTable& looks,
                  const GlyphTable& glyphs, const std::optional<std::string>& notice,
                  std::vector<ShownCell>& cells);

// Presents the in-memory screen on a terminal or console that takes
// virtual-terminal sequences: the canvas (canvas.h) cell by cell in the
// platform's look of each attribute and glyph of each code, turned by the
// FrameWriter into the bytes of the next frame, and the cursor: hidden
// before drawing while it is off or out of view, else moved to the screen's
// cursor and shown after it. Makes bytes only; the back end writes them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/pc_colors.h"
#include "console/text_screen.h"
#include "console/viewport.h"
#include "platform/vt/canvas.h"
#include "platform/vt/frame_writer.h"

struct LookTable {
  std::array<ShownCell, 256> screen;     // by attribute byte: colours and modes, no glyph
  std::array<ShownCell, 256> side;       // the same for the side area's attributes
  ShownCell notice;                      // the size notice's
  ColorDepth depth = ColorDepth::kNone;  // where 24-bit, the side area's exact colours show
};

// At `depth`; without colours, as reverse, bold and underline. The notice in
// the terminal's own colours, reversed.
LookTable LooksFor(ColorDepth depth);

// By CP437 code: the bytes of its glyph and, for a glyph of the terminal's
// line-drawing set, kShownAltCharset.
using GlyphCells = std::array<ShownCell, 256>;

// The strings and rules a platform presents with.
struct VtTerminal {
  TerminalStrings strings;
  std::string hide_cursor;
  std::string show_cursor;
  CanvasRules rules;
};

class VtPresenter {
 public:
  VtPresenter(VtTerminal terminal, const LookTable& looks, const GlyphCells& glyphs);

  void SetGlyphs(const GlyphCells& glyphs) { glyphs_ = glyphs; }
  // From the next Draw on, in these looks; only the cells they change are sent.
  void SetLooks(const LookTable& looks) { looks_ = looks; }
  const LookTable& looks() const { return looks_; }
  // A mouse report has come: from the next Draw on, the notice of a view
  // that scrolls says that the wheel scrolls it.
  void MouseReported() { rules_.reports_wheel = true; }
  bool mouse_reported() const { return rules_.reports_wheel; }

  // Appends what makes a window of `window_rows` x `window_columns`, which
  // shows what the previous call drew, show `screen` through `view`: only
  // the changed cells, unless the view, the window or the side area changed
  // or Repaint was called. The cursor is hidden first where it is off or
  // out of view.
  void Draw(const TextScreen& screen, const Viewport& view, int window_rows, int window_columns,
            std::string& out);
  // Appends the move to the screen's cursor, and shows it, where the last
  // Draw found it in view.
  void PlaceCursor(std::string& out);

  // The window lost what was drawn (resized, or written by someone else).
  void Repaint() { painted_ = false; }
  // A screen of its own begins (the alternate screen): nothing of it is
  // drawn, and the cursor is taken to be shown, as a terminal starts it.
  void Restart() {
    painted_ = false;
    cursor_on_ = true;
  }

  // The last Draw's canvas and cells, for what is sent beside the frame.
  CanvasSize canvas() const { return canvas_; }
  bool side_shown() const { return side_shown_; }
  // Whether the terminal's cursor is shown as the last frame left it.
  bool cursor_shown() const { return cursor_on_; }
  const std::vector<ShownCell>& cells() const { return wanted_; }
  FrameWriter& writer() { return writer_; }

 private:
  FrameWriter writer_;
  std::string hide_cursor_;
  std::string show_cursor_;
  CanvasRules rules_;
  LookTable looks_;
  GlyphCells glyphs_;
  std::vector<ShownCell> wanted_;
  Viewport view_;
  CanvasSize canvas_;
  std::optional<CanvasPlace> cursor_;
  int window_rows_ = 0;
  int window_columns_ = 0;
  bool side_shown_ = false;
  bool painted_ = false;
  bool cursor_on_ = true;  // not known before the first frame: hidden then
};

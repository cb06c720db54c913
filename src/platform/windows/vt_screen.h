// The screen on a Windows console that takes virtual-terminal sequences:
// the presenter of the POSIX terminal with the fixed xterm strings, every
// attribute in the VGA colours as 24-bit RGB (the console's own colour
// scheme plays no part), every glyph as the Unicode character of its CP437
// code. Makes bytes only; the console back end writes them. Windows' own
// VT output cannot be judged under Wine, so the choice of it is a table too.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/text_screen.h"
#include "console/viewport.h"
#include "platform/vt/canvas.h"
#include "platform/vt/frame_writer.h"
#include "platform/vt/vt_presenter.h"

// A console window's canvas, however it is drawn: the notice across the
// window (cells beyond the view would keep the user's text), and, once the
// console has reported the mouse (`mouse_reported`), the wheel scrolls a
// tall view. A console that never does (Wine's in a terminal without mouse
// reports) never says so.
inline constexpr CanvasRules ConsoleCanvas(bool mouse_reported) {
  return {.notice_across_window = true, .reports_wheel = mouse_reported};
}

enum class ConsoleRenderer {
  kCells,            // the console's cell API, the VGA palette on the program's buffer
  kVirtualTerminal,  // VtScreen's bytes
};

// The renderer for a console on which switching the program's buffer to
// virtual-terminal processing did or did not succeed. Wine's console takes
// the mode but garbles the output (written twice, sequences split), so
// there it is always the cells.
ConsoleRenderer ChooseRenderer(bool virtual_terminal_mode_set, bool under_wine);

// The presenter of platform/vt/ with the console's strings and looks.
class VtScreen {
 public:
  VtScreen();

  // Appends what makes a window of `window_rows` x `window_columns`, which
  // shows what the previous call drew, show `screen` through `view`
  // (see platform/vt/canvas.h): only the changed cells, unless the view or the
  // window changed or Repaint was called. The cursor is hidden while it is
  // out of view or off, else it ends on the screen's cursor and is shown.
  void Render(const TextScreen& screen, const Viewport& view, int window_rows, int window_columns,
              std::string& out);
  // The window lost what was drawn (resized, or written by someone else).
  void Repaint() { presenter_.Repaint(); }
  void MouseReported() { presenter_.MouseReported(); }

 private:
  VtPresenter presenter_;
};

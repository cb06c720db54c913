// The probes sent once, behind the first frame that has room for them:
// whether the terminal repeats a character on rep (repeat_probe.h), and how
// wide it draws the glyphs of ambiguous width (width_probe.h). Each of their
// questions is answered by a cursor position, the repeat probe's first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/key_decoder.h"
#include "platform/posix/repeat_probe.h"
#include "platform/posix/terminal_looks.h"
#include "platform/posix/width_probe.h"

class TerminalProbes {
 public:
  // Written on this line, which the frame then draws again.
  static constexpr int kLine = WidthProbe::kLine;

  bool sent() const { return sent_; }

  struct Sent {
    std::string bytes;  // empty: nothing asked
    int position_reports = 0;
  };
  // What to send on the canvas of the frame just written, `lines` x
  // `columns`, for the glyphs it shows; `rep` as the terminfo entry holds
  // it. Nothing where the terminal cannot say where its cursor is, or the
  // canvas has no room for the probe's line: the next frame tries again.
  Sent Send(const GlyphTable& glyphs, const LineDrawing& line_set, int lines, int columns,
            std::string_view rep, const ProbeStrings& strings);

  struct Answer {
    std::optional<bool> repeats;         // the repeat probe's answer
    std::optional<NarrowGlyphs> narrow;  // the width probe's, once all are in
  };
  Answer Take(CursorPosition at);

 private:
  bool sent_ = false;
  std::optional<RepeatProbe> repeat_;
  std::optional<WidthProbe> width_;
};

// Whether the terminal repeats a character on rep (ECMA-48's CSI n b).
// Many terminfo entries list rep (xterm, xterm-256color, xterm-16color)
// that terminals run under those names ignore: urxvt 9.30 prints "aX" for
// "a\e[5bX". A frame drawn with repeats there loses every run. So frames go
// without rep until the terminal has shown that it repeats: the probe goes
// out with the width probe after the first frame, writes a character and a
// repeat of it on the probe's line, and asks where the cursor is. A
// terminal that never answers gets no repeats.
#pragma once

#include <string>
#include <string_view>

#include "platform/posix/key_decoder.h"

class RepeatProbe {
 public:
  // `rep`, `cup` and `u7` as the terminfo entry holds them; `line` the
  // 0-based line to write on (below the first, as the answer's row must not
  // be 1: see KeyDecoder::ExpectPositionReport).
  RepeatProbe(std::string_view rep, std::string_view cup, std::string_view u7, int line);

  // What to send; empty when there is nothing to ask (no rep, cup or u7).
  const std::string& bytes() const { return bytes_; }
  // The answer to its one question: whether the cursor moved past the
  // repeated cells.
  bool Repeats(CursorPosition at) const;

 private:
  static constexpr int kCells = 4;  // the character and its repeats
  int line_ = 0;
  std::string bytes_;
};

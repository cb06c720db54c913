// The keys from standard input: its bytes read as they come, each given to
// the key decoder with the time it arrived, and mouse reports turned into the
// program's keys where they land on what is shown.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "console/viewport.h"
#include "platform/posix/key_decoder.h"

// Milliseconds of the monotonic clock, the decoder's time.
std::int64_t NowMs();

class TerminalInput {
 public:
  // `utf8`: the locale's character set is UTF-8, so keys come in it.
  explicit TerminalInput(bool utf8) : decoder_(utf8) {}

  KeyDecoder& decoder() { return decoder_; }
  std::deque<int>& keys() { return keys_; }

  enum class Read { kNothing, kBytes, kGone };
  // Reads what is waiting on standard input, given to the decoder as having
  // arrived from `earliest_ms` to now. kGone: end of file or an error, the
  // terminal went away.
  Read ReadWaiting(std::int64_t earliest_ms);

  // The input was last looked at now: bytes found waiting later came from
  // then on.
  void Looked() { looked_ms_ = NowMs(); }
  std::int64_t looked_ms() const { return looked_ms_; }

  // The next key for the program. A mouse report becomes the keys that the
  // program makes of it where it landed on `view` (with the side area where
  // `side_shown`), at the moment the program is ready for them, so a click
  // is read in the state it was aimed at. The wheel over a window taller
  // than the terminal scrolls it instead (`scroll` by that many rows): no
  // key at all, so the window stays open.
  std::optional<int> TakeKey(const Viewport& view, bool side_shown,
                             const std::function<void(int rows)>& scroll);
  // A mouse report has been taken: the terminal reports the mouse.
  bool mouse_reported() const { return mouse_reported_; }

 private:
  KeyDecoder decoder_;
  std::deque<int> keys_;
  // Bytes found waiting came some time after the input was last looked at:
  // the decoder is told both ends of that span.
  std::int64_t looked_ms_ = 0;
  bool mouse_reported_ = false;
};

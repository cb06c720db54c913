// The keys from standard input: its bytes read as they come (by the input
// reader), each given to the key decoder with the time it arrived, and mouse
// reports turned into the program's keys where they land on what is shown.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "console/viewport.h"
#include "platform/posix/input_reader.h"
#include "platform/posix/key_decoder.h"

class TerminalInput {
 public:
  // `utf8`: the locale's character set is UTF-8, so keys come in it.
  explicit TerminalInput(bool utf8) : decoder_(utf8) {}

  KeyDecoder& decoder() { return decoder_; }
  InputReader& reader() { return reader_; }
  std::deque<int>& keys() { return keys_; }

  enum class Read { kNothing, kBytes, kGone };
  // Gives the decoder what the reader has read, each byte with the time it
  // arrived. kGone: nothing more, and the input has ended (end of file or an
  // error: the terminal went away).
  Read TakeRead();

  // An answer the decoder took, and whether typed input (a key, a mouse
  // report, anything refused) came in the same read: an answer that came
  // with keys may have been typed.
  struct TakenAnswer {
    KeyDecoder::Answer answer;
    bool with_keys = false;
  };
  std::vector<TakenAnswer> TakeAnswers() { return std::exchange(answers_, {}); }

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
  // Whether a pointer event was given to the program since last asked: it
  // may have changed what is shown without a key (the sample's selector).
  bool TakePointerHandled() { return std::exchange(pointer_handled_, false); }

 private:
  KeyDecoder decoder_;
  InputReader reader_;
  std::deque<int> keys_;
  std::vector<TakenAnswer> answers_;
  bool mouse_reported_ = false;
  bool pointer_handled_ = false;
};

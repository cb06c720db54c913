// With 8 or 16 colours, the terminal's palette set to the VGA colours while
// the program's screen is up, and the terminal's own put back. Where the
// palette is set with xterm's OSC 4, the terminal is first asked for its own
// entries, each question followed by a request for its device attributes
// (PaletteQuestions). The VGA colours go out only once the last of those is
// answered, and every end then sets back the entries as named (OSC 104 of
// its own for an entry not named). A terminal that answers nothing keeps its
// palette. Once the VGA colours are set, one changed entry is asked for
// again (PaletteCheck): until its answer shows the change, the looks assume
// the VGA colours; where it does not, they change to looks readable in any
// palette.
#pragma once

#include <optional>
#include <string>

#include "platform/posix/palette_answers.h"
#include "platform/posix/palette_check.h"
#include "platform/posix/terminal_questions.h"
#include "platform/posix/vga_palette.h"

class PaletteNegotiation {
 public:
  PaletteNegotiation() = default;
  explicit PaletteNegotiation(const PaletteSwitch& vga);

  // What sets the VGA colours, and what gives the terminal's own back:
  // empty while the terminal's own are still being asked for.
  const std::string& on() const { return on_; }
  const std::string& off() const { return off_; }

  // As the program's screen comes up: the questions, the first time where
  // the terminal is asked first, then the VGA colours where known.
  TerminalQuestions Enter();

  enum class Outcome {
    kNothing,
    kSettled,     // on() and off() are known now
    kLooksApart,  // the change does not show: looks readable in any palette
  };
  // An answer of the terminal; `with_keys`: it came with typed keys, so it
  // may have been typed, and the entry it names is given back as one the
  // terminal did not name.
  Outcome TakeAnswer(const KeyDecoder::Answer& answer, bool with_keys);

  struct ColoursSet {
    TerminalQuestions sent;
    bool looks_apart = false;  // nothing can show the change
  };
  // Once settled, on the program's screen: the VGA colours, and the check
  // of the change.
  ColoursSet SetColours();

 private:
  std::string on_;
  std::string off_;
  std::string vga_colours_;  // the VGA entries, until the terminal has answered
  bool unasked_ = false;
  bool awaited_ = false;
  int answered_ = 0;  // device-attributes answers among the palette questions
  OwnPalette own_;
  std::optional<PaletteCheck> check_;
};

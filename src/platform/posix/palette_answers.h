// An xterm-like terminal's own palette, asked for before the program changes
// it, so that every end puts back exactly what the user had. Many terminals
// do not reset with OSC 104 as xterm does: st resets only the first entry
// of a list and nothing on a bare OSC 104, urxvt ignores it, Alacritty keeps
// entry 15. An entry set back to the colour the terminal named is the
// terminal's own, whatever it makes of OSC 104.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// OSC 4 ; n ; ? BEL for entries 0-15, one question a sequence (st answers
// only the first of a list), each followed by the device-attributes request
// (CSI c), which every xterm-like terminal answers: an answer that does not
// name its entry (tmux 3.3a answers "4;rgb:R/G/B", and only for the entries
// its pane palette sets) is the one to the question before the n-th of
// those answers.
std::string PaletteQuestions();

// One entry as the terminal named it.
struct PaletteAnswer {
  int index = -1;
  std::string colour;  // "rgb:R/G/B", each channel 1-4 hex digits, as sent
  bool operator==(const PaletteAnswer&) const = default;
};

// The answer in an OSC string (without ESC ] and its terminator):
// "4;n;rgb:R/G/B" for an entry 0-15, or "4;rgb:R/G/B" for entry `asked`,
// the question it follows (-1: none). Nothing for anything else: a colour
// in another form, more than four digits, a stray byte. Only the digits
// checked here ever go back to the terminal.
std::optional<PaletteAnswer> ReadPaletteAnswer(std::string_view osc, int asked = -1);

// The terminal's entries 0-15 as far as it named them.
class OwnPalette {
 public:
  // The entries are asked for in their order, and a terminal answers in the
  // order asked: an answer for an entry already named, or for one before
  // it, answers no question and is not taken.
  void Take(const PaletteAnswer& answer);
  int Known() const;
  // The colour the terminal named for entry `index`, as it was sent.
  std::optional<std::string> Named(int index) const {
    if (index < 0 || index >= 16) return std::nullopt;
    return colours_[static_cast<std::size_t>(index)];
  }
  // Sets every named entry back to its colour; an entry the terminal did
  // not name gets OSC 104 of its own, one a sequence.
  std::string GiveBack() const;

 private:
  std::array<std::optional<std::string>, 16> colours_;
  int next_ = 0;  // the first entry that may still be answered
};

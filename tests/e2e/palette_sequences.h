// The terminal's palette as programs change it: xterm's OSC 4 (set entries)
// and OSC 104 (back to the terminal's own), and the Linux console's ESC ] P
// (set one entry, seven hex digits, no terminator) and ESC ] R (reset).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pty {

// Turns the Linux console's palette sequences into xterm's, which an
// emulator that knows only terminated OSC strings can read (it would take
// ESC ] P for the start of a long string). Keeps a sequence cut between two
// reads until it is whole.
class LinuxPaletteTranslator {
 public:
  std::string Filter(std::string_view bytes);

 private:
  std::string pending_;
};

// Takes every ECMA-48 repeat (CSI digits b) out of the bytes, for a
// terminal that ignores it; a repeat cut between two reads is kept until it
// is whole.
class RepeatDropper {
 public:
  std::string Filter(std::string_view bytes);

 private:
  std::string pending_;
};

struct PaletteChange {
  bool reset = false;  // entry `index` back to the terminal's own, every entry for -1
  int index = -1;
  std::uint8_t r = 0, g = 0, b = 0;
};

// The palette changes an xterm OSC string (without ESC ] and terminator)
// asks for; nothing for any other string.
std::vector<PaletteChange> PaletteChanges(std::string_view osc);

// The entries an xterm OSC string asks for (4;n;?, any number of pairs).
std::vector<int> PaletteQuestions(std::string_view osc);

}  // namespace pty

/*
 * Writes the palette questions, parses the replies and rebuilds the sequences that restore the
 * palette. A reply goes through ReadPaletteAnswer, which checks its index and each channel, and
 * then to OwnPalette::Take, which stores the colour text unchanged; GiveBack sends that text out
 * again.
 */
#include "platform/posix/palette_answers.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr char kSt[] = "\033\\";

// The cast matters: isxdigit is undefined for a negative char, which a byte above 127 can be.
bool HexDigits(std::string_view text) {
  return !text.empty() && text.size() <= 4 && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  });
}

}  // namespace

std::string PaletteQuestions() {
  std::string bytes;
  // Ended by BEL: a terminal answers in the question's terminator, and urxvt
  // ends its answer to one ended by ST with a lone ESC, which would run into
  // the next answer and leave an Esc key behind.
  for (int index = 0; index < 16; ++index) {
    bytes += "\033]4;" + std::to_string(index) + ";?\a\033[c";
  }
  return bytes;
}

std::optional<PaletteAnswer> ReadPaletteAnswer(std::string_view osc, int asked) {
  if (!osc.starts_with("4;")) return std::nullopt;
  osc.remove_prefix(2);
  if (osc.starts_with("rgb:")) {  // the entry of the question it follows
    if (asked < 0 || asked > 15) return std::nullopt;
    // The unnamed form is rewritten as a named one and parsed again: with asked 3, "4;rgb:0/0/0"
    // becomes "4;3;rgb:0/0/0". A digit now follows "4;", so the second pass cannot come back here.
    const std::string named = std::to_string(asked) + ";" + std::string(osc);
    return ReadPaletteAnswer("4;" + named);
  }
  const std::size_t semicolon = osc.find(';');
  // One or two digits at most, so the index cannot overflow below.
  if (semicolon == std::string_view::npos || semicolon == 0 || semicolon > 2) return std::nullopt;
  int index = 0;
  for (const char c : osc.substr(0, semicolon)) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + (c - '0');
  }
  if (index > 15) return std::nullopt;
  const std::string_view colour = osc.substr(semicolon + 1);
  if (!colour.starts_with("rgb:")) return std::nullopt;
  std::string_view channels = colour.substr(4);
  for (int i = 0; i < 3; ++i) {
    // The last channel takes all that is left, so a fourth channel's slash fails the digit check.
    const std::size_t end = i < 2 ? channels.find('/') : channels.size();
    if (end == std::string_view::npos || !HexDigits(channels.substr(0, end))) return std::nullopt;
    channels.remove_prefix(i < 2 ? end + 1 : end);
  }
  return PaletteAnswer{index, std::string(colour)};
}

void OwnPalette::Take(const PaletteAnswer& answer) {
  // After entry 5 next_ is 6: a repeat of 5 or a late 3 is dropped, and skipped entries stay
  // empty.
  if (answer.index < next_ || answer.index >= 16) return;
  colours_[static_cast<std::size_t>(answer.index)] = answer.colour;
  next_ = answer.index + 1;
}

int OwnPalette::Known() const {
  return static_cast<int>(std::count_if(colours_.begin(), colours_.end(),
                                        [](const auto& colour) { return colour.has_value(); }));
}

std::string OwnPalette::GiveBack() const {
  std::string bytes;
  for (std::size_t index = 0; index < colours_.size(); ++index) {
    const std::string entry = std::to_string(index);
    bytes += colours_[index] ? "\033]4;" + entry + ";" + *colours_[index] + kSt
                             : "\033]104;" + entry + kSt;
  }
  return bytes;
}

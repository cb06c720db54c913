/*
 * Compares the terminal's named colours with the VGA ones and adjusts looks for a palette that
 * cannot be relied on. The constructor picks the first named entry that differs, Question asks for
 * it again and Shown compares the reply at 8 bits a channel. LooksApartInFamily works separately,
 * on a copy of the look table.
 */
#include "platform/posix/palette_check.h"

#include <cctype>

#include "console/pc_colors.h"

namespace {

// The VGA colour that the change sets entry `ansi` (0-15) to.
Rgb VgaColourOfEntry(int ansi) {
  // kPcToAnsi maps PC to ANSI numbers, so the reverse is found by search.
  for (int pc = 0; pc < 16; ++pc) {
    if (kPcToAnsi[pc] == ansi) return kVgaPalette[pc];
  }
  return {};
}

std::optional<int> HexChannel(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) != 0
                              ? c - '0'
                              : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
  }
  // The largest value these digits can hold; adding half of it rounds to nearest. For "8", top is
  // 15 and (8 * 255 + 7) / 15 gives 136. Four digits still fit an int.
  const int top = (1 << (4 * static_cast<int>(digits.size()))) - 1;
  return (value * 255 + top / 2) / top;
}

void KeepApart(ShownCell& look) {
  const int fg = look.foreground;
  // A look with either colour outside 0-15 stays as it is.
  if (fg < 0 || look.background < 0 || fg > 15 || look.background > 15) return;
  if (fg == look.background) return;  // one colour, a swatch: kept
  // The terminal's own light grey may be near white (Konsole's FCFCFC): the
  // frame's grey stands as dark grey throughout, so that its white text and
  // its lines share one background.
  if (look.background == 7 || (look.background == 15 && fg % 8 == 7)) look.background = 8;
  const int bg = look.background;
  // Uses the background as just changed: 8 on 7 has become 8 on 8, so the foreground turns 7,
  // while 12 on 4 becomes 15 on 4.
  if (fg % 8 == bg % 8) look.foreground = bg % 8 == 0 ? 7 : 15;
}

}  // namespace

PaletteCheck::PaletteCheck(const OwnPalette& own) {
  bool named = false;
  for (int ansi = 0; ansi < 16; ++ansi) {
    const std::optional<std::string> colour = own.Named(ansi);
    if (!colour) continue;
    named = true;
    const std::optional<Rgb> rgb = ColourOf(*colour);
    if (!rgb || *rgb != VgaColourOfEntry(ansi)) {
      entry_ = ansi;
      return;
    }
  }
  // Reached only when no named entry differs; with none named it stays false, which keeps "cannot
  // ask" apart from "nothing to change".
  already_vga_ = named;
}

std::string PaletteCheck::Question() const {
  if (entry_ < 0) return {};
  return "\033]4;" + std::to_string(entry_) + ";?\a";
}

bool PaletteCheck::Shown(std::string_view answer) const {
  // Passing entry_ lets a reply without an index count as this entry's.
  const std::optional<PaletteAnswer> named = ReadPaletteAnswer(answer, entry_);
  if (!named || named->index != entry_) return false;
  const std::optional<Rgb> rgb = ColourOf(named->colour);
  return rgb && *rgb == VgaColourOfEntry(entry_);
}

std::optional<Rgb> ColourOf(std::string_view rgb) {
  if (!rgb.starts_with("rgb:")) return std::nullopt;
  rgb.remove_prefix(4);
  int channels[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::size_t end = i < 2 ? rgb.find('/') : rgb.size();
    if (end == std::string_view::npos) return std::nullopt;
    const std::optional<int> channel = HexChannel(rgb.substr(0, end));
    if (!channel) return std::nullopt;
    channels[i] = *channel;
    rgb.remove_prefix(i < 2 ? end + 1 : end);
  }
  return Rgb{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
             static_cast<std::uint8_t>(channels[2])};
}

LookTable LooksApartInFamily(LookTable looks) {
  for (ShownCell& look : looks.screen) KeepApart(look);
  for (ShownCell& look : looks.side) KeepApart(look);
  return looks;
}

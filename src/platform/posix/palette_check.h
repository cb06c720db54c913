// Whether the terminal shows the VGA colours that were set in its palette.
// A terminal may take OSC 4 and change nothing: Konsole ignores it for
// entries 0-15 and answers the palette questions from a fixed table that is
// not what it shows, so its own light grey (FCFCFC) stays under the white
// labels. The change is believed only once the terminal shows it: one entry
// it named, whose colour the change moves, is asked for again. Where the
// answer is not the colour set, or no entry can be asked, the looks are
// chosen so that they stay readable in whatever the palette is.
#pragma once

#include <optional>
#include <string>

#include "platform/posix/palette_answers.h"
#include "platform/vt/vt_presenter.h"

class PaletteCheck {
 public:
  // `own`: the entries as the terminal named them before the change.
  explicit PaletteCheck(const OwnPalette& own);

  // Nothing to ask: the terminal named no entry (it cannot be asked), or
  // every entry it named already is the VGA colour (the change moves
  // nothing, and shows nothing).
  bool can_ask() const { return entry_ >= 0; }
  bool needs_no_check() const { return already_vga_; }
  int entry() const { return entry_; }
  // The question for the entry, ended by BEL as PaletteQuestions are.
  std::string Question() const;
  // Whether the answer (an OSC string without ESC ] and its terminator,
  // with or without its index) names the VGA colour set for the entry.
  bool Shown(std::string_view answer) const;

 private:
  int entry_ = -1;
  bool already_vga_ = false;
};

// An "rgb:R/G/B" colour at 8 bits a channel, each channel of 1-4 hex digits
// scaled as X11 scales it; nothing for anything else.
std::optional<Rgb> ColourOf(std::string_view rgb);

// `looks` with no foreground in the entry family of its background (n and
// n + 8: black and dark grey, light grey and white, ...), for a palette
// whose colours are not known: a light grey background becomes dark grey
// (the white labels as SGR 97 on 100), as does a white one under light grey;
// a foreground still in its background's family becomes light grey (on
// black and dark grey) or white. A look of one colour is kept.
LookTable LooksApartInFamily(LookTable looks);

// While a bracketed paste is being ignored, the command help line says so,
// and how to go on where the paste's end marker is lost (the key decoder's
// way out: kPasteQuietMs of quiet, then Esc). The program's own hint is
// only covered: the frame after the paste shows it again.
#pragma once

#include <string_view>

#include "console/text_screen.h"

// As long as the program's hints, which it covers whole.
inline constexpr std::string_view kPasteNote =
    "PASTE= ignored until it ends. Stalled: wait 2 s, then Esc.";

// `screen` with the note on its command help line, in that line's colours.
TextScreen WithPasteNote(const TextScreen& screen);

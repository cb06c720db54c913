// The colour set as the 116 bytes that Save writes, refreshed after the two
// operations that change it (DoCount and Load) by their callers, so that a
// crash handler can write the edits out without running any of the
// program's code.
#pragma once

#include <cstdint>

// The current image, valid for the whole run; nullptr until the first
// refresh (start-up's Load), as the built-in defaults are no edits worth
// writing over an older autosave. Reading it needs no lock and no
// allocation, and a change swaps in a complete new image with one store, so
// a signal handler may read it at any moment.
const std::uint8_t* ColorSetImage();

// Encodes gColorSet into the image; called after every change.
void RefreshColorSetImage();

// Marks in the live sample the text that is hard to read: each field whose
// foreground stands below 4.5:1 on its background gets a small dot beside
// its text, in black or white, whichever shows on that background.
#pragma once

#include <cstdint>

#include "colorset/color_science.h"
#include "colorset/color_set.h"
#include "screen/sample_block.h"

inline constexpr std::uint8_t kWeakContrastMark = 0xFA;  // · in the PC font

// Marks every field of the block's lists whose pair (kPaintedPairs) is
// below kAaContrast in `colours`: the dot takes the field's blank cell just
// before its text, or else just after it, and keeps that cell's variables
// and background. Returns how many fields were marked.
int MarkWeakContrast(LiveSample& block, const ColorSet& colours);

inline constexpr std::uint8_t kRunTogetherMark = 0xF7;  // ≈ in the PC font

// Marks the same way, with kRunTogetherMark, every field painted by a
// status foreground that `vision` sees as another state of its field
// (RunsTogether). Returns how many fields were marked.
int MarkRunTogether(LiveSample& block, const ColorSet& colours, Deficiency vision);

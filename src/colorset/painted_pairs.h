// What the finance product paints with the colour set: every foreground on
// each background it stands on, and the status foregrounds that only their
// colour tells apart. The readability check, the presets and the live sample
// all go through these tables.
#pragma once

#include <array>
#include <cstdint>

#include "colorset/color_set.h"

using ColorMember = std::int16_t ColorSet::*;

struct PaintedPair {
  const char* element;  // "Unpaid amount, alternate row"
  ColorMember foreground;
  ColorMember background;
};

// Each field (name, amount, status, date, comment) on its background and its
// alternate background: plain, tagged (not the status field), unpaid, paid
// and on hold; then the cursor, and paydays and totals on theirs.
inline constexpr std::size_t kPaintedPairCount = 53;
extern const std::array<PaintedPair, kPaintedPairCount> kPaintedPairs;

// The foregrounds of one field by the state of its entry; `tagged` is
// nullptr for the status field, which has no tagged colour.
struct StatusForegrounds {
  const char* field;  // "name"
  ColorMember tagged;
  ColorMember unpaid;
  ColorMember paid;
  ColorMember hold;
};
inline constexpr std::size_t kStatusFieldCount = 5;
extern const std::array<StatusForegrounds, kStatusFieldCount> kStatusForegrounds;

// The PC colour (0-15) that a colour number paints as a foreground and as a
// background. The attribute byte keeps four bits of foreground and three of
// background (the fourth is the blink bit), so any number outside 0-15, and
// a background of 8-15, is shown by those bits: 20 paints red (4) as a
// foreground, 15 light grey (7) as a background.
constexpr int PaintedForeground(std::int16_t value) { return value & 0x0F; }
constexpr int PaintedBackground(std::int16_t value) { return value & 0x07; }

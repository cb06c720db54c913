// What the finance product paints with the colour set: every foreground on
// each background it stands on, and the status foregrounds that only their
// colour tells apart. The readability check, the presets and the live sample
// all go through these tables.
#pragma once

#include <array>
#include <cstdint>

#include "colorset/color_variables.h"

struct PaintedPair {
  const char* element;  // "Unpaid amount, alternate row"
  ColorVariable foreground;
  ColorVariable background;
};

// Each field (name, amount, status, date, comment) on its background and its
// alternate background: plain, tagged (not the status field), unpaid, paid
// and on hold; then the cursor, and paydays and totals on theirs.
inline constexpr std::size_t kPaintedPairCount = 53;
extern const std::array<PaintedPair, kPaintedPairCount> kPaintedPairs;

// The pair of that foreground on that background, or nullptr when the
// finance product never paints one on the other.
const PaintedPair* FindPaintedPair(ColorVariable foreground, ColorVariable background);

// The foregrounds of one field by the state of its entry; `tagged` is
// kNone for the status field, which has no tagged colour.
struct StatusForegrounds {
  const char* field;  // "name"
  ColorVariable tagged;
  ColorVariable unpaid;
  ColorVariable paid;
  ColorVariable hold;
};
inline constexpr std::size_t kStatusFieldCount = 5;
extern const std::array<StatusForegrounds, kStatusFieldCount> kStatusForegrounds;

// The PC colour (0-15) that a colour number paints: a number outside 0-15,
// which only a file can hold, shows as the nearest colour, 0 or 15. The
// set itself keeps the number.
constexpr int PaintedColour(std::int16_t value) { return value < 0 ? 0 : value > 15 ? 15 : value; }

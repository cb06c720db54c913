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

// A field of the lists as a plain entry paints it: its foreground on its
// background, and on the alternate background of every other row.
struct PaintedField {
  const char* field;  // "name"
  ColorVariable foreground;
  ColorVariable background;
  ColorVariable alternate_background;
};
// The expense list: name, amount, status, date, comment.
inline constexpr std::size_t kExpenseFieldCount = 5;
extern const std::array<PaintedField, kExpenseFieldCount> kExpenseFields;
// The income list: name, payday, total. Income names are name fields too:
// they share the expense list's name colours.
inline constexpr std::size_t kIncomeFieldCount = 3;
extern const std::array<PaintedField, kIncomeFieldCount> kIncomeFields;

// The foregrounds of one field by the state of its entry; `tagged` is
// kNone for the status field, which has no tagged colour.
struct StatusForegrounds {
  const char* field;  // "name"
  ColorVariable tagged;
  ColorVariable unpaid;
  ColorVariable paid;
  ColorVariable hold;
};
// In the order of kExpenseFields.
inline constexpr std::size_t kStatusFieldCount = kExpenseFieldCount;
extern const std::array<StatusForegrounds, kStatusFieldCount> kStatusForegrounds;

// The PC colour (0-15) that a colour number paints: a number outside 0-15,
// which only a file can hold, shows as the nearest colour, 0 or 15. The
// set itself keeps the number.
constexpr int PaintedColour(std::int16_t value) { return value < 0 ? 0 : value > 15 ? 15 : value; }

// The names of the sixteen colours, both ways.
#include "colorset/color_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorNames, EveryNumberHasItsName) {
  const char* const kNames[16] = {"black",     "blue",          "green",       "cyan",
                                  "red",       "magenta",       "brown",       "light grey",
                                  "dark grey", "light blue",    "light green", "light cyan",
                                  "light red", "light magenta", "yellow",      "white"};
  // Goes through number to name and back, so the two lookups cannot drift apart.
  for (int value = 0; value < 16; ++value) {
    EXPECT_STREQ(ColorName(value), kNames[value]);
    EXPECT_EQ(ColorNumberOfName(kNames[value]), value);
  }
  // Just outside 0 to 15 there is no name; null is the answer that the show command tests before
  // drawing a swatch.
  EXPECT_EQ(ColorName(-1), nullptr);
  EXPECT_EQ(ColorName(16), nullptr);
}

// Letter case, outer blanks and the width of inner gaps do not matter, and "gray" equals "grey".
// The gap itself does: "lightblue" is refused, as are half names and digits.
TEST(ColorNames, SpellingsTakenAndRefused) {
  const struct {
    const char* text;
    std::optional<int> value;
  } kSpellings[] = {
      {"Light Blue", 9},      {"  light \t blue ", 9},     {"LIGHT GRAY", 7},
      {"dark gray", 8},       {"lightblue", std::nullopt}, {"light", std::nullopt},
      {"pink", std::nullopt}, {"", std::nullopt},          {"9", std::nullopt},
  };
  for (const auto& spelling : kSpellings) {
    EXPECT_EQ(ColorNumberOfName(spelling.text), spelling.value) << '"' << spelling.text << '"';
  }
}

}  // namespace

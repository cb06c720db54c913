// Texts set into columns: padded on the side away from the alignment, and
// cut only where the width must be exact.
#include "console/text_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFit, PaddedAndFitted) {
  const struct {
    std::string_view text;
    std::size_t width;
    Align align;
    std::string padded, fitted;
  } cases[] = {
      {"ab", 5, Align::kLeft, "ab   ", "ab   "},
      {"ab", 5, Align::kRight, "   ab", "   ab"},
      {"abcde", 5, Align::kLeft, "abcde", "abcde"},
      {"abcdefg", 5, Align::kLeft, "abcdefg", "abcde"},
      {"abcdefg", 5, Align::kRight, "abcdefg", "abcde"},
      {"", 3, Align::kLeft, "   ", "   "},
      {"x", 0, Align::kLeft, "x", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Padded(c.text, c.width, c.align), c.padded) << c.text << " " << c.width;
    EXPECT_EQ(FitTo(c.text, c.width, c.align), c.fitted) << c.text << " " << c.width;
  }
}

}  // namespace

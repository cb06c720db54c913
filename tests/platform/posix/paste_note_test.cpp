// The note on the command help line while a paste is being ignored.
#include "platform/posix/paste_note.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Row(const TextScreen& screen, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) text += static_cast<char>(screen.At(c, row).ch);
  return text;
}

// As long as the program's hints, so it covers the one shown whole, in the
// hint line's own colours; the rest of the screen is as it was.
TEST(PasteNote, CoversTheHintLineInItsColours) {
  TextScreen screen;
  screen.SetMode(TextScreen::kMaxRows);
  for (int column = 1; column <= TextScreen::kColumns; ++column) {
    screen.At(column, 46) = {'=', 0x1E};
    screen.At(column, 45) = {'-', 0x3F};
  }
  const TextScreen noted = WithPasteNote(screen);
  EXPECT_EQ(kPasteNote.size(), 58u);
  EXPECT_EQ(Row(noted, 46, 21, 58), std::string(kPasteNote));
  EXPECT_EQ(Row(noted, 46, 1, 20), std::string(20, '='));
  EXPECT_EQ(Row(noted, 46, 79, 2), "==");
  for (int column = 21; column < 79; ++column) EXPECT_EQ(noted.At(column, 46).attr, 0x1E);
  EXPECT_EQ(Row(noted, 45, 1, 80), std::string(80, '-'));
}

}  // namespace

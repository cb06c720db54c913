/*
 * Writes the paste note into a copy of the screen, so the caller's own keeps its hint.
 */
#include "platform/posix/paste_note.h"

namespace {

// Where the program prints its hints: row 46, from column 21.
constexpr int kHintRow = 46;
constexpr int kHintColumn = 21;

}  // namespace

TextScreen WithPasteNote(const TextScreen& screen) {
  TextScreen noted = screen;
  if (!noted.OnScreen(kHintColumn, kHintRow)) return noted;
  const std::uint8_t attr = noted.At(kHintColumn, kHintRow).attr;
  int column = kHintColumn;
  for (const char c : kPasteNote) {
    // The note's 58 characters run from column 21 to 78; a narrower screen cuts it short.
    if (!noted.OnScreen(column, kHintRow)) break;
    noted.At(column++, kHintRow) = {static_cast<std::uint8_t>(c), attr};
  }
  return noted;
}

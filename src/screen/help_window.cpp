#include "screen/help_window.h"

#include <cstdint>

#include "console/conio.h"
#include "screen/help_texts.h"

char Buffer[8001];

namespace {

using help_text::kHelpLineCount;
using help_text::kHelpLines;

constexpr int kHelpLook = 0x1F;  // white on blue
constexpr int kSavedRight = 79;  // column 80 is neither saved nor written
constexpr int kSavedBottom = 50;

static_assert(sizeof Buffer >= kSavedRight * kSavedBottom * 2);

}  // namespace

void PopDwnGeneralHelp() {
  const std::int16_t x = 7;
  const std::int16_t y = 1;

  textattr(kHelpLook);
  gettext(1, 1, kSavedRight, kSavedBottom, Buffer);

  for (std::int16_t Index = 0; Index < kHelpLineCount; ++Index) {
    gotoxy(x, y + Index);
    cprintf("%s", kHelpLines[Index].c_str());
  }

  // Any key closes the window; both codes of an extended key are taken, so
  // the caller never sees an arrow that was meant for the window.
  char ch = static_cast<char>(getch());
  if (ch == 0) ch = static_cast<char>(getch());
  (void)ch;

  puttext(1, 1, kSavedRight, kSavedBottom, Buffer);
}

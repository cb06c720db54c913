#include "screen/help_window.h"

#include <cstdint>
#include <string_view>

#include "console/conio.h"
#include "console/focus.h"
#include "screen/help_texts.h"

char Buffer[8001];

namespace {

bool help_open = false;

// Also when the wait for the key ends the session.
struct OpenWhileAlive {
  OpenWhileAlive() { help_open = true; }
  ~OpenWhileAlive() { help_open = false; }
};

using help_text::kHelpLineCount;
using help_text::kHelpLineLength;
using help_text::kHelpLines;

constexpr int kHelpLook = 0x1F;  // white on blue
constexpr int kSavedRight = 79;  // column 80 is neither saved nor written
constexpr int kSavedBottom = 50;

static_assert(sizeof Buffer >= kSavedRight * kSavedBottom * 2);

constexpr int kContinueLine = 47;
// By index: GCC's undefined-behaviour checks make string_view::find no
// constant expression.
constexpr bool Holds(const LineText& line, std::string_view text) {
  for (std::size_t at = 0; at + text.size() <= line.length; ++at) {
    std::size_t same = 0;
    while (same < text.size() && line.codes[at + same] == text[same]) ++same;
    if (same == text.size()) return true;
  }
  return false;
}
static_assert(Holds(kHelpLines[kContinueLine], "Any Key to Continue"));

}  // namespace

void PopDwnGeneralHelp() {
  const std::int16_t x = 7;
  const std::int16_t y = 1;

  textattr(kHelpLook);
  gettext(1, 1, kSavedRight, kSavedBottom, Buffer);
  // A small terminal shows the window from its top, and the line that says
  // how to leave it.
  const ScreenFocus under = GetFocus();
  SetFocus({x, y, x + kHelpLineLength - 1, y + kHelpLineCount - 1, y + kContinueLine});

  for (std::int16_t Index = 0; Index < kHelpLineCount; ++Index) {
    gotoxy(x, y + Index);
    cprintf("%s", kHelpLines[Index].c_str());
  }

  // Any key closes the window; both codes of an extended key are taken, so
  // the caller never sees an arrow that was meant for the window.
  {
    const OpenWhileAlive open;
    char ch = static_cast<char>(getch());
    if (ch == 0) ch = static_cast<char>(getch());
    (void)ch;
  }

  puttext(1, 1, kSavedRight, kSavedBottom, Buffer);
  SetFocus(under);
}

bool HelpWindowOpen() { return help_open; }

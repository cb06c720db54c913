// The built-in expansion of the fixed xterm strings, held against ncurses'
// own interpreter: for every cursor place and colour the Windows console's
// renderer sends, both give the same bytes.
#include "platform/vt/xterm_strings.h"

#include <gtest/gtest.h>

#include "console/pc_colors.h"

namespace {

TEST(XtermStrings, ExpandAsNcursesDoesForEveryPlaceAndColourSent) {
  const TerminalStrings strings = XtermRgbStrings();
  for (int line = 0; line < 60; ++line) {
    for (int column = 0; column < 120; ++column) {
      ASSERT_EQ(ExpandXtermString(strings.cup, line, column),
                TerminfoBytes(strings.cup, line, column))
          << line << "," << column;
    }
  }
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb rgb = kVgaPalette[colour];
    const int packed = rgb.r << 16 | rgb.g << 8 | rgb.b;
    for (const std::string& pattern : {strings.setaf, strings.setab}) {
      EXPECT_EQ(ExpandXtermString(pattern, packed), TerminfoBytes(pattern, packed)) << colour;
    }
  }
  EXPECT_EQ(ExpandXtermString(strings.setab, 0xAA5500), "\x1b[48;2;170;85;0m");
  for (const std::string& fixed : {strings.sgr0, strings.clear}) {
    EXPECT_EQ(ExpandXtermString(fixed), TerminfoBytes(fixed));
  }
}

TEST(XtermStrings, LeaveWhatTheyDoNotKnowEmpty) {
  EXPECT_EQ(ExpandXtermString("\x1b[%i%p1%d;%p2%dH$<5>", 49, 79), "\x1b[50;80H");
  EXPECT_EQ(ExpandXtermString("%{7}%{2}%m%d%{7}%{0}%/%d%%"), "10%");
  // Conditionals and the other codes of terminfo are not in any fixed string.
  EXPECT_EQ(ExpandXtermString("\x1b[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m", 1), "");
  EXPECT_EQ(ExpandXtermString("%p0%d"), "");
  EXPECT_EQ(ExpandXtermString("%{12"), "");
  EXPECT_EQ(ExpandXtermString("trailing %"), "");
}

}  // namespace

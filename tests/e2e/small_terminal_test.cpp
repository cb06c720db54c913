// A terminal of 80 x 24: the command help line stays in view above the size
// notice, the top of the screen comes back with the bar on the first grid
// row, and the help window shows its top and how to leave it.
#include <gtest/gtest.h>

#include <string>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

class SmallTerminal : public EditorTest {
 protected:
  static constexpr int kHintLine = 23;    // row 46 of the screen
  static constexpr int kNoticeLine = 24;  // the terminal's last

  pty::Session& StartSmall() {
    pty::Session& s = Start(EditorOptions(80, 24));
    EXPECT_TRUE(Eventually(
        s, [&] { return HasColours(s, 73, 8, kYellow, kBlack); }, "the bar on line 8"));
    return s;
  }
  // Presses `key` `times` times and waits for the bar on line `line` with
  // screen row `row` there. The bar alone is not enough: on its way it passes
  // that line in other views before the last key is handled.
  void Press(pty::Session& s, VTermKey key, int times, int line, int row) {
    for (int i = 0; i < times; ++i) s.Key(key);
    ASSERT_TRUE(Eventually(
        s,
        [&] {
          return HasColours(s, 73, line, kYellow, kBlack) &&
                 s.RowText(line) == StartupRows()[static_cast<std::size_t>(row - 1)];
        },
        "screen row " + std::to_string(row) + " with the bar on line " + std::to_string(line)));
  }
  static bool NoticeShown(const pty::Session& s) {
    return s.RowText(kNoticeLine).find("this terminal is 80 x 24.") != std::string::npos;
  }
};

TEST_F(SmallTerminal, KeepsTheCommandHelpLineAboveTheNotice) {
  pty::Session& s = StartSmall();
  EXPECT_EQ(s.RowText(kHintLine), StartupRows()[45]);
  EXPECT_TRUE(NoticeShown(s)) << s.Dump();

  Press(s, VTERM_KEY_DOWN, 30, 22, 38);  // grid row 30, screen row 38: scrolled
  EXPECT_TRUE(ShowsText(s, 21, kHintLine, "DOWN= move selection bar down."));
  s.Char('s');
  EXPECT_TRUE(ShowsText(s, 21, kHintLine, "S= Save your changes to Kelvar.Col"));
  EXPECT_TRUE(NoticeShown(s)) << s.Dump();
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

TEST_F(SmallTerminal, ShowsTheTopAgainWhenTheBarIsBackOnTheFirstRow) {
  pty::Session& s = StartSmall();
  Press(s, VTERM_KEY_DOWN, 34, 22, 42);  // the last grid row
  ASSERT_NE(s.RowText(1), StartupRows()[0]) << "the screen has scrolled";
  Press(s, VTERM_KEY_UP, 34, 8, 8);
  for (int row = 1; row <= 7; ++row) {
    EXPECT_EQ(s.RowText(row), StartupRows()[static_cast<std::size_t>(row - 1)]) << "row " << row;
  }
  EXPECT_TRUE(ShowsText(s, 22, kHintLine, "up arrow= move selection bar up."));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

TEST_F(SmallTerminal, HelpWindowShowsItsTopAndHowToLeaveIt) {
  pty::Session& s = StartSmall();
  Press(s, VTERM_KEY_DOWN, 34, 22, 42);
  s.Char('h');
  EXPECT_TRUE(ShowsText(s, 32, 3, "GENERAL HELP"));
  EXPECT_TRUE(ShowsText(s, 30, kHintLine, "Any Key to Continue"));
  EXPECT_TRUE(NoticeShown(s)) << s.Dump();

  s.Char(' ');
  EXPECT_TRUE(Eventually(
      s, [&] { return HasColours(s, 73, 22, kYellow, kBlack); }, "the bar where it was"));
  EXPECT_TRUE(ShowsText(s, 21, kHintLine, "DOWN= move selection bar down."));
  EXPECT_EQ(s.bells(), 0);
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

}  // namespace

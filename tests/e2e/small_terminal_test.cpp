// A terminal of 80 x 24: the command help line stays in view above the size
// notice, the top of the screen comes back with the bar on the first grid
// row, and the help window shows its top and how to leave it, and scrolls
// with the wheel through all of its rows.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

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
    // The notice is the frame's last line: the whole frame is in.
    EXPECT_TRUE(Eventually(
        s, [&] { return HasColours(s, 73, 8, kYellow, kBlack) && NoticeShown(s); },
        "the bar on line 8 and the notice"));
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

  using Line = std::vector<pty::Cell>;
  static Line LineAt(const pty::Session& s, int line) {
    Line cells;
    for (int column = 1; column <= s.columns(); ++column) cells.push_back(s.CellAt(column, line));
    return cells;
  }
  // The 50 rows of the help window on a terminal that holds it, opened with
  // the bar `downs` rows down: every cell, the screen beside it included.
  std::vector<Line> WholeHelpWindow(int downs) {
    pty::Session& s = StartAndWait();
    for (int i = 0; i < downs; ++i) s.Key(VTERM_KEY_DOWN);
    EXPECT_TRUE(Eventually(
        s, [&] { return HasColours(s, 73, 8 + downs, kYellow, kBlack); }, "the bar"));
    s.Char('h');
    EXPECT_TRUE(ShowsText(s, 30, 48, "Any Key to Continue"));
    EXPECT_TRUE(ShowsText(s, 7, 50, std::string(67, ' ')));  // the last row drawn: all of it is in
    std::vector<Line> rows;
    for (int row = 1; row <= 50; ++row) rows.push_back(LineAt(s, row));
    return rows;
  }
  // The help window's rows on lines 1-22 or 1-23, the first row `top` + 1,
  // and below 22 of them its "Any Key to Continue" row: the top, if the
  // terminal shows that.
  static std::optional<int> TopOfHelp(const pty::Session& s, const std::vector<Line>& help) {
    for (const int shown : {23, 22}) {
      if (shown == 22 && LineAt(s, 23) != help[47]) continue;
      for (int top = 0; top + shown <= 50; ++top) {
        bool same = true;
        for (int line = 1; line <= shown && same; ++line) {
          same = LineAt(s, line) == help[static_cast<std::size_t>(top + line - 1)];
        }
        if (same) return top;
      }
    }
    return std::nullopt;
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

// The wheel scrolls the window a few rows a notch, and every row of it, each
// cell as a terminal of 50 lines shows it, comes into view; the notice says
// so. Then the window closes on any key, or a click, and the screen is as it
// was before it opened, also where it opened over a scrolled screen. The
// closing key is taken whole: no beep, the bar where it was.
TEST_F(SmallTerminal, WheelScrollsTheWholeHelpWindowIntoView) {
  struct Case {
    const char* what;
    int downs;           // the bar's grid row
    VTermKey close_key;  // VTERM_KEY_NONE: a click
  };
  const Case cases[] = {
      {"Page Down, from the top", 0, VTERM_KEY_PAGEDOWN},
      {"Down, over the screen scrolled to the last grid row", 34, VTERM_KEY_DOWN},
      {"a click on \"Any Key to Continue\"", 34, VTERM_KEY_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Line> help = WholeHelpWindow(c.downs);
    pty::Session& s = StartSmall();
    if (c.downs > 0) Press(s, VTERM_KEY_DOWN, c.downs, 22, 8 + c.downs);
    const std::vector<pty::Cell> before = Snapshot(s);
    s.Char('h');
    ASSERT_TRUE(Eventually(
        s, [&] { return TopOfHelp(s, help) == 0; }, "the help window from its top"));
    // Until the terminal has reported the mouse, the notice does not speak
    // of the wheel; after the first notch it does.
    EXPECT_EQ(s.RowText(kNoticeLine).find("The mouse wheel scrolls."), std::string::npos)
        << "no mouse report yet\n"
        << s.Dump();

    std::set<int> seen;
    int top = 0;
    while (top + 23 < 50) {
      for (int row = top + 1; row <= top + 22; ++row) seen.insert(row);
      s.Click(40, 10, 5);  // wheel down
      const int from = top;
      ASSERT_TRUE(Eventually(
          s,
          [&] {
            const auto now = TopOfHelp(s, help);
            if (now && *now > from) top = *now;
            return top > from;
          },
          "the help window further down than row " + std::to_string(from + 1)));
      EXPECT_LE(top - from, 5) << "a notch scrolls a few rows";
    }
    for (int row = top + 1; row <= 50; ++row) seen.insert(row);
    EXPECT_NE(s.RowText(kNoticeLine).find("The mouse wheel scrolls."), std::string::npos)
        << s.Dump();
    EXPECT_EQ(seen.size(), 50U) << "rows seen: " << seen.size();
    EXPECT_EQ(top, 27) << "the last view ends with the window's last row";
    s.Click(40, 10, 5);  // past the end: nothing moves, and the window stays
    s.Click(40, 10, 4);  // back up at once
    ASSERT_TRUE(Eventually(
        s,
        [&] {
          const auto now = TopOfHelp(s, help);
          return now && *now < 27;
        },
        "the help window scrolled back up"));

    if (c.close_key == VTERM_KEY_NONE) {
      ASSERT_TRUE(ShowsText(s, 30, 23, "Any Key to Continue"));
      s.Click(35, 23);  // on it
    } else {
      s.Key(c.close_key);
    }
    EXPECT_TRUE(s.WaitFor([&] { return Snapshot(s) == before; }, kDeadline))
        << SnapshotDiff(before, Snapshot(s), 80) << s.Dump();
    EXPECT_EQ(s.bells(), 0);
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0));
  }
}

// A terminal that holds the whole window: the wheel is a key, and closes it.
TEST_F(SmallTerminal, InATerminalThatHoldsTheHelpWindowTheWheelClosesIt) {
  pty::Session& s = StartAndWait();
  s.Char('h');
  ASSERT_TRUE(ShowsText(s, 30, 48, "Any Key to Continue"));
  s.Click(40, 10, 5);
  ASSERT_TRUE(Eventually(
      s, [&] { return ShowsStartupScreen(s); }, "the screen as before, the bar where it was"));
  EXPECT_EQ(s.bells(), 0);
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

}  // namespace

// The reader's scrolling of a view over a focus taller than the terminal:
// how far each turn of the wheel moves it, its ends, and the view given back
// once the focus changes.
#include "platform/posix/view_scroll.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kLines = 24;
constexpr int kColumns = 80;
const ScreenFocus kTall{1, 2, 80, 49};    // a window taller than the terminal
const ScreenFocus kShort{1, 40, 80, 45};  // one that fits, low on the screen

TEST(ViewScroll, TheWheelMovesTheViewWithinTheFocusAndATurnBackMovesItAtOnce) {
  ViewScroll probe;
  const int start = probe.Fit(kLines, kColumns, kTall).top;
  probe.ScrollBy(1000, kLines, kColumns);
  const int end = probe.Fit(kLines, kColumns, kTall).top;
  ASSERT_GT(end, start + 3) << "the focus must not fit";

  struct Case {
    const char* what;
    std::vector<int> turns;
    int moved;  // rows below the start; -1: at the end
  };
  const Case cases[] = {
      {"down by three", {3}, 3},
      {"down and back", {3, -2}, 1},
      {"up from the start", {-5}, 0},
      {"past the end", {1000}, -1},
      {"past the end, then back by one", {1000, -1}, end - start - 1},
      {"past the end twice, then back by one", {1000, 1000, -1}, end - start - 1},
  };
  for (const Case& c : cases) {
    ViewScroll scroll;
    scroll.Fit(kLines, kColumns, kTall);
    for (const int rows : c.turns) scroll.ScrollBy(rows, kLines, kColumns);
    const Viewport view = scroll.Fit(kLines, kColumns, kTall);
    EXPECT_EQ(view.top, c.moved < 0 ? end : start + c.moved) << c.what;
    EXPECT_TRUE(view.scrolls) << c.what;
  }
}

TEST(ViewScroll, AnotherFocusStartsFromItsTopAndGivesBackTheViewItOpenedOver) {
  ViewScroll unscrolled;
  const Viewport before = unscrolled.Fit(kLines, kColumns, kShort);
  const Viewport opened = unscrolled.Fit(kLines, kColumns, kTall);
  const Viewport after = unscrolled.Fit(kLines, kColumns, kShort);

  ViewScroll scroll;
  EXPECT_EQ(scroll.Fit(kLines, kColumns, kShort), before);
  scroll.Fit(kLines, kColumns, kTall);
  scroll.ScrollBy(5, kLines, kColumns);
  EXPECT_NE(scroll.Fit(kLines, kColumns, kTall), opened) << "scrolled";
  EXPECT_EQ(scroll.Fit(kLines, kColumns, kShort), after) << "as if never scrolled";
  EXPECT_EQ(scroll.Fit(kLines, kColumns, kTall), opened) << "opened again: from its top";
}

TEST(ViewScroll, AFocusThatFitsDoesNotScroll) {
  ViewScroll scroll;
  const Viewport fitted = scroll.Fit(kLines, kColumns, kShort);
  scroll.ScrollBy(3, kLines, kColumns);
  EXPECT_EQ(scroll.Fit(kLines, kColumns, kShort), fitted);
}

}  // namespace

// Which part of the 80 x 50 screen a smaller terminal shows.
#include <gtest/gtest.h>

#include "console/text_screen.h"
#include "console/viewport.h"

namespace {

// The selection bar's focus: both value cells of `row`, the hint line kept.
ScreenFocus Bar(int row) { return {59, row, 74, row, 46}; }
// The help window's: all of it, its "Any Key to Continue" line kept.
constexpr ScreenFocus kHelp{7, 1, 73, 50, 48};

// Goes through the choice of view by terminal size, focus, earlier view and scrolling. Rows of the
// screen count from 1 while top and left are offsets from 0, so top 20 begins with row 21.
TEST(Viewport, FitsTheScreenIntoEveryTerminalSize) {
  struct Case {
    const char* what;
    int terminal_rows, terminal_columns;
    ScreenFocus focus;
    // What was shown before: the view moves only when it has to, so the same focus can give
    // different results. {20} sets the top alone, {0, 14} top and left.
    Viewport previous;
    Viewport expected;  // top, left, rows, columns, kept row, notice, scrolls
    // Rows that leave this out are not scrolled. The result is held within the focus: -3 gives its
    // start, 40 its end.
    int scrolled = 0;   // by the reader, from the focus's start
  };
  // On 24 lines the notice and the kept row take one each, leaving 22. A bar on row 24 then needs
  // top 24 - 22 = 2, and one on row 42 needs 20. Where the view already contains the kept row,
  // that row needs no line of its own: kept row is 0 and 23 rows fit, so the largest top is 50 -
  // 23 = 27. Sideways the right edge decides: 74 - 60 = 14.
  const Case cases[] = {
      {"exact size", 50, 80, Bar(8), {}, {0, 0, 50, 80, 0, false}},
      {"larger: top left", 60, 132, Bar(42), {}, {0, 0, 50, 80, 0, false}},
      {"24 lines: the hint line above the notice", 24, 80, Bar(8), {}, {0, 0, 22, 80, 46, true}},
      {"24 lines, bar one row below", 24, 80, Bar(24), {}, {2, 0, 22, 80, 46, true}},
      {"24 lines, bar on the last grid row", 24, 80, Bar(42), {2}, {20, 0, 22, 80, 46, true}},
      {"24 lines, bar back up within view", 24, 80, Bar(30), {20}, {20, 0, 22, 80, 46, true}},
      {"24 lines, bar above the view", 24, 80, Bar(23), {25}, {22, 0, 22, 80, 46, true}},
      {"24 lines, at the end: hint line in place", 24, 80, Bar(42), {27}, {27, 0, 23, 80, 0, true}},
      {"24 lines, bar where the top fits", 24, 80, Bar(22), {11}, {0, 0, 22, 80, 46, true}},
      {"24 lines, bar back on the first grid row", 24, 80, Bar(8), {20}, {0, 0, 22, 80, 46, true}},
      {"no focus keeps the view", 24, 80, {}, {5}, {5, 0, 23, 80, 0, true}},
      {"grown: old top is clamped", 45, 80, {}, {19}, {6, 0, 44, 80, 0, true}},
      {"45 lines: the hint line kept", 45, 80, Bar(42), {}, {0, 0, 43, 80, 46, true}},
      {"49 lines show the hint line in place", 49, 80, Bar(42), {}, {0, 0, 48, 80, 0, true}},
      {"help window: its top and its last line",
       24,
       80,
       kHelp,
       {20},
       {0, 0, 22, 80, 48, true, true}},
      {"help window, 40 lines", 40, 80, kHelp, {}, {0, 0, 38, 80, 48, true, true}},
      {"help scrolled: rows 6-27 and its last line",
       24,
       80,
       kHelp,
       {},
       {5, 0, 22, 80, 48, true, true},
       5},
      {"help scrolled on: its last line in its place",
       24,
       80,
       kHelp,
       {},
       {25, 0, 23, 80, 0, true, true},
       25},
      {"help scrolled past its end: its end",
       24,
       80,
       kHelp,
       {},
       {27, 0, 23, 80, 0, true, true},
       40},
      {"help scrolled back past its start: its start",
       24,
       80,
       kHelp,
       {20},
       {0, 0, 22, 80, 48, true, true},
       -3},
      {"help window, 49 lines: two rows to scroll",
       49,
       80,
       kHelp,
       {},
       {2, 0, 48, 80, 0, true, true},
       3},
      {"help window in a tall terminal: nothing to scroll",
       50,
       80,
       kHelp,
       {},
       {0, 0, 50, 80, 0, false, false},
       9},
      {"a bar is never scrolled", 24, 80, Bar(24), {}, {2, 0, 22, 80, 46, true, false}, 9},
      {"one line: the help window's last line, no scrolling",
       1,
       80,
       kHelp,
       {},
       {0, 0, 0, 80, 48, false, false},
       9},
      {"tall but narrow: notice below", 60, 70, Bar(8), {}, {0, 4, 50, 70, 0, true}},
      {"narrow shifts to the value cells", 50, 60, Bar(8), {}, {0, 14, 49, 60, 0, true}},
      {"narrow: help window from its left", 50, 60, kHelp, {0, 14}, {0, 6, 49, 60, 0, true, true}},
      {"narrow: back to the value cells", 50, 60, Bar(8), {0, 6}, {0, 14, 49, 60, 0, true}},
      {"two lines: the hint line and the notice", 2, 80, Bar(30), {}, {0, 0, 0, 80, 46, true}},
      {"one line: the hint line", 1, 80, Bar(8), {}, {0, 0, 0, 80, 46, false}},
      {"one line, no focus: the notice", 1, 80, {}, {}, {0, 0, 0, 80, 0, true}},
  };
  for (const Case& c : cases) {
    // The 50 is the height of the screen itself.
    const Viewport view =
        FitScreen(c.terminal_rows, c.terminal_columns, 50, c.focus, c.previous, c.scrolled);
    // The fields are spelled out in the message so that a failing row shows which part of the view
    // is off.
    EXPECT_EQ(view, c.expected) << c.what << ": got top " << view.top << " left " << view.left
                                << " rows " << view.rows << " columns " << view.columns
                                << " kept row " << view.kept_row << " notice " << view.notice
                                << " scrolls " << view.scrolls;
  }
}

TEST(Viewport, GivesTheLineOfEachShownRow) {
  const Viewport view{20, 0, 22, 80, 46, true};
  // The edges: the row just above the view, its first and last, the one just below, the kept row
  // and the screen's last. Rows not shown give -1, and row 43 is one of them although the kept row
  // comes after it.
  const int lines[][2] = {{20, -1}, {21, 0}, {42, 21}, {43, -1}, {46, 22}, {50, -1}};
  for (const auto& [row, line] : lines) EXPECT_EQ(view.LineOf(row), line) << "row " << row;
  // 22 rows, the kept row and the notice.
  EXPECT_EQ(view.Lines(), 24);
}

TEST(Viewport, SizeNoticeNamesBothSizes) {
  // The arguments are rows first, but the text names columns first, as in 80 x 24.
  EXPECT_EQ(SizeNotice(24, 80), "Huecrafterium needs 80 x 50; this terminal is 80 x 24.");
  EXPECT_EQ(SizeNotice(50, 132), "Huecrafterium needs 80 x 50; this terminal is 132 x 50.");
  // The third argument adds the sentence about the wheel; left out, as above, the notice ends
  // after the sizes.
  EXPECT_EQ(SizeNotice(24, 80, true),
            "Huecrafterium needs 80 x 50; this terminal is 80 x 24. The mouse wheel scrolls.");
}

}  // namespace

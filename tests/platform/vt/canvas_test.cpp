// The canvas that every back end draws: which screen, side-area or notice
// cell lies where in a window of each size, by each platform's rules, and
// where the cursor ends.
#include "platform/vt/canvas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "console/viewport.h"

namespace {

// The two rule sets differ only in the notice. In a window of 24 x 100 that alone makes the canvas
// 80 columns wide here and 100 on a console.
constexpr CanvasRules kTerminal{.notice_across_window = false, .reports_wheel = true};
constexpr CanvasRules kConsole{.notice_across_window = true, .reports_wheel = true};

struct Put {
  std::uint8_t ch;
  std::uint8_t attribute;
  CanvasPart part;
};

// Every cell the walk puts, by (line, column); a cell put twice keeps the last.
std::map<std::pair<int, int>, Put> Walk(const TextScreen& screen, const Viewport& view, int rows,
                                        int columns, const CanvasRules& rules) {
  // Sorted by line, then column, so the last key is the bottom-right cell. A cell put twice takes
  // one entry and does not raise the size.
  std::map<std::pair<int, int>, Put> cells;
  ForEachCanvasCell(
      screen, view, rows, columns, rules,
      [&](int line, int column, std::uint8_t ch, std::uint8_t attribute, CanvasPart part) {
        cells[{line, column}] = Put{ch, attribute, part};
      });
  return cells;
}

TEST(Canvas, EachWindowSizeShowsItsPartOfTheScreenTheSideAreaAndTheNotice) {
  TextScreen screen;
  // All 50 rows are in use, so a window of 24 lines cannot show the whole screen and needs the
  // notice.
  screen.SetMode(TextScreen::kMaxRows);
  screen.At(1, 1) = Cell{'A', 0x1E};
  screen.At(80, 50) = Cell{'Z', 0x4F};
  // The side area counts its own columns from 1, so its first cell lands at canvas column 80, just
  // right of the screen.
  screen.PutSide(1, 1, Cell{'S', 0x8F});
  struct Case {
    const char* name;
    int rows, columns;
    CanvasRules rules;
    CanvasSize canvas;
    bool side;
    // One probe cell: where, and what it must be.
    int line, column;
    std::uint8_t ch, attribute;
    CanvasPart part;
  };
  const Case cases[] = {
      {"80 x 50: the whole screen",
       50,
       80,
       kTerminal,
       {50, 80},
       false,
       49,
       79,
       'Z',
       0x4F,
       CanvasPart::kScreen},
      {"120 x 50: the side area right of it",
       50,
       120,
       kTerminal,
       {50, 120},
       true,
       0,
       80,
       'S',
       0x8F,
       CanvasPart::kSide},
      {"the same on a console",
       50,
       120,
       kConsole,
       {50, 120},
       true,
       0,
       80,
       'S',
       0x8F,
       CanvasPart::kSide},
      {"80 x 24: the notice on the last line",
       24,
       80,
       kTerminal,
       {24, 80},
       false,
       23,
       0,
       'H',
       kNoticeAttribute,
       CanvasPart::kNotice},
      {"100 x 24 terminal: the notice as wide as the view",
       24,
       100,
       kTerminal,
       {24, 80},
       false,
       0,
       0,
       'A',
       0x1E,
       CanvasPart::kScreen},
      {"100 x 24 console: the notice across the window, blanks beside the view",
       24,
       100,
       kConsole,
       {24, 100},
       false,
       0,
       90,
       ' ',
       TextScreen::kStartAttribute,
       CanvasPart::kScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A window of 24 lines leaves 23 for the screen, as the notice takes the last one.
    const Viewport view = FitScreen(c.rows, c.columns, TextScreen::kMaxRows, {}, {});
    // Worked out before the canvas size, which depends on it: with the side area shown, the canvas
    // is 120 columns wide instead of 80.
    const bool side = SideShown(screen, view, c.rows, c.columns);
    EXPECT_EQ(side, c.side);
    const CanvasSize canvas = CanvasOf(view, c.columns, side, c.rules);
    EXPECT_EQ(canvas.rows, c.canvas.rows);
    EXPECT_EQ(canvas.columns, c.canvas.columns);
    const auto cells = Walk(screen, view, c.rows, c.columns, c.rules);
    // Every cell of the canvas is put, and none outside it.
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(canvas.rows * canvas.columns));
    // The count alone would also pass for a canvas of the right size in the wrong place; the
    // greatest key pins its bottom-right corner.
    EXPECT_EQ(cells.rbegin()->first, std::make_pair(canvas.rows - 1, canvas.columns - 1));
    const auto probe = cells.find({c.line, c.column});
    // Has to stop the test here, since the lines below read through the iterator.
    ASSERT_NE(probe, cells.end());
    EXPECT_EQ(probe->second.ch, c.ch);
    EXPECT_EQ(probe->second.attribute, c.attribute);
    EXPECT_EQ(probe->second.part, c.part);
    // The probe checks one cell only; this reads the whole last line back. On the 100-column
    // console that includes the columns beside the view.
    if (view.notice) {
      const std::string notice = SizeNotice(c.rows, c.columns, false);
      std::string shown;
      for (int column = 0; column < canvas.columns; ++column) {
        shown += static_cast<char>(cells.at({canvas.rows - 1, column}).ch);
      }
      EXPECT_EQ(shown.substr(0, notice.size()), notice);
      // After the text there may be only blanks up to the canvas edge. A notice that fills the
      // line exactly passes too, as the search then starts at the end and finds nothing.
      EXPECT_EQ(shown.find_first_not_of(' ', notice.size()), std::string::npos);
    }
  }
}

TEST(Canvas, TheCursorIsPlacedOnlyWhereItIsShownAndInView) {
  TextScreen screen;
  screen.SetMode(TextScreen::kMaxRows);
  struct Case {
    const char* name;
    int rows;
    int column, row;
    bool visible;
    bool placed;
    // Counted from 0, unlike the column and row above, and compared only when the cursor is
    // placed.
    int line, canvas_column;
  };
  const Case cases[] = {
      {"in view", 50, 10, 5, true, true, 4, 9},
      {"hidden", 50, 10, 5, false, false, 0, 0},
      {"below the view of 24 lines", 24, 10, 40, true, false, 0, 0},
      {"on the last line the view shows", 24, 1, 23, true, true, 22, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one screen, so position and visibility are both set each time; otherwise the
    // hidden cursor of the second case would carry over into the third.
    screen.MoveCursor(c.column, c.row);
    screen.SetCursorVisible(c.visible);
    const Viewport view = FitScreen(c.rows, 80, TextScreen::kMaxRows, {}, {});
    const auto place = CursorOnCanvas(screen, view);
    // Checked for the hidden and out-of-view cases too, where no place at all may come back, not
    // even 0, 0.
    ASSERT_EQ(place.has_value(), c.placed);
    if (place) {
      EXPECT_EQ(place->line, c.line);
      EXPECT_EQ(place->column, c.canvas_column);
    }
  }
}

}  // namespace

// The start-up screen as a terminal shows it: every row, the colours of the
// frame, the value cells, the bar and the palette strip; in a locale without
// UTF-8; and on a terminal that is too small until it is resized.
#include <gtest/gtest.h>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

using StartupScreen = EditorTest;

TEST_F(StartupScreen, ShowsEveryRowInTheLooksOfTheFrameAndCells) {
  pty::Session& s = StartAndWait();
  ASSERT_TRUE(ShowsStartupScreen(s));
  EXPECT_TRUE(s.alt_screen());
  EXPECT_FALSE(s.cursor_visible());
  EXPECT_EQ(s.bells(), 0);

  // Frame: white text and top borders on light grey, black bottom borders
  // and right edges.
  for (int column : {1, 40, 80}) EXPECT_TRUE(CellIs(s, column, 1, kWhite, kLightGrey));
  for (int column : {1, 40, 80}) EXPECT_TRUE(CellIs(s, column, 3, kBlack, kLightGrey));
  EXPECT_TRUE(CellIs(s, 26, 2, kWhite, kLightGrey));  // the title's first letter
  EXPECT_TRUE(CellIs(s, 80, 2, kBlack, kLightGrey));
  EXPECT_TRUE(CellIs(s, 53, 8, kBlack, kLightGrey));
  EXPECT_TRUE(CellIs(s, 54, 8, kWhite, kLightGrey));
  EXPECT_TRUE(CellIs(s, 3, 49, kWhite, kLightGrey));  // "K" of the key summary

  // Value cells: the bar on the background cell of the first row, its
  // partner yellow on cyan, every other cell white on cyan.
  for (int column : {73, 74}) EXPECT_TRUE(CellIs(s, column, 8, kYellow, kBlack));
  for (int column : {59, 60}) EXPECT_TRUE(CellIs(s, column, 8, kYellow, kCyan));
  for (int row : {9, 13, 15, 42}) {
    for (int column : {59, 60, 73, 74}) EXPECT_TRUE(CellIs(s, column, row, kWhite, kCyan));
  }

  // Palette strip: each number in its own colour on black, separators grey.
  for (int n = 0; n < 16; ++n) {
    EXPECT_TRUE(CellIs(s, 5 + 3 * n, 43, VgaColour(n), kBlack)) << "entry " << n;
    EXPECT_TRUE(LooksLike(s.CellAt(6 + 3 * n, 43).bg, kLightGrey)) << "separator " << n;
  }
}

// Without UTF-8 the boxes come through the terminal's line-drawing set and
// the arrows of the key summary as ASCII.
TEST_F(StartupScreen, UsesLineDrawingAndAsciiArrowsWithoutUtf8) {
  pty::Options options = EditorOptions();
  options.env["LANG"] = "C";
  options.env["LC_ALL"] = "C";
  pty::Session& s = Start(options);
  std::vector<std::string> expected = StartupRows();
  expected[48] = "│ KEYS Cursor movement= ^=up v=down <=left >=right   Enter= enter/leave EDIT.  │";
  const auto differences = [&] {
    std::string diff;
    for (int row = 1; row <= 50; ++row) {
      if (s.RowText(row) != expected[static_cast<std::size_t>(row - 1)]) {
        diff += "row " + std::to_string(row) + " expected |" +
                expected[static_cast<std::size_t>(row - 1)] + "|\n";
      }
    }
    return diff;
  };
  EXPECT_TRUE(s.WaitFor([&] { return differences().empty(); }, kDeadline))
      << differences() << s.Dump();
  EXPECT_TRUE(CellIs(s, 73, 8, kYellow, kBlack));

  // The help window's double lines become single ones.
  s.Char('H');
  EXPECT_TRUE(ShowsText(s, 32, 3, "GENERAL HELP"));
  EXPECT_EQ(
      s.Text(7, 2, 67), " ┌" + [] {
        std::string line;
        for (int i = 0; i < 63; ++i) line += "─";
        return line;
      }() + "┐ ");
  s.Char('x');
  EXPECT_TRUE(Eventually(
      s, [&] { return differences().empty(); }, "the screen back"));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// A terminal of 24 lines shows the top of the screen, the command help line
// and a notice on its last line; once it has 50 lines the whole screen is
// there.
TEST_F(StartupScreen, AppearsWholeWhenTheTerminalGrowsTo50Lines) {
  pty::Session& s = Start(EditorOptions(80, 24));
  const auto& rows = StartupRows();
  const auto top_and_notice = [&] {
    for (int row = 1; row <= 22; ++row) {
      if (s.RowText(row) != rows[static_cast<std::size_t>(row - 1)]) return false;
    }
    if (s.RowText(23) != rows[45]) return false;
    const std::string notice = s.RowText(24);
    return notice.find("50") != std::string::npos && notice.find("24") != std::string::npos;
  };
  ASSERT_TRUE(Eventually(s, top_and_notice,
                         "rows 1-22, the command help line and a notice naming 50 and 24 lines"));
  EXPECT_TRUE(CellIs(s, 73, 8, kYellow, kBlack));

  s.Resize(80, 50);
  ASSERT_TRUE(Eventually(
      s, [&] { return ShowsStartupScreen(s); }, "the whole start-up screen"))
      << StartupDiff(s);
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// Shrinking keeps the bar in view; growing back gives the same screen, cell
// for cell.
TEST_F(StartupScreen, ComesBackCellForCellAfterShrinkingAndGrowing) {
  pty::Session& s = StartAndWait();
  for (int i = 0; i < 32; ++i) s.Key(VTERM_KEY_DOWN);  // bar to screen row 40
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 73, 40, kYellow, kBlack); }, "bar row 40"));
  ASSERT_TRUE(ShowsText(s, 21, 46, "DOWN= move selection bar down."));
  const auto before = Snapshot(s);

  s.Resize(80, 30);
  const auto bar_in_view = [&] {
    for (int row = 1; row <= 30; ++row) {
      if (HasColours(s, 73, row, kYellow, kBlack) && s.Text(73, row, 2) == " 7") return true;
    }
    return false;
  };
  EXPECT_TRUE(Eventually(s, bar_in_view, "the bar (on \" 7\") within 30 lines"));

  s.Resize(80, 50);
  EXPECT_TRUE(s.WaitFor([&] { return Snapshot(s) == before; }, kDeadline))
      << SnapshotDiff(before, Snapshot(s), 80) << s.Dump();
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// The help window survives a resize to a small terminal and back, and
// closing it still puts back the screen as it was.
TEST_F(StartupScreen, HelpWindowSurvivesResizing) {
  pty::Session& s = StartAndWait();
  const auto before = Snapshot(s);
  s.Char('h');
  ASSERT_TRUE(ShowsText(s, 32, 3, "GENERAL HELP"));
  s.Resize(80, 24);
  EXPECT_TRUE(Eventually(
      s, [&] { return s.Text(32, 3, 12) == "GENERAL HELP"; }, "the help window's top on 24 lines"));
  s.Resize(80, 50);
  EXPECT_TRUE(ShowsText(s, 30, 48, "Any Key to Continue"));
  s.Char(' ');
  EXPECT_TRUE(s.WaitFor([&] { return Snapshot(s) == before; }, kDeadline))
      << SnapshotDiff(before, Snapshot(s), 80) << s.Dump();
  EXPECT_EQ(s.bells(), 0);
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

}  // namespace

// Terminals that draw the characters of ambiguous East Asian width two cells
// wide (VTE's "ambiguous-width characters: wide", xterm -cjk_width, ...).
// The editor draws its first frame as always, asks where the cursor stands
// after such glyphs, and on a wide answer draws everything again with glyphs
// that are one cell wide there. Terminals that draw them narrow, or never
// answer, see the same bytes as before up to the question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "east_asian_width.h"
#include "editor_screens.h"
#include "editor_session.h"
#include "expected_screens.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

using AmbiguousWidth = EditorTest;

// `rows` as a terminal with wide ambiguous characters shows the editor's
// one-cell glyphs: ASCII for the boxes and the arrows of ambiguous width
// (its line-drawing set is wide too); ◄ and ► are narrow everywhere.
std::vector<std::string> OneCellRows(const std::vector<std::string>& rows) {
  static const std::map<std::string, std::string> kOneCell = {
      {"┌", "+"}, {"┐", "+"}, {"└", "+"}, {"┘", "+"}, {"─", "-"}, {"│", "|"}, {"▲", "^"},
      {"▼", "v"}, {"╔", "+"}, {"╗", "+"}, {"╚", "+"}, {"╝", "+"}, {"═", "="}, {"║", "|"}};
  std::vector<std::string> out;
  for (const std::string& row : rows) {
    std::string text;
    for (std::size_t i = 0; i < row.size();) {
      const auto lead = static_cast<unsigned char>(row[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const std::string glyph = row.substr(i, length);
      const auto one_cell = kOneCell.find(glyph);
      text += one_cell == kOneCell.end() ? glyph : one_cell->second;
      i += length;
    }
    out.push_back(text);
  }
  return out;
}

bool ShowsRows(const pty::Session& s, const std::vector<std::string>& rows) {
  for (int row = static_cast<int>(rows.size()); row >= 1; --row) {
    if (s.RowText(row) != rows[static_cast<std::size_t>(row - 1)]) return false;
  }
  return true;
}

// Columns that row `row` takes on a terminal that draws the characters of
// ambiguous width two cells wide.
int WideColumns(const pty::Session& s, int row) {
  int width = 0;
  for (int column = 1; column <= s.columns(); ++column) {
    width += unicode_data::HasAmbiguousWidth(s.CellAt(column, row).ch) ? 2 : 1;
  }
  return width;
}

// Every cell one terminal cell: no glyph of ambiguous width on the screen,
// so no row runs past the terminal's last column.
::testing::AssertionResult AllOneCell(const pty::Session& s) {
  for (int row = 1; row <= s.rows(); ++row) {
    for (int column = 1; column <= s.columns(); ++column) {
      if (unicode_data::HasAmbiguousWidth(s.CellAt(column, row).ch)) {
        return ::testing::AssertionFailure()
               << "\"" << s.CellAt(column, row).ch << "\" of ambiguous width at column " << column
               << ", row " << row << "\n"
               << s.Dump();
      }
    }
    if (WideColumns(s, row) > s.columns()) {
      return ::testing::AssertionFailure()
             << "row " << row << " takes " << WideColumns(s, row) << " columns\n"
             << s.Dump();
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(AmbiguousWidth, WideTerminalShowsStartHelpAndEndInOneCellGlyphs) {
  pty::Options options = EditorOptions();
  options.cursor_reports = pty::CursorReports::kWideAmbiguous;
  pty::Session& s = Start(options);
  const std::vector<std::string> startup = OneCellRows(StartupRows());
  ASSERT_TRUE(Eventually(
      s, [&] { return ShowsRows(s, startup); }, "the start-up screen in one-cell glyphs"));
  EXPECT_TRUE(AllOneCell(s));
  EXPECT_EQ(s.RowText(49),
            "| KEYS Cursor movement= ^=up v=down ◄=left ►=right   Enter= enter/leave EDIT.  |");
  EXPECT_TRUE(HasColours(s, 73, 8, kYellow, kBlack));
  EXPECT_TRUE(CellIs(s, 1, 1, kWhite, kLightGrey));
  EXPECT_EQ(s.position_requests(), 5)
      << "whether it repeats, 112 glyphs, 39 a run, then the line-drawing set";
  s.Drain(500ms, 50ms);
  EXPECT_EQ(s.position_requests(), 5) << "asked once";
  const auto before = Snapshot(s);

  s.Char('H');
  ASSERT_TRUE(ShowsText(s, 32, 3, "GENERAL HELP"));
  ASSERT_TRUE(ShowsText(s, 30, 48, "Any Key to Continue"));
  EXPECT_EQ(s.Text(7, 2, 67), " +" + std::string(63, '=') + "+ ");
  EXPECT_EQ(s.Text(7, 3, 67),
            " |" + std::string(23, ' ') + "GENERAL HELP" + std::string(28, ' ') + "| ");
  EXPECT_EQ(s.Text(7, 49, 67), " +" + std::string(63, '=') + "+ ");
  EXPECT_EQ(s.Text(1, 9, 6), "|     ");
  EXPECT_TRUE(AllOneCell(s));

  s.Char('x');
  EXPECT_TRUE(s.WaitFor([&] { return Snapshot(s) == before; }, kDeadline))
      << SnapshotDiff(before, Snapshot(s), 80) << s.Dump();
  EXPECT_TRUE(AllOneCell(s));
  EXPECT_EQ(s.bells(), 0) << "an answer was taken for a key";

  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  const std::vector<std::string>& closing = ClosingScreenRows();
  for (std::size_t i = 0; i < closing.size(); ++i) {
    EXPECT_EQ(TrimRight(s.RowText(static_cast<int>(i) + 1)), closing[i]) << s.Dump();
  }
  EXPECT_TRUE(AllOneCell(s));
  EXPECT_EQ(s.cursor(), std::make_pair(1, 8));
}

// On a small terminal the runs of the question are shorter (19 glyphs on
// 40 columns: 7 questions, after the one whether it repeats); on a wide one
// the live sample beside the screen is one-cell too.
TEST_F(AmbiguousWidth, WideSmallAndLargeTerminalsAreOneCellToo) {
  struct Case {
    int columns, rows, questions;
    int row;
    const char* text;  // shown at the start of the row once it is drawn
  };
  const Case cases[] = {
      {40, 20, 8, 20, "Huecrafterium needs"},
      {120, 50, 4, 1, "+-----"},  // the sample widens the canvas: 59 a run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    pty::Options options = EditorOptions(c.columns, c.rows);
    options.cursor_reports = pty::CursorReports::kWideAmbiguous;
    pty::Session& s = Start(options);
    EXPECT_TRUE(s.WaitFor(
        [&] {
          return s.position_requests() == c.questions && s.RowText(c.row).starts_with(c.text) &&
                 AllOneCell(s);
        },
        kDeadline))
        << s.position_requests() << " questions\n"
        << AllOneCell(s).message() << s.Dump();
    if (c.columns > 80) {
      EXPECT_NE(TrimRight(s.Text(81, 1, 40)), "") << "no live sample\n" << s.Dump();
    }
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0));
  }
}

// Without UTF-8 the boxes come through the line-drawing set, which such a
// terminal draws wide as well: one question, and ASCII for them.
TEST_F(AmbiguousWidth, WideTerminalWithoutUtf8LeavesTheLineDrawingSet) {
  pty::Options options = EditorOptions();
  options.env["LANG"] = "C";
  options.env["LC_ALL"] = "C";
  options.cursor_reports = pty::CursorReports::kWideAmbiguous;
  pty::Session& s = Start(options);
  std::vector<std::string> expected = OneCellRows(StartupRows());
  expected[48] = "| KEYS Cursor movement= ^=up v=down <=left >=right   Enter= enter/leave EDIT.  |";
  ASSERT_TRUE(Eventually(
      s, [&] { return ShowsRows(s, expected); }, "the start-up screen in ASCII"));
  EXPECT_TRUE(AllOneCell(s));
  EXPECT_EQ(s.position_requests(), 2) << "whether it repeats, then the line-drawing set";
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

struct Recorded {
  std::string startup;  // the bytes until the start-up screen is complete and quiet
  int requests = 0;
};

Recorded RecordStartup(pty::Options options) {
  pty::Session s(options);
  s.Record(true);
  EXPECT_TRUE(s.WaitFor([&] { return ShowsStartupScreen(s); }, kDeadline)) << StartupDiff(s);
  s.Drain(1000ms, 100ms);
  EXPECT_TRUE(ShowsStartupScreen(s)) << StartupDiff(s);
  const Recorded recorded{s.output(), s.position_requests()};
  EXPECT_EQ(s.bells(), 0);
  // Keys go on as before, Shift-F3 (ESC [ 1 ; 2 R) a refused key.
  s.Key(VTERM_KEY_DOWN);
  EXPECT_TRUE(s.WaitFor([&] { return HasColours(s, 73, 9, kYellow, kBlack); }, kDeadline));
  s.Send("\x1b[1;2R");
  EXPECT_TRUE(s.WaitFor([&] { return s.bells() == 1; }, kDeadline)) << "Shift-F3 refused";
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(s.WaitExit(kDeadline));
  return recorded;
}

TEST_F(AmbiguousWidth, NarrowAndSilentTerminalsGetTheSameBytesUpToTheQuestion) {
  // The same terminal, with a terminfo entry that does not say it answers.
  const std::string source = File("noreport.src");
  pty::WriteFile(source,
                 "xterm-noreport|xterm-256color without u6 and u7,\n\tu6@, u7@, "
                 "use=xterm-256color,\n");
  const std::string terminfo = File("terminfo");
  const std::string command = "tic -x -o '" + terminfo + "' '" + source + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  pty::Options plain = EditorOptions();
  plain.env["TERM"] = "xterm-noreport";
  plain.env["TERMINFO"] = terminfo;
  const Recorded unasked = RecordStartup(plain);
  EXPECT_EQ(unasked.requests, 0);

  for (const auto reports : {pty::CursorReports::kNarrow, pty::CursorReports::kNever}) {
    SCOPED_TRACE(reports == pty::CursorReports::kNarrow ? "narrow" : "never answers");
    pty::Options options = EditorOptions();
    options.cursor_reports = reports;
    const Recorded asked = RecordStartup(options);
    EXPECT_EQ(asked.requests, 5);
    // The first frame as it was, then the question, and nothing after it
    // but the line it was written on, drawn again.
    ASSERT_GT(asked.startup.size(), unasked.startup.size());
    const auto differ =
        std::mismatch(unasked.startup.begin(), unasked.startup.end(), asked.startup.begin());
    EXPECT_EQ(differ.first, unasked.startup.end())
        << "first difference at byte " << differ.first - unasked.startup.begin() << " of "
        << unasked.startup.size();
    const std::string after = asked.startup.substr(unasked.startup.size());
    EXPECT_TRUE(after.starts_with("\x1b(B\x1b[m\x1b[2;1H")) << Hex(after.substr(0, 20));
    std::size_t questions = 0;
    for (std::size_t at = after.find("\x1b[6n"); at != std::string::npos;
         at = after.find("\x1b[6n", at + 1)) {
      ++questions;
    }
    EXPECT_EQ(questions, 5u);
  }
}

}  // namespace

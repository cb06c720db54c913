// The live sample beside the screen as the program keeps it: drawn at
// start-up, following every step, load and move, left alone by the help
// window, and honest about where its colours came from.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "console/cp437.h"
#include "console/side_area.h"
#include "editor_keys.h"
#include "platform_support.h"

namespace {

using namespace editor_test;

// Collects the codes of one side-area row, turns them from code page 437 into UTF-8 and cuts the
// trailing blanks. Leading blanks stay, so the expected texts keep theirs. On a blank row
// find_last_not_of gives npos, npos + 1 wraps to 0, and the result is the empty string.
std::string SideRow(const TextScreen& s, int row) {
  std::string codes;
  for (int column = 1; column <= kSideColumns; ++column) {
    codes += static_cast<char>(s.SideAt(column, row).ch);
  }
  std::string text = Cp437ToUtf8(codes);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The side-area attribute of a sample cell: background high, foreground low.
std::uint8_t SideAttr(const TextScreen& s, int column, int row) {
  return s.SideAt(column, row).attr;
}

// Finds the sample rows marked in column 1 with code 0x10, which SideRow shows as ►. Only rows 1
// to 20 are searched. As a set, the result can be compared at once with all the rows expected, so
// a mark too many fails as well as one too few.
std::set<int> PointerRows(const TextScreen& s) {
  std::set<int> rows;
  for (int row = 1; row < 21; ++row) {
    if (s.SideAt(1, row).ch == 0x10) rows.insert(row);
  }
  return rows;
}

// Copies the whole side area row by row, so a later state can be compared cell by cell even after
// the screen has changed.
std::vector<Cell> Side(const TextScreen& s) {
  std::vector<Cell> cells;
  for (int row = 1; row <= kSideRows; ++row) {
    for (int column = 1; column <= kSideColumns; ++column) cells.push_back(s.SideAt(column, row));
  }
  return cells;
}

// Columns of the expense fields in the sample, and its rows.
constexpr int kAmountColumn = 11;
// The dot of weak contrast stands in this first cell of the field, so the text itself starts one
// column further on, at 21.
constexpr int kStatusColumn = 20;
constexpr int kPlainExpenseRow = 12;
constexpr int kTaggedRow = 14;

// File offsets of a few words.
constexpr int kStatusFCOffset = 40;
// Counted in bytes, not words: ColorFileWith puts the low byte at 104 and the high byte at 105, so
// 12 is stored as 0x0C 0x00.
constexpr int kBCAmtOffset = 104;

class LiveSamplePanel : public EditorTest {};

// The checks are only queued here. They run when QuitAndExpectOk plays the script, the first one
// before any key.
TEST_F(LiveSamplePanel, StartUpShowsTheSampleOfTheBuiltInColours) {
  console.Check([](const TextScreen& s) {
    EXPECT_TRUE(s.SideInUse());
    EXPECT_EQ(SideRow(s, 1), " Kelvarnstoke's lists in these colours");
    EXPECT_EQ(SideRow(s, 2), " Built-in colours: no usable Kelvar.Col");
    EXPECT_EQ(SideRow(s, 3), "");
    EXPECT_EQ(SideRow(s, 12), "►Rent·      ·850.00·Due   ·01/12·monthly");  // dots: below 4.5:1
    EXPECT_EQ(SideRow(s, 22), "  name field, background");
    // The bar starts on the background of the name field, so every row that shows that colour is
    // marked at once.
    EXPECT_EQ(PointerRows(s), (std::set<int>{6, 8, 12, 14, 16}));
    EXPECT_EQ(SideAttr(s, kAmountColumn, kTaggedRow), SideAttribute(9, 7));
    EXPECT_EQ(SideAttr(s, kAmountColumn, kTaggedRow + 1), SideAttribute(12, 3));
    EXPECT_EQ(SideRow(s, 24), "") << "the headless console shows colours";
  });
  QuitAndExpectOk(console);
}

// Steps one foreground up and down and checks after each key that the sample and the count of
// changes follow.
TEST_F(LiveSamplePanel, FollowsEveryStepOfEditMode) {
  GoTo(console, 7, 0);  // Tagged Amount, 9
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(PointerRows(s), std::set<int>{kTaggedRow});
    EXPECT_EQ(SideRow(s, 22), "  amount of a tagged entry");
  });
  Press(console, kEnter);
  struct Step {
    Key key;
    int shown;
    const char* changes;
  };
  // From 9 the value goes 10, 11, 10, 9. The count is of colours that differ, not of steps: at 11
  // it is still 1, and back at 9 the row is empty again.
  const Step steps[] = {
      {kUp, 10, " 1 of 42 colours changed since then"},
      {kUp, 11, " 1 of 42 colours changed since then"},
      {kDown, 10, " 1 of 42 colours changed since then"},
      {kDown, 9, ""},
      {Plain('x', "x"), 9, ""},  // refused: the sample stays
  };
  for (const Step& step : steps) {
    Press(console, step.key);
    // Runs long after this loop has ended, so it carries its own copy of the step.
    console.Check([step](const TextScreen& s) {
      SCOPED_TRACE("after " + step.key.name);
      EXPECT_EQ(SideAttr(s, kAmountColumn, kTaggedRow), SideAttribute(step.shown, 7));
      // Column 11 + 8 = 19 is the last one before the status field, so both ends of the amount are
      // checked.
      EXPECT_EQ(SideAttr(s, kAmountColumn + 8, kTaggedRow), SideAttribute(step.shown, 7));
      // The untagged row has its own colour words and must not move with the tagged one.
      EXPECT_EQ(SideAttr(s, kAmountColumn, kPlainExpenseRow), SideAttribute(15, 7));
      EXPECT_EQ(SideRow(s, 3), step.changes);
    });
  }
  // Accepts the value and leaves edit mode. Without it the next Down would lower the value instead
  // of moving the bar.
  Press(console, kEnter);
  Press(console, kDown);  // the mark follows the bar
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(PointerRows(s), std::set<int>{kTaggedRow});
    EXPECT_EQ(SideRow(s, 22), "  date of a tagged entry");
  });
  Press(console, kRight);  // an empty cell
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(PointerRows(s), std::set<int>{});
    EXPECT_EQ(SideRow(s, 22), "  nothing: that cell is empty");
  });
  QuitAndExpectOk(console);
}

TEST_F(LiveSamplePanel, ShowsTheFilesColoursAtStartUpAndAfterL) {
  // Written at once, before the editor runs, so the load at start-up finds it.
  WriteBytes("Kelvar.Col", ColorFileWith({{kBCAmtOffset, 12}}));
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(SideRow(s, 2), " Colours of Kelvar.Col as read");
    EXPECT_EQ(SideAttr(s, kAmountColumn, kPlainExpenseRow), SideAttribute(15, 12));
  });
  Press(console, kDown);
  // The file is replaced inside a check, in the middle of the run. A plain WriteBytes here would
  // take effect before start-up, and the value 12 would never be seen.
  console.Check([this](const TextScreen&) {
    WriteBytes("Kelvar.Col", ColorFileWith({{kBCAmtOffset, 4}}));
  });
  Press(console, Plain('L', "L"));
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(SideAttr(s, kAmountColumn, kPlainExpenseRow), SideAttribute(15, 4));
    // The load sets a new starting point: going from 12 to 4 does not count as a change.
    EXPECT_EQ(SideRow(s, 3), "");
    EXPECT_EQ(PointerRows(s), (std::set<int>{12, 14, 16})) << "the bar's cell stays marked";
  });
  console.Check([](const TextScreen&) { std::remove("Kelvar.Col"); });
  Press(console, Plain('L', "L"));  // no file: the colours and their origin stay
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(SideRow(s, 2), " Colours of Kelvar.Col as read");
    EXPECT_EQ(SideAttr(s, kAmountColumn, kPlainExpenseRow), SideAttribute(15, 4));
  });
  QuitAndExpectOk(console);
}

// A file found under another spelling is named as it is spelt.
TEST_F(LiveSamplePanel, NamesTheFileAsFound) {
  // The expected text repeats the spelling on disk, so the test has nothing to compare where that
  // cannot be known.
  if (SpellingOnDiskUnknown()) GTEST_SKIP() << kSpellingOnDiskUnknown;
  WriteBytes("KELVAR.COL", ColorFileWith({{kBCAmtOffset, 12}}));
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(SideRow(s, 2), " Colours of KELVAR.COL as read");
    EXPECT_EQ(SideAttr(s, kAmountColumn, kPlainExpenseRow), SideAttribute(15, 12));
  });
  QuitAndExpectOk(console);
}

// The file holds 20, above the highest colour. The sample shows the nearest one, 15, and not 4,
// which the low four bits of 20 would give.
TEST_F(LiveSamplePanel, LoadedValuesOutsideTheRangeShowNearestAndStayInTheFile) {
  const Bytes file = ColorFileWith({{kStatusFCOffset, 20}});
  WriteBytes("Kelvar.Col", file);
  console.Check([](const TextScreen& s) {
    // The status text; the cell before it holds the dot of weak contrast.
    EXPECT_EQ(SideAttr(s, kStatusColumn + 1, kPlainExpenseRow), SideAttribute(15, 7));
    EXPECT_EQ(SideRow(s, 25), " Values outside 0-15 show as 0 or 15.");
  });
  Press(console, Plain('S', "S"));
  QuitAndExpectOk(console);
  // The save must write back 20 itself, not the 15 that was shown.
  EXPECT_EQ(ReadBytes("Kelvar.Col"), file);
}

TEST_F(LiveSamplePanel, HelpWindowLeavesThePanelAlone) {
  // Filled by the first check and read by the later ones. Each lambda holds a copy of the pointer,
  // so all of them see the same cells.
  auto before = std::make_shared<std::vector<Cell>>();
  console.Check([before](const TextScreen& s) { *before = Side(s); });
  Press(console, Plain('H', "H"));
  console.Check([before](const TextScreen& s) { EXPECT_EQ(Side(s), *before); });
  Press(console, kDown);  // closes the window, and is not a move
  console.Check([before](const TextScreen& s) { EXPECT_EQ(Side(s), *before); });
  QuitAndExpectOk(console);
}

TEST_F(LiveSamplePanel, SaysSoOnATerminalWithoutColours) {
  // Set before the editor runs, so it holds from the first drawing on.
  console.shows_colours = false;
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(SideRow(s, 24), " Not in colour: this terminal shows none");
  });
  QuitAndExpectOk(console);
}

// The sample's selector, by mouse: each click shows the lists as that
// vision sees them, marks its word, and is no key: the bar, the editor's
// own screen, the hint and the file stay as they were, nothing beeps.
// Without a click the sample stays in normal vision.
TEST_F(LiveSamplePanel, TheSelectorShowsTheSampleAsEachVisionSeesIt) {
  constexpr int kSide = TextScreen::kColumns;  // the side area's column 1 is console column 81
  auto screen_before = std::make_shared<std::vector<Cell>>();
  auto side_before = std::make_shared<std::vector<Cell>>();
  console.Check([=](const TextScreen& s) {
    EXPECT_EQ(SideRow(s, 4), "normal · protan · deutan · tritan · mono");
    EXPECT_EQ(SideAttr(s, 1, 4), SideAttribute(0, 7));  // normal is marked
    *side_before = Side(s);
    for (int row = 1; row <= s.Rows(); ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        screen_before->push_back(s.At(column, row));
      }
    }
  });
  auto same_screen = [=](const TextScreen& s) {
    std::vector<Cell> now;
    for (int row = 1; row <= s.Rows(); ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column)
        now.push_back(s.At(column, row));
    }
    EXPECT_EQ(now, *screen_before) << "the editor's own screen keeps the true colours";
  };
  console.Pointer(MouseAction::kClick, kSide + 20, 4);  // deutan
  console.Check([=](const TextScreen& s) {
    same_screen(s);
    EXPECT_EQ(SideRow(s, 1), " Deuteranopia, nearest of the 16 colours");
    EXPECT_EQ(SideAttr(s, 20, 4), SideAttribute(0, 7));
    EXPECT_EQ(SideAttr(s, 1, 4), SideAttribute(7, 0));
    // Unpaid light red on cyan, as a deuteranope sees it: both near light grey.
    EXPECT_EQ(SideAttr(s, kAmountColumn, kTaggedRow + 1), SideAttribute(7, 7));
    EXPECT_EQ(s.SideExactAt(kAmountColumn, kTaggedRow + 1), (ExactColours{0xAE9F50, 0x8A92AB}));
    EXPECT_EQ(s.SideExactAt(2, 1), ExactColours{}) << "the panel's own texts keep theirs";
  });
  console.Pointer(MouseAction::kClick, kSide + 8, 4);  // between two words: nothing
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(SideRow(s, 1), " Deuteranopia, nearest of the 16 colours");
  });
  Press(console, kDown);  // the keys work on as ever, the sample in its vision
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(SideRow(s, 1), " Deuteranopia, nearest of the 16 colours");
    EXPECT_EQ(PointerRows(s), (std::set<int>{12, 14, 16}));
  });
  Press(console, kUp);
  console.Check([=](const TextScreen& s) {  // the bar back, with the hint of Up
    screen_before->clear();
    for (int row = 1; row <= s.Rows(); ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        screen_before->push_back(s.At(column, row));
      }
    }
  });
  console.Pointer(MouseAction::kClick, kSide + 38, 4);  // mono
  console.Check([=](const TextScreen& s) {
    same_screen(s);
    EXPECT_EQ(SideRow(s, 1), " Mono (grey), nearest of the 16 colours");
    EXPECT_EQ(s.SideExactAt(kAmountColumn, kTaggedRow + 1), (ExactColours{0x919191, 0x999999}));
  });
  console.Pointer(MouseAction::kClick, kSide + 3, 4);  // normal again
  console.Check([=](const TextScreen& s) {
    same_screen(s);
    EXPECT_EQ(Side(s), *side_before);
    EXPECT_EQ(s.SideExactAt(kAmountColumn, kTaggedRow + 1), ExactColours{});
  });
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 0);
}

// On a console of 24-bit colour the title says the colours are exact.
TEST_F(LiveSamplePanel, ExactWhereTheConsoleShowsAnyColour) {
  console.shows_exact_colours = true;
  console.Pointer(MouseAction::kClick, TextScreen::kColumns + 12, 4);  // protan
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(SideRow(s, 1), " Protanopia, in the simulated colours");
    EXPECT_EQ(s.SideExactAt(kAmountColumn, kTaggedRow + 1).foreground, 0x847A53);
  });
  QuitAndExpectOk(console);
}

}  // namespace

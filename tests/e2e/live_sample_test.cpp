// The live sample beside the screen on a wide terminal: where it stands,
// its colours as the terminal paints them, how it follows an edit, and that
// a terminal without room shows the screen exactly as before.
#include <gtest/gtest.h>

#include <string>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

using LiveSample = EditorTest;

constexpr int kWide = 120;
constexpr int kPanel = 81;  // the sample's first column: its pointer column
constexpr int kTaggedRow = 14;
constexpr int kAmount = kPanel + 10;

bool ScreenAsAtStartup(const pty::Session& s) {
  for (int row = 1; row <= 50; ++row) {
    if (s.Text(1, row, 80) != StartupRows()[static_cast<std::size_t>(row - 1)]) return false;
  }
  return LooksLike(s.CellAt(73, 8).fg, kYellow) && LooksLike(s.CellAt(73, 8).bg, kBlack);
}

bool BlankFrom(const pty::Session& s, int column) {
  for (int row = 1; row <= s.rows(); ++row) {
    if (TrimRight(s.Text(column, row, s.columns() - column + 1)) != "") return false;
  }
  return true;
}

TEST_F(LiveSample, StandsBesideTheScreenOnAWideTerminal) {
  pty::Session& s = Start(EditorOptions(kWide, 50));
  ASSERT_TRUE(ShowsText(s, kPanel, 1, " Kelvarnstoke's lists in these colours"));
  ASSERT_TRUE(Eventually(
      s, [&] { return ScreenAsAtStartup(s); }, "the screen as at start-up"));
  EXPECT_EQ(s.Text(kPanel, 2, 40), " Built-in colours: no usable Kelvar.Col ");
  EXPECT_EQ(s.Text(kPanel, 12, 40), "►Rent·      ·850.00·Due   ·01/12·monthly");
  EXPECT_TRUE(CellIs(s, kAmount, kTaggedRow, VgaColour(9), kLightGrey));
  EXPECT_TRUE(CellIs(s, kAmount, kTaggedRow + 1, VgaColour(12), kCyan));
  EXPECT_TRUE(CellIs(s, kPanel + 1, 18, kYellow, kBlue));  // the cursor row
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

TEST_F(LiveSample, FollowsEveryStepAndMarksTheSelectedElement) {
  pty::Session& s = Start(EditorOptions(kWide, 50));
  ASSERT_TRUE(ShowsText(s, kPanel, 1, " Kelvarnstoke's lists in these colours"));
  for (int i = 0; i < 7; ++i) s.Key(VTERM_KEY_DOWN);
  s.Key(VTERM_KEY_LEFT);
  ASSERT_TRUE(ShowsText(s, kPanel, 22, "  amount of a tagged entry"));
  EXPECT_EQ(s.Text(kPanel, kTaggedRow, 1), "►");
  EXPECT_EQ(s.Text(kPanel, 12, 1), " ");
  s.Key(VTERM_KEY_ENTER);
  s.Key(VTERM_KEY_UP);
  ASSERT_TRUE(ShowsText(s, 59, 15, "10"));
  EXPECT_TRUE(Eventually(
      s, [&] { return HasColours(s, kAmount, kTaggedRow, VgaColour(10), kLightGrey); },
      "the tagged amount in light green"));
  EXPECT_TRUE(ShowsText(s, kPanel, 3, " 1 of 42 colours changed since then"));
  s.Key(VTERM_KEY_ENTER);
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// A click on an element of the sample selects the cell that colours it:
// a letter its foreground, a blank its background.
TEST_F(LiveSample, ClickOnTheSampleSelectsTheElementsCell) {
  pty::Session& s = Start(EditorOptions(kWide, 50));
  ASSERT_TRUE(ShowsText(s, kPanel, 1, " Kelvarnstoke's lists in these colours"));
  s.Click(kPanel + 1, kTaggedRow);  // the P of the tagged entry's name
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 59, 14, kYellow, kBlack); }, "the bar on Tagged Name"));
  EXPECT_TRUE(ShowsText(s, kPanel, 22, "  name of a tagged entry"));
  s.Click(kPanel + 2, 18);  // a letter of the cursor row
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 59, 38, kYellow, kBlack); }, "the bar on Cursor"));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
  EXPECT_EQ(s.bells(), 0);
}

// Too narrow or too short for the panel: the screen as ever, nothing beside.
TEST_F(LiveSample, NoRoomNoPanel) {
  for (const auto& [columns, rows] : {std::pair{80, 50}, std::pair{119, 50}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    pty::Session& s = Start(EditorOptions(columns, rows));
    ASSERT_TRUE(Eventually(
        s, [&] { return ScreenAsAtStartup(s); }, "the start-up screen"));
    s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
    if (columns > 80) {
      EXPECT_TRUE(BlankFrom(s, 81)) << s.Dump();
    }
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0));
  }
  pty::Session& s = Start(EditorOptions(kWide, 49));
  ASSERT_TRUE(ShowsText(s, 1, 49, "Huecrafterium needs 80 x 50"));
  EXPECT_TRUE(BlankFrom(s, 81)) << s.Dump();
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// Widening the terminal brings the sample in, narrowing it takes it away.
TEST_F(LiveSample, ComesAndGoesWithTheTerminalsWidth) {
  pty::Session& s = Start(EditorOptions(80, 50));
  ASSERT_TRUE(Eventually(
      s, [&] { return ScreenAsAtStartup(s); }, "the start-up screen"));
  s.Resize(kWide, 50);
  ASSERT_TRUE(ShowsText(s, kPanel, 1, " Kelvarnstoke's lists in these colours"));
  EXPECT_TRUE(Eventually(
      s, [&] { return ScreenAsAtStartup(s); }, "the screen beside it"));
  s.Resize(100, 50);
  ASSERT_TRUE(Eventually(
      s, [&] { return BlankFrom(s, 81) && ScreenAsAtStartup(s); }, "the screen alone"));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// With 24-bit colour the sample's colours are the exact VGA ones, bright
// backgrounds included, from a file's values as read.
TEST_F(LiveSample, TrueColourShowsTheFilesColoursExactly) {
  constexpr std::size_t kAmountBackgroundOffset = 104;
  pty::WriteFile(File("Kelvar.Col"), WithWord(DefaultColourFile(), kAmountBackgroundOffset, 12));
  pty::Options options = EditorOptions(kWide, 50);
  options.env["COLORTERM"] = "truecolor";
  pty::Session& s = Start(options);
  ASSERT_TRUE(ShowsText(s, kPanel, 2, " Colours of Kelvar.Col as read"));
  ASSERT_TRUE(ShowsText(s, kPanel, 21, "►"));          // drawn row by row: all above it is there
  const pty::Cell amount = s.CellAt(kAmount + 5, 12);  // the 5 of 850.00
  EXPECT_EQ(pty::ToString(amount.fg), "#FFFFFF");
  EXPECT_EQ(pty::ToString(amount.bg), "#FF5555");
  EXPECT_EQ(pty::ToString(s.CellAt(kPanel + 1, 18).bg), "#0000AA");
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

TEST_F(LiveSample, MonochromeTerminalSaysTheSampleShowsNoColours) {
  pty::Options options = EditorOptions(kWide, 50);
  options.env["TERM"] = "vt100";
  pty::Session& s = Start(options);
  EXPECT_TRUE(ShowsText(s, kPanel, 24, " Not in colour: this terminal shows none"));
  // The panel's own texts plain, the lists' light backgrounds reversed.
  EXPECT_FALSE(s.CellAt(kPanel + 1, 1).reverse);
  EXPECT_TRUE(s.CellAt(kPanel + 1, 12).reverse);
  EXPECT_FALSE(s.CellAt(kPanel + 1, 18).reverse) << "the cursor row, on blue";
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

}  // namespace

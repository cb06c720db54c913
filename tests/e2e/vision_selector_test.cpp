// The live sample's vision selector by mouse on a real terminal: each click
// turns the sample into that vision's colours, cell by cell as the editor's
// own code draws it on the headless console, and back to normal; the
// editor's screen stays as at start-up. With 24-bit colour the colours are
// the exact simulated ones, elsewhere the nearest of the 16.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/pc_keys.h"
#include "editor_screens.h"
#include "editor_session.h"
#include "screen_model.h"

namespace {

using namespace e2e;

using VisionSelector = EditorTest;

constexpr int kWide = 120;
constexpr int kSide = 80;  // the side area's column 1 is the terminal's 81
constexpr int kSelectorRow = 4;

bool ScreenAsAtStartup(const pty::Session& s) {
  for (int row = 1; row <= 50; ++row) {
    if (s.Text(1, row, 80) != StartupRows()[static_cast<std::size_t>(row - 1)]) return false;
  }
  return LooksLike(s.CellAt(73, 8).fg, kYellow) && LooksLike(s.CellAt(73, 8).bg, kBlack);
}

std::uint32_t Packed(pty::Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// Direct-colour terminfo sends black as #010101 (its 0-7 are the theme's).
bool Exactly(pty::Rgb painted, std::uint32_t wanted) {
  const std::uint32_t got = Packed(painted);
  return got == wanted || (wanted == 0 && got == 0x010101);
}

// The side area's cells that differ from the model's, one line each.
std::string SideDiff(const pty::Session& s, const ExpectedScreen& expected, bool exact) {
  std::string diff;
  for (int row = 1; row <= 50; ++row) {
    for (int column = 1; column <= 40; ++column) {
      const ExpectedCell& want = expected.At(kSide + column, row);
      const pty::Cell got = s.CellAt(kSide + column, row);
      const std::uint32_t fg = exact && want.exact_foreground >= 0
                                   ? static_cast<std::uint32_t>(want.exact_foreground)
                                   : VgaColour(want.attribute & 0x0F);
      const std::uint32_t bg = exact && want.exact_background >= 0
                                   ? static_cast<std::uint32_t>(want.exact_background)
                                   : VgaColour(want.attribute >> 4);
      const bool text_ok = got.ch == want.ch;
      const bool colours_ok =
          exact ? Exactly(got.bg, bg) && (want.ch == " " || Exactly(got.fg, fg))
                : LooksLike(got.bg, bg) && (want.ch == " " || LooksLike(got.fg, fg));
      if (!text_ok || !colours_ok) {
        diff += std::to_string(column) + "," + std::to_string(row) + ": \"" + got.ch + "\" " +
                pty::ToString(got.fg) + " on " + pty::ToString(got.bg) + ", wanted \"" + want.ch +
                "\" " +
                pty::ToString(pty::Rgb{static_cast<std::uint8_t>(fg >> 16),
                                       static_cast<std::uint8_t>(fg >> 8),
                                       static_cast<std::uint8_t>(fg)}) +
                " on " +
                pty::ToString(pty::Rgb{static_cast<std::uint8_t>(bg >> 16),
                                       static_cast<std::uint8_t>(bg >> 8),
                                       static_cast<std::uint8_t>(bg)}) +
                "\n";
      }
    }
  }
  return diff;
}

void ClicksThroughEveryVision(VisionSelector& test, pty::Session& s, const std::string& folder,
                              bool exact) {
  // deutan, protan, tritan, mono, normal: the words' columns in the sample.
  const int words[] = {20, 11, 29, 38, 3};
  std::vector<std::vector<int>> steps;
  for (int word : words) steps.push_back(ModelClickAt(kSide + word, kSelectorRow));
  steps.push_back({kKeyEsc});
  const ModelRun model = RunModel(folder, steps, true, exact);
  ASSERT_EQ(model.waits.size(), steps.size());
  ASSERT_TRUE(Eventually(
      s, [&] { return SideDiff(s, model.waits[0], exact).empty(); }, "the sample at start-up"));
  for (std::size_t i = 0; i < std::size(words); ++i) {
    s.Click(kSide + words[i], kSelectorRow);
    const ExpectedScreen& expected = model.waits[i + 1];
    EXPECT_TRUE(Eventually(
        s, [&] { return SideDiff(s, expected, exact).empty(); },
        "the sample after a click on column " + std::to_string(words[i])))
        << SideDiff(s, expected, exact);
    EXPECT_TRUE(ScreenAsAtStartup(s)) << "the editor's screen keeps its colours\n" << s.Dump();
  }
  (void)test;
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
  EXPECT_EQ(s.bells(), 0);
}

TEST_F(VisionSelector, TrueColourShowsTheExactSimulation) {
  pty::Options options = EditorOptions(kWide, 50);
  options.env["COLORTERM"] = "truecolor";
  pty::Session& s = Start(options);
  ASSERT_TRUE(ShowsText(s, 81, kSelectorRow, "normal · protan · deutan · tritan · mono"));
  ClicksThroughEveryVision(*this, s, dir_.path(), true);
}

TEST_F(VisionSelector, ElsewhereTheNearestOfTheSixteen) {
  pty::Session& s = Start(EditorOptions(kWide, 50));
  ASSERT_TRUE(ShowsText(s, 81, kSelectorRow, "normal · protan · deutan · tritan · mono"));
  s.Click(kSide + 20, kSelectorRow);
  EXPECT_TRUE(ShowsText(s, 81, 1, " Deuteranopia, nearest of the 16 colours"));
  s.Click(kSide + 3, kSelectorRow);
  EXPECT_TRUE(ShowsText(s, 81, 1, " Kelvarnstoke's lists in these colours"));
  ClicksThroughEveryVision(*this, s, dir_.path(), false);
}

}  // namespace

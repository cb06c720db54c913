// The Windows program under Wine in an 80 x 24 terminal: the console's
// window is the terminal's size, so the program shows the top of its screen
// with the command help line kept above the size notice, follows the bar
// down and back, and ends on the cleared window.
#include <gtest/gtest.h>

#include "console/pc_keys.h"
#include "wine_editor.h"

namespace {

using namespace e2e;

using WineSmallWindow = WineEditorTest;

constexpr int kHintRow = 46;
const char kNotice[] = "Huecrafterium needs 80 x 50; this terminal is 80 x 24.";

TEST_F(WineSmallWindow, ShowsTheTopWithTheHintLineAndTheNoticeAndFollowsTheBar) {
  const std::vector<int> down{kExtendedKey, kScanDown}, up{kExtendedKey, kScanUp};
  std::vector<std::vector<int>> keys(30, down);
  keys.insert(keys.end(), 30, up);
  keys.push_back({kKeyEsc});
  const ModelRun model = RunModel(dir_.path(), keys);
  ASSERT_EQ(model.waits.size(), keys.size());

  pty::Session& s = StartUnderWine(80, 24);
  const auto shows = [&](const ExpectedScreen& expected, const std::string& what) {
    EXPECT_TRUE(s.WaitFor([&] { return WineScreenDiff(s, expected, true).empty(); }, kWineDeadline))
        << what << ":\n"
        << WineScreenDiff(s, expected, true) << s.Dump();
  };
  shows(ThroughWindow(model.waits[0], 24, 0, kHintRow, kNotice), "the top");
  EXPECT_TRUE(TakesKeys(s));
  // Grid row 30 is screen row 38: the view has scrolled to keep it on the
  // last line above the hint line.
  for (int i = 0; i < 30; ++i) s.Key(VTERM_KEY_DOWN);
  shows(ThroughWindow(model.waits[30], 24, 16, kHintRow, kNotice), "30 rows down");
  // Back on the first grid row, the top of the screen again.
  for (int i = 0; i < 30; ++i) s.Key(VTERM_KEY_UP);
  shows(ThroughWindow(model.waits[60], 24, 0, kHintRow, kNotice), "back at the top");
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0, kWineDeadline));
  shows(ClosingScreen(24), "the closing screen");
}

// The help window is taller than the window, but Wine's console in this
// terminal reports no mouse: the notice does not say that the wheel
// scrolls it.
TEST_F(WineSmallWindow, TheNoticeSaysNothingOfTheWheelWithoutAMouseReport) {
  pty::Session& s = StartUnderWine(80, 24);
  ASSERT_TRUE(
      s.WaitFor([&] { return s.RowText(24).find(kNotice) != std::string::npos; }, kWineDeadline))
      << s.Dump();
  EXPECT_TRUE(TakesKeys(s));
  s.Char('h');
  ASSERT_TRUE(s.WaitFor([&] { return s.Text(32, 3, 12) == "GENERAL HELP"; }, kWineDeadline))
      << s.Dump();
  s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(100));
  EXPECT_EQ(s.RowText(24).find("wheel"), std::string::npos) << s.Dump();
  EXPECT_NE(s.RowText(24).find(kNotice), std::string::npos) << s.Dump();
  s.Char('x');  // closes the help window
  ASSERT_TRUE(s.WaitFor([&] { return s.Text(32, 3, 12) != "GENERAL HELP"; }, kWineDeadline))
      << s.Dump();
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0, kWineDeadline));
}

}  // namespace

// The page in each browser engine that the build found (Chromium, Firefox
// ESR, WebKitGTK), driven by the keys of a user: after every key every cell
// is compared with the headless console's screen, as the page first opens
// and after the window's size changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "browser/engine.h"
#include "web_page_session.h"

namespace web_test {
namespace {

using browser::EngineKind;
using Clock = std::chrono::steady_clock;

class EngineTest : public EditorTest, public ::testing::WithParamInterface<EngineKind> {
 protected:
  // Opens the page in `engine` and waits until its start-up screen is up.
  static ::testing::AssertionResult OpenThePage(browser::Engine& engine) {
    engine.Navigate("file://" HUE_WEB_PAGE);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (engine.Evaluate("typeof HuePage !== 'undefined' && HuePage.stats.startupMs !== null") !=
           true) {
      if (Clock::now() >= deadline) return ::testing::AssertionFailure() << "no start-up screen";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ::testing::AssertionSuccess();
  }

  // Waits until the page shows `expected` cell for cell.
  ::testing::AssertionResult Shows(browser::Engine& engine, const TextScreen& expected) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    std::string differences;
    while (Clock::now() < deadline) {
      const bool with_sample =
          engine.Evaluate("!document.getElementById('side').hidden").get<bool>();
      differences = ScreenDifferences(
          [&engine](const std::string& expression) { return engine.Evaluate(expression); },
          [&engine] { return engine.Screenshot(); }, expected, with_sample);
      if (differences.empty()) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return ::testing::AssertionFailure()
           << browser::EngineName(GetParam()) << " differs from the headless screen:\n"
           << differences;
  }
};

TEST_P(EngineTest, EveryCellAfterEveryKeyAtTheFirstSizeAndAfterResizes) {
  const std::string folder = directory + "/browser";
  std::unique_ptr<browser::Engine> engine = browser::StartEngine(GetParam(), folder, 1024, 730);
  std::cerr << "engine: " << engine->Version() << "\n";
  // The keys of an edit, with the help window between, and a refused key.
  const std::vector<Input> inputs = {
      Down(),  Down(),    Left(),    Enter(), Up(),
      Enter(), Char('h'), Char('x'), Right(), ExtendedKey("Home", 0x47)};
  const std::vector<TextScreen> expected = HeadlessRun(console, inputs);

  ASSERT_TRUE(OpenThePage(*engine));
  ASSERT_TRUE(Shows(*engine, expected[0])) << "as the page first opens";
  const std::vector<std::pair<int, int>> sizes = {{1024, 730}, {700, 900}, {1500, 1000}};
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (i % 4 == 3)
      engine->SetViewport(sizes[(i / 4) % sizes.size()].first + 1,
                          sizes[(i / 4) % sizes.size()].second);
    engine->Key(inputs[i].key);
    EXPECT_TRUE(Shows(*engine, expected[i + 1])) << "after " << inputs[i].key;
  }
  EXPECT_EQ(engine->Evaluate("HuePage.beeper.played.length"), console.Beeps()) << "Home beeps";
}

// A phone in portrait and in landscape, touched: the on-screen keys come, every one at
// least 44 x 44 CSS pixels, the screen fits the width, and taps alone move,
// edit, step, open and close the help, save, load and end.
TEST_P(EngineTest, TapsAloneReachEveryCommandOnAPhone) {
  const std::vector<std::pair<std::string, Input>> taps = {
      {"Down", Down()},    {"Down", Down()},    {"Left", Left()},    {"Enter", Enter()},
      {"Up", Up()},        {"Enter", Enter()},  {"Help", Char('h')}, {"Down", Down()},
      {"Save", Char('s')}, {"Load", Char('l')}, {"End", Esc()}};
  std::vector<Input> inputs;
  for (const auto& tap : taps) inputs.push_back(tap.second);
  const std::vector<TextScreen> expected = HeadlessRun(console, inputs);
  ASSERT_EQ(expected.size(), taps.size() + 1) << "the run ends with Esc";

  // Portrait, then landscape.
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{390, 844}, {844, 390}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    std::unique_ptr<browser::Engine> engine = browser::StartEngine(
        GetParam(), directory + "/browser-" + std::to_string(width), width, height);
    ASSERT_TRUE(OpenThePage(*engine));
    // A touch on the status line, before any key.
    const nlohmann::json status = engine->Evaluate(
        "(() => { const b = document.getElementById('status').getBoundingClientRect();"
        " return [b.left + 5, b.top + b.height / 2]; })()");
    engine->Tap(status[0].get<double>(), status[1].get<double>());
    // WebKitGTK's driver taps as a mouse does: the page is then told what a
    // touch screen's browser tells it, that the pointer is coarse.
    if (!engine->TapsAsTouch()) engine->Evaluate("(HuePage.keyBar.show(), true)");
    ASSERT_TRUE(Shows(*engine, expected[0]));
    ASSERT_EQ(engine->Evaluate("document.getElementById('keybar').hidden"), false)
        << "no on-screen keys";
    EXPECT_EQ(engine->Evaluate("[...document.querySelectorAll('#keybar button')].filter((b) => {"
                               " const r = b.getBoundingClientRect();"
                               " return r.width < 44 || r.height < 44; }).length"),
              0)
        << "an on-screen key smaller than 44 x 44";
    EXPECT_EQ(engine->Evaluate("document.getElementById('screen').getBoundingClientRect().right <= "
                               "innerWidth + 0.5"),
              true)
        << "the screen is wider than the phone";
    for (std::size_t i = 0; i < taps.size(); ++i) {
      const nlohmann::json at = engine->Evaluate(
          "(() => { const b = document.querySelector('#keybar [data-key=\"" + taps[i].first +
          "\"]').getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2]; "
          "})()");
      engine->Tap(at[0].get<double>(), at[1].get<double>());
      EXPECT_TRUE(Shows(*engine, expected[i + 1])) << "after a tap on " << taps[i].first;
    }
  }
}

// A finger on a phone's cells, smaller than itself: its first tap
// magnifies the screen around it until a value cell is 44 x 44 CSS px, and
// its tap there is the click; the screen is then as before. An on-screen
// key shrinks it too, and is the key.
TEST_P(EngineTest, AFingersFirstTapMagnifiesTheCellsAndItsNextTapClicks) {
  const std::vector<Input> inputs = {Click(59, 14), Click(59, 14), Down()};
  const std::vector<TextScreen> expected = HeadlessRun(console, inputs);
  std::unique_ptr<browser::Engine> engine =
      browser::StartEngine(GetParam(), directory + "/browser", 390, 844);
  if (!engine->TapsAsTouch()) {
    GTEST_SKIP() << browser::EngineName(GetParam())
                 << "'s driver taps as a mouse does: the page sees no finger";
  }
  ASSERT_TRUE(OpenThePage(*engine));
  ASSERT_TRUE(Shows(*engine, expected[0]));
  // Where the centre of a cell of the screen is now, magnified or not.
  const auto tap_cell = [&engine](int column, int row) {
    const nlohmann::json at = engine->Evaluate(
        "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
        " const m = HuePage.magnified, s = m ? m.scale : 1, f = HuePage.view.fitted;"
        " return [r.left + (" +
        std::to_string(column) + " - 0.5) * f.cellWidth * s, r.top + (" + std::to_string(row) +
        " - 0.5) * f.cellHeight * s]; })()");
    engine->Tap(at[0].get<double>(), at[1].get<double>());
  };
  const auto magnified = [&engine] {
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < until) {
      if (engine->Evaluate("HuePage.magnified !== null") == true) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };

  // The first tap, on another cell, magnifies; the value cell under the
  // second is then a finger's target, and the second tap clicks it.
  tap_cell(73, 12);
  ASSERT_TRUE(magnified()) << "the first tap clicked";
  EXPECT_EQ(engine->Evaluate(
                "(() => { const r = document.querySelectorAll('#screen .row')[13]"
                ".getBoundingClientRect(); return r.height >= 44 && 2 * r.width / 80 >= 44; })()"),
            true)
      << "a magnified value cell smaller than 44 x 44";
  tap_cell(59, 14);
  EXPECT_TRUE(Shows(*engine, expected[1])) << "after the tap on the magnified cell";
  EXPECT_EQ(engine->Evaluate("HuePage.magnified"), nullptr);

  // The same cell again: a click on the selected cell, not two.
  tap_cell(59, 14);
  ASSERT_TRUE(magnified());
  tap_cell(59, 14);
  EXPECT_TRUE(Shows(*engine, expected[2])) << "after the second click";

  // Magnified, then an on-screen key: the key, on the screen as it was.
  tap_cell(30, 30);
  ASSERT_TRUE(magnified());
  const nlohmann::json down = engine->Evaluate(
      "(() => { const b = document.querySelector('#keybar [data-key=\"Down\"]')"
      ".getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2]; })()");
  engine->Tap(down[0].get<double>(), down[1].get<double>());
  EXPECT_TRUE(Shows(*engine, expected[3])) << "after the on-screen Down";
  EXPECT_EQ(engine->Evaluate("HuePage.magnified"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, ::testing::ValuesIn(browser::AvailableEngines()),
                         [](const ::testing::TestParamInfo<EngineKind>& info) {
                           return browser::EngineName(info.param);
                         });

}  // namespace
}  // namespace web_test

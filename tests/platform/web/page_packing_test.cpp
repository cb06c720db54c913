// The program's WebAssembly is in the page gzipped: in each engine the page
// starts with it inflated by the page's own inflater, as in a browser
// without DecompressionStream, and a damaged program gives a message on the
// page instead of a blank screen.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "browser/engine.h"
#include "web_page_session.h"

namespace web_test {
namespace {

using browser::EngineKind;
using Clock = std::chrono::steady_clock;

std::string ReadPage() {
  std::ifstream in(HUE_WEB_PAGE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The page with `script` run before any of its own.
std::string WithFirstScript(std::string page, const std::string& script) {
  const std::size_t head = page.find("<script>");
  if (head != std::string::npos) page.insert(head, "<script>" + script + "</script>\n");
  return page;
}

// The page with bytes in the middle of its packed program changed.
std::string WithDamagedProgram(std::string page) {
  const std::size_t start = page.find("<script id=\"program-wasm\"");
  const std::size_t end = page.find("</script>", start);
  if (start == std::string::npos || end == std::string::npos) return page;
  page.replace(start + (end - start) / 2, 40, std::string(40, 'A'));
  return page;
}

class PagePackingTest : public EditorTest, public ::testing::WithParamInterface<EngineKind> {
 protected:
  // Opens `page`, written into the test's folder, from disk.
  void Open(browser::Engine& engine, const std::string& name, const std::string& page) {
    const std::string path = directory + "/" + name;
    std::ofstream(path, std::ios::binary) << page;
    engine.Navigate("file://" + path);
  }

  // What differs between the page and `expected`, waited for: a screenshot
  // may come before the frame that the page has drawn is painted.
  static std::string Differences(browser::Engine& engine, const TextScreen& expected) {
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    std::string differences;
    do {
      const bool with_sample = engine.Evaluate("!document.getElementById('side').hidden") == true;
      differences = ScreenDifferences(
          [&engine](const std::string& expression) { return engine.Evaluate(expression); },
          [&engine] { return engine.Screenshot(); }, expected, with_sample);
      if (differences.empty()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (Clock::now() < deadline);
    return differences;
  }

  // Waits until `expression` is true in the page.
  static bool WaitUntil(browser::Engine& engine, const std::string& expression) {
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    while (Clock::now() < deadline) {
      if (engine.Evaluate(expression) == true) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

TEST_P(PagePackingTest, StartsWithoutDecompressionStreamAndSaysWhenDamaged) {
  const std::string page = ReadPage();
  ASSERT_NE(page.find("<script id=\"program-wasm\""), std::string::npos) << HUE_WEB_PAGE;
  const std::string without_stream = "window.DecompressionStream = undefined;";
  std::unique_ptr<browser::Engine> engine =
      browser::StartEngine(GetParam(), directory + "/browser", 1400, 1100);
  const TextScreen expected = HeadlessRun(console, {})[0];

  Open(*engine, "inflated-by-the-page.html", WithFirstScript(page, without_stream));
  ASSERT_TRUE(
      WaitUntil(*engine, "typeof HuePage !== 'undefined' && HuePage.stats.startupMs !== null"))
      << "no start-up screen without DecompressionStream";
  EXPECT_EQ(engine->Evaluate("typeof DecompressionStream"), "undefined");
  EXPECT_EQ(Differences(*engine, expected), "") << "without DecompressionStream";

  // Damaged, through the browser's own DecompressionStream and through the
  // page's inflater.
  const std::string status = "document.getElementById('status').textContent";
  for (const std::string& first : {std::string(), without_stream}) {
    Open(*engine, "damaged.html", WithFirstScript(WithDamagedProgram(page), first));
    EXPECT_TRUE(
        WaitUntil(*engine, status + ".startsWith('The editor cannot start in this browser: ')"))
        << (first.empty() ? "with" : "without") << " DecompressionStream, the status says "
        << engine->Evaluate(status);
    EXPECT_EQ(engine->Evaluate("HuePage.stats.startupMs"), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PagePackingTest, ::testing::ValuesIn(browser::AvailableEngines()),
                         [](const ::testing::TestParamInfo<EngineKind>& info) {
                           return browser::EngineName(info.param);
                         });

}  // namespace
}  // namespace web_test

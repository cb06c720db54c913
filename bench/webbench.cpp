// webbench: the web page in headless Chromium, and in Firefox and WebKitGTK
// where the build found them (startup and keys). How long the page takes from
// opening to its complete start-up screen (painted), how long from a key
// until the page has done its part for the frame that shows it (the
// program's answer and the browser's style, layout and paint), and how
// large the one file is. The page keeps the
// times itself (HuePage.stats, from the browser's own clock). A missed
// target is printed as MISSED and does not fail; exit status 1 means the
// benchmark itself could not run.
//
//   webbench [--quick] [--json] [--page PATH]
//
// --json    the results as JSON on standard output, the table on standard error
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_stats.h"
#include "browser/chromium.h"
#include "browser/devtools.h"
#include "browser/engine.h"

namespace {

using browser::Json;
using Clock = std::chrono::steady_clock;

struct Result {
  std::string id, label, value, target;
  int met;  // 1, 0, or -1 without a target
  double number;
};

struct Config {
  std::string page = HUE_WEB_PAGE;
  bool json = false;
  int startup_runs = 20;
  int keys = 500;
};

constexpr int kWidth = 1400, kHeight = 1100;

// Opens the page in a new tab and waits for its start-up figure.
double OpenAndTimeStartup(browser::DevTools& devtools, const std::string& url,
                          std::string& session) {
  session = devtools.OpenPage(kWidth, kHeight);
  devtools.Call("Page.navigate", {{"url", url}}, session);
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    const Json ms = devtools.Evaluate(
        session, "typeof HuePage === 'undefined' ? null : HuePage.stats.startupMs");
    if (ms.is_number()) return ms.get<double>();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  throw browser::DevToolsError("the page never showed its start-up screen");
}

void Key(browser::DevTools& devtools, const std::string& session, const char* key, int vk) {
  for (const char* type : {"rawKeyDown", "keyUp"}) {
    devtools.Call("Input.dispatchKeyEvent",
                  {{"type", type}, {"key", key}, {"code", key}, {"windowsVirtualKeyCode", vk}},
                  session);
  }
}

std::vector<double> Numbers(const Json& values) {
  std::vector<double> out;
  for (const Json& v : values) out.push_back(v.get<double>());
  return out;
}

// The same figures in another engine (Firefox, WebKit), through its
// driver: the page's own clock times them, so the driver's round trips are
// not in them. Each opening is a navigation in the same tab.
std::vector<Result> OtherEngine(browser::EngineKind kind, const std::string& folder,
                                const std::string& url, const Config& config) {
  const std::string name = browser::EngineName(kind);
  std::unique_ptr<browser::Engine> engine =
      browser::StartEngine(kind, folder + "/" + name, kWidth, kHeight);
  std::vector<double> startup;
  for (int run = 0; run < config.startup_runs; ++run) {
    engine->Navigate(url + "?run=" + std::to_string(run));
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    Json ms;
    while (
        !(ms = engine->Evaluate("typeof HuePage === 'undefined' ? null : HuePage.stats.startupMs"))
             .is_number()) {
      if (Clock::now() > deadline) throw std::runtime_error(name + ": no start-up screen");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    startup.push_back(ms.get<double>());
  }
  const int keys = std::min(config.keys, 100);
  for (int i = 0; i < keys; ++i) {
    engine->Key(i % 2 == 0 ? "ArrowDown" : "ArrowUp");
    engine->Evaluate(
        "new Promise((done) => { const seen = () => HuePage.stats.keyToScreenMs.length > " +
        std::to_string(i) + " ? done(true) : setTimeout(seen, 1); seen(); })");
  }
  const std::vector<double> to_frame = Numbers(engine->Evaluate("HuePage.stats.keyToScreenMs"));
  const std::vector<double> work = Numbers(engine->Evaluate("HuePage.stats.keyWorkMs"));
  std::vector<Result> results;
  char value[64];
  const double median = bench::Median(startup);
  std::snprintf(value, sizeof value, "%.0f ms (%.0f-%.0f)", median, bench::Min(startup),
                bench::Max(startup));
  results.push_back({name + "_startup", name + ": start-up, median (min-max)", value, "<= 150 ms",
                     median <= 150, median});
  const double first = to_frame.empty() ? -1 : to_frame.front();
  std::snprintf(value, sizeof value, "%.1f ms", first);
  results.push_back({name + "_first_key", name + ": first key to the painted frame", value,
                     "<= 50 ms (as any other key)", first >= 0 && first <= 50, first});
  const double work_p99 = bench::Percentile(work, 0.99);
  std::snprintf(value, sizeof value, "%.2f / %.2f ms", bench::Percentile(work, 0.5), work_p99);
  results.push_back({name + "_key_to_screen_p99", name + ": key to screen, p50 / p99", value,
                     "<= 16 ms (one frame at 60 Hz)", work_p99 <= 16, work_p99});
  const double p99 = bench::Percentile(to_frame, 0.99);
  std::snprintf(value, sizeof value, "%.1f / %.1f ms", bench::Percentile(to_frame, 0.5), p99);
  results.push_back({name + "_key_to_frame_p99", name + ": key to the painted frame, p50 / p99",
                     value, "- (the above + the wait for the frame)", -1, p99});
  std::fprintf(stderr, "webbench: %s is %s\n", name.c_str(), engine->Version().c_str());
  return results;
}

}  // namespace

int main(int argc, char** argv) {
  Config config;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick") {
      quick = true;
      config.startup_runs = 5;
      config.keys = 100;
    } else if (arg == "--json") {
      config.json = true;
    } else if (arg == "--page" && i + 1 < argc) {
      config.page = argv[++i];
    } else {
      std::fprintf(stderr, "usage: webbench [--quick] [--json] [--page PATH]\n");
      return 2;
    }
  }
  struct stat page_stat {};
  if (stat(config.page.c_str(), &page_stat) != 0) {
    std::fprintf(stderr, "webbench: no page at %s (make web builds it)\n", config.page.c_str());
    return 1;
  }
  char folder_template[] = "/tmp/webbench-XXXXXX";
  const char* folder = mkdtemp(folder_template);
  if (folder == nullptr) return 1;
  try {
    browser::DevTools devtools(
        browser::HeadlessCommand(std::string(folder) + "/profile", kWidth, kHeight),
        std::string(folder) + "/browser.log");
    const std::string url = "file://" + std::filesystem::absolute(config.page).string();
    std::vector<double> startup;
    std::string session;
    for (int run = 0; run < config.startup_runs; ++run) {
      if (!session.empty()) devtools.Call("Target.detachFromTarget", {{"sessionId", session}});
      startup.push_back(OpenAndTimeStartup(devtools, url, session));
    }
    // One key at a time, each after the last one's frame is painted (faster
    // than a key's auto-repeat): a flood of keys would time the queue.
    for (int i = 0; i < config.keys; ++i) {
      if (i % 2 == 0) {
        Key(devtools, session, "ArrowDown", 40);
      } else {
        Key(devtools, session, "ArrowUp", 38);
      }
      devtools.Evaluate(session,
                        "new Promise((done) => { const seen = () => "
                        "HuePage.stats.keyToScreenMs.length > " +
                            std::to_string(i) + " ? done(true) : setTimeout(seen, 1); seen(); })");
    }
    // The last key's frame comes after its event.
    std::vector<double> to_frame;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      to_frame = Numbers(devtools.Evaluate(session, "HuePage.stats.keyToScreenMs"));
      if (static_cast<int>(to_frame.size()) >= config.keys) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::vector<double> handled =
        Numbers(devtools.Evaluate(session, "HuePage.stats.keyHandledMs"));
    const std::vector<double> work = Numbers(devtools.Evaluate(session, "HuePage.stats.keyWorkMs"));

    const double startup_median = bench::Median(startup);
    const double p50 = bench::Percentile(to_frame, 0.5), p99 = bench::Percentile(to_frame, 0.99);
    const double size_mb = static_cast<double>(page_stat.st_size) / 1e6;
    char value[64];
    std::vector<Result> results;
    std::snprintf(value, sizeof value, "%.0f ms (%.0f-%.0f)", startup_median, bench::Min(startup),
                  bench::Max(startup));
    results.push_back({"web_startup", "page open to start-up screen, median (min-max)", value,
                       "<= 150 ms", startup_median <= 150, startup_median});
    // The page's first key: it once made the audio context on its way.
    const double first_key = to_frame.empty() ? -1 : to_frame.front();
    std::snprintf(value, sizeof value, "%.1f ms", first_key);
    results.push_back({"web_first_key", "first key to the painted frame", value,
                       "<= 50 ms (as any other key)", first_key >= 0 && first_key <= 50,
                       first_key});
    const double work_p99 = bench::Percentile(work, 0.99);
    std::snprintf(value, sizeof value, "%.2f / %.2f ms", bench::Percentile(work, 0.5), work_p99);
    results.push_back({"web_key_to_screen_p99", "key to screen (answer + paint), p50 / p99", value,
                       "<= 16 ms (one frame at 60 Hz)", work_p99 <= 16, work_p99});
    std::snprintf(value, sizeof value, "%.2f / %.2f ms", bench::Percentile(handled, 0.5),
                  bench::Percentile(handled, 0.99));
    results.push_back({"web_key_to_cells_p99", "key to the cells changed, p50 / p99", value,
                       "- (part of the above)", -1, bench::Percentile(handled, 0.99)});
    // The frame itself comes at the display's pace: a key waits for the next
    // one, up to 16.7 ms at 60 Hz, whatever the page does.
    std::snprintf(value, sizeof value, "%.1f / %.1f ms", p50, p99);
    results.push_back({"web_key_to_frame_p99", "key to the painted frame, p50 / p99", value,
                       "- (the above + the wait for the frame)", -1, p99});
    std::snprintf(value, sizeof value, "%.2f MB (%lld B)", size_mb,
                  static_cast<long long>(page_stat.st_size));
    results.push_back({"web_page_bytes", "page size", value, "<= 0.35 MB", size_mb <= 0.35,
                       static_cast<double>(page_stat.st_size)});

    for (const browser::EngineKind kind : browser::AvailableEngines()) {
      if (kind == browser::EngineKind::kChromium) continue;
      try {
        for (Result& r : OtherEngine(kind, folder, url, config)) results.push_back(r);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "webbench: %s left out: %s\n", browser::EngineName(kind).c_str(),
                     error.what());
      }
    }

    FILE* table = config.json ? stderr : stdout;
    std::fprintf(table, "Huecrafterium web page: headless Chromium, %d x %d%s\n", kWidth, kHeight,
                 quick ? ", quick" : "");
    std::fprintf(table, "%-46s %-28s %-36s\n", "measure", "value", "target");
    // The Chromium figures come first, unnamed; the other engines' follow.
    for (const Result& r : results) {
      std::fprintf(table, "%-46s %-28s %-36s %s\n", r.label.c_str(), r.value.c_str(),
                   r.target.c_str(),
                   r.met < 0 ? ""
                   : r.met   ? "ok"
                             : "MISSED");
    }
    if (config.json) {
      std::printf("{\n  \"quick\": %s,\n  \"results\": {\n", quick ? "true" : "false");
      for (std::size_t i = 0; i < results.size(); ++i) {
        const Result& r = results[i];
        std::printf("    \"%s\": {\"target\": \"%s\", \"met\": %s, \"value\": %.6g}%s\n",
                    r.id.c_str(), r.target.c_str(),
                    r.met < 0 ? "null"
                    : r.met   ? "true"
                              : "false",
                    r.number, i + 1 < results.size() ? "," : "");
      }
      std::printf("  }\n}\n");
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "webbench: %s\n", error.what());
    std::filesystem::remove_all(folder);
    return 1;
  }
  std::filesystem::remove_all(folder);
  return 0;
}

// What each engine's driver does for the page's tests, checked in every
// engine that the build found on a small page of the test's own that notes
// every event it gets: the mouse's clicks and wheel, files chosen and
// dropped, a download, a reload with and without the page's warning, a
// start script and the zoom. What a driver cannot do skips, with its
// reason.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "browser/engine.h"
#include "editor_fixture.h"

namespace web_test {
namespace {

using browser::EngineKind;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Runs `statement`; a method that the engine cannot do skips the test.
#define OR_SKIP(statement)                        \
  try {                                           \
    statement;                                    \
  } catch (const browser::EngineCannot& cannot) { \
    GTEST_SKIP() << cannot.what();                \
  }

// The page: a target for the mouse, a file input, a place that takes
// drops and one that does not, a download link; `events` holds what came.
constexpr const char* kPage = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>driver</title>
<style>
  body { margin: 0; width: 2000px; height: 4000px; }
  div, input { position: absolute; }
  #target { left: 100px; top: 80px; width: 200px; height: 120px; background: #ccf; }
  #chooser { left: 400px; top: 80px; }
  #accepts { left: 100px; top: 250px; width: 200px; height: 100px; background: #cfc; }
  #refuses { left: 400px; top: 250px; width: 200px; height: 100px; background: #fcc; }
</style>
<script>
  (window.startOrder = window.startOrder || []).push('page');
  window.events = [];
  const note = (event, more) => events.push(Object.assign({
      type: event.type, target: event.target.id || event.target.nodeName,
      x: event.clientX, y: event.clientY, detail: event.detail, button: event.button,
      trusted: event.isTrusted }, more));
  for (const type of ['mousedown', 'mouseup', 'click', 'dblclick', 'change', 'dragenter',
                      'dragleave']) {
    addEventListener(type, (event) => note(event));
  }
  addEventListener('pointerdown', (event) => note(event, { pointerType: event.pointerType }));
  addEventListener('wheel', (event) => note(event, { deltaY: event.deltaY }), { passive: true });
  addEventListener('dragover', (event) => {
    note(event);
    if (event.target.id === 'accepts') event.preventDefault();
  });
  async function read(file) {
    return { name: file.name, bytes: [...new Uint8Array(await file.arrayBuffer())] };
  }
  window.dropped = [];
  addEventListener('drop', (event) => {
    event.preventDefault();
    note(event);
    dropped.push(null);
    const at = dropped.length - 1, file = event.dataTransfer.files[0];
    if (file) read(file).then((read) => { dropped[at] = read; });
  });
  function warnOnLeave() {
    addEventListener('beforeunload', (event) => {
      event.preventDefault();
      event.returnValue = 'unsaved';
    });
  }
</script></head><body>
<div id="target"></div><input type="file" id="chooser">
<div id="accepts"></div><div id="refuses"></div>
<a id="download" download="Kelvar.Col">download</a>
</body></html>
)html";

// Every byte value, then a CR LF.
std::string AllBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes + "\r\n";
}

json AsJsonBytes(const std::string& bytes) {
  json values = json::array();
  for (const char c : bytes) values.push_back(static_cast<unsigned char>(c));
  return values;
}

class EngineDriverTest : public EditorTest, public ::testing::WithParamInterface<EngineKind> {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    page_ = directory + "/driver.html";
    std::ofstream(page_) << kPage;
    engine = browser::StartEngine(GetParam(), directory + "/browser", 800, 600);
    engine->Navigate(PageUrl());
  }
  void TearDown() override {
    engine.reset();
    EditorTest::TearDown();
  }

  std::string PageUrl() const { return "file://" + page_; }

  // Waits until `expression` is neither false nor null nor undefined, and
  // gives its value.
  json WaitFor(const std::string& expression) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    json value;
    do {
      value = engine->Evaluate(expression);
      if (!value.is_null() && value != false) return value;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < deadline);
    ADD_FAILURE() << "never came: " << expression;
    return value;
  }

  // The first event of `type` that the page noted, once it comes.
  json Event(const std::string& type) {
    const json event = WaitFor("events.find((event) => event.type === '" + type + "')");
    if (event.is_null()) {
      ADD_FAILURE() << "no " << type << " among " << engine->Evaluate("events").dump();
      return json::object();
    }
    return event;
  }

  // A file of the test's with the bytes of every value.
  std::string WriteFile(const std::string& name) {
    const std::string path = directory + "/" + name;
    std::ofstream(path, std::ios::binary) << AllBytes();
    return path;
  }

  std::unique_ptr<browser::Engine> engine;

 private:
  std::string page_;
};

// Where and as what the mouse's event came.
void ExpectMouseAt(const json& event, double x, double y, int detail) {
  SCOPED_TRACE(event.dump());
  EXPECT_EQ(event["target"], "target");
  EXPECT_NEAR(event["x"].get<double>(), x, 1.0);
  EXPECT_NEAR(event["y"].get<double>(), y, 1.0);
  EXPECT_EQ(event["button"], 0) << "the left button";
  EXPECT_EQ(event["detail"], detail);
  EXPECT_EQ(event["trusted"], true) << "an event of the browser's, not of a script";
}

TEST_P(EngineDriverTest, AClickAndADoubleClickComeAsTheMouseAtThePointAsked) {
  OR_SKIP(engine->Click(150.4, 120.6));
  for (const char* type : {"mousedown", "mouseup", "click"}) {
    SCOPED_TRACE(type);
    ExpectMouseAt(Event(type), 150.4, 120.6, 1);
  }
  EXPECT_EQ(Event("pointerdown")["pointerType"], "mouse");
  EXPECT_EQ(engine->Evaluate("events.filter((event) => event.type === 'dblclick').length"), 0)
      << "one click alone is no double click";

  engine->Evaluate("(events.length = 0, true)");
  engine->Click(230, 170, 2);
  ExpectMouseAt(Event("dblclick"), 230, 170, 2);
  EXPECT_EQ(engine->Evaluate("events.filter((event) => event.type === 'click').map((event) => "
                             "event.detail)"),
            json::array({1, 2}));
}

TEST_P(EngineDriverTest, TheWheelTurnedDownAndUpGivesEachTurnAsItCame) {
  OR_SKIP(engine->Wheel(150, 120, 120));
  const json down = Event("wheel");
  EXPECT_GT(down["deltaY"].get<double>(), 0) << down.dump();
  EXPECT_NEAR(down["x"].get<double>(), 150, 1.0);
  EXPECT_NEAR(down["y"].get<double>(), 120, 1.0);
  EXPECT_EQ(down["trusted"], true);

  SCOPED_TRACE("turned up");
  engine->Evaluate("(events.length = 0, true)");
  engine->Wheel(150, 120, -120);
  const json up = Event("wheel");
  EXPECT_LT(up["deltaY"].get<double>(), 0) << up.dump();
  // Each turn by itself, nothing of the turn before added to it.
  EXPECT_NEAR(-up["deltaY"].get<double>(), down["deltaY"].get<double>(), 1.0) << up.dump();
}

TEST_P(EngineDriverTest, AFileChosenReachesTheInputWholeWithItsChangeEvent) {
  const std::string path = WriteFile("a <chosen> Kelvår.col");
  OR_SKIP(engine->SetInputFiles("#chooser", {path}));
  EXPECT_EQ(Event("change")["target"], "chooser");
  const json file = WaitFor("read(document.getElementById('chooser').files[0])");
  EXPECT_EQ(file["name"], "a <chosen> Kelvår.col");
  EXPECT_EQ(file["bytes"], AsJsonBytes(AllBytes()));
  EXPECT_EQ(engine->Evaluate("events.filter((event) => event.type === 'change').length"), 1);
}

TEST_P(EngineDriverTest, AFileDroppedComesWholeWithItsNameOnlyWhereThePageTakesIt) {
  const std::string path = WriteFile("a <dropped> Kelvår.col");
  OR_SKIP(engine->DropFile(200, 300, path));
  const json drop = Event("drop");
  EXPECT_EQ(drop["target"], "accepts");
  EXPECT_NEAR(drop["x"].get<double>(), 200, 1.0);
  EXPECT_NEAR(drop["y"].get<double>(), 300, 1.0);
  const json file = WaitFor("dropped[0]");
  EXPECT_EQ(file["name"], "a <dropped> Kelvår.col");
  EXPECT_EQ(file["bytes"], AsJsonBytes(AllBytes()));
  EXPECT_EQ(
      engine->Evaluate("events.filter((event) => ['dragenter', 'dragover'].includes(event.type) &&"
                       " event.target === 'accepts').length > 1"),
      true)
      << "the drag comes over the place before it drops";
  EXPECT_EQ(engine->Evaluate("events.filter((event) => event.type === 'change').length"), 0)
      << "a drop is no file chosen in an input of the page's";

  // Where the page does not cancel the dragover, no drop comes (a browser
  // may then open the file itself, in place of the page).
  engine->Evaluate("(events.length = 0, true)");
  engine->DropFile(500, 300, path);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(engine->Evaluate("typeof events === 'undefined' || "
                             "!events.some((event) => event.type === 'drop')"),
            true)
      << "a drop where the page refused the drag";
}

TEST_P(EngineDriverTest, ADownloadLandsUnaskedInTheDownloadFolderByteForByte) {
  std::string folder;
  OR_SKIP(folder = engine->DownloadFolder());
  engine->Evaluate(
      "(() => { const link = document.getElementById('download');"
      " link.href = URL.createObjectURL(new Blob([new Uint8Array(" +
      AsJsonBytes(AllBytes()).dump() + ")])); link.click(); return true; })()");
  const std::string path = folder + "/Kelvar.Col";
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  std::string bytes;
  while (Clock::now() < deadline) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (bytes == AllBytes()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(bytes, AllBytes()) << path;
}

TEST_P(EngineDriverTest, AReloadWarnsOnlyWhenThePageAsksAndLoadsTheNewPage) {
  const std::string reloaded =
      "typeof left === 'undefined' && performance.getEntriesByType('navigation')[0].type === "
      "'reload'";
  engine->Evaluate("(window.left = true)");
  bool warned = true;
  OR_SKIP(warned = engine->Reload());
  EXPECT_FALSE(warned) << "a page that did not ask";
  EXPECT_EQ(engine->Evaluate(reloaded), true);

  // A browser warns only for a page that its user has used: a key gives
  // that.
  engine->Evaluate("(warnOnLeave(), window.left = true)");
  engine->Key("a");
  EXPECT_TRUE(engine->Reload()) << "a page that asked";
  EXPECT_EQ(engine->Evaluate(reloaded), true) << "the warning accepted, the page reloads";
}

TEST_P(EngineDriverTest, AStartScriptRunsBeforeThePagesOwn) {
  OR_SKIP(engine->AddStartScript("(window.startOrder = window.startOrder || []).push('start');"));
  engine->Navigate(PageUrl());
  EXPECT_EQ(engine->Evaluate("startOrder"), json::array({"start", "page"}));
}

TEST_P(EngineDriverTest, ZoomMakesEachCssPixelAsManyDevicePixelsAndBack) {
  const int width = engine->Evaluate("innerWidth").get<int>();
  OR_SKIP(engine->Zoom(2));
  EXPECT_EQ(WaitFor("devicePixelRatio === 2 && devicePixelRatio"), 2);
  EXPECT_NEAR(engine->Evaluate("innerWidth").get<double>(), width / 2.0, 1.0)
      << "the window keeps its size in device pixels";
  engine->Zoom(1);
  EXPECT_EQ(WaitFor("devicePixelRatio === 1 && devicePixelRatio"), 1);
  EXPECT_EQ(engine->Evaluate("innerWidth"), width);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineDriverTest,
                         ::testing::ValuesIn(browser::AvailableEngines()),
                         [](const ::testing::TestParamInfo<EngineKind>& info) {
                           return browser::EngineName(info.param);
                         });

}  // namespace
}  // namespace web_test

// Chromium as an engine of engine.h: the DevTools protocol over a pipe.
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>

#include "browser/base64.h"
#include "browser/chromium.h"
#include "browser/devtools.h"
#include "browser/engine_process.h"

namespace browser {
namespace {

// Chromium: the DevTools protocol over a pipe.
class ChromiumEngine : public Engine {
 public:
  // `command`: HeadlessCommand's, or HeadedCommand's for a window of its own.
  ChromiumEngine(std::vector<std::string> command, const std::string& folder, int width, int height)
      : devtools_(std::move(command), folder + "/browser.log"),
        downloads_(folder + "/downloads"),
        width_(width),
        height_(height) {
    std::filesystem::create_directories(downloads_);
    devtools_.Call("Browser.setDownloadBehavior",
                   {{"behavior", "allow"}, {"downloadPath", downloads_}, {"eventsEnabled", true}});
    session_ = devtools_.OpenPage(width, height);
  }

  // The window's own size, and its tab in front, where the keys go.
  void UseTheWindow() {
    // OpenPage fixed the page's size by an override; clearing it lets the page follow the real
    // window.
    devtools_.Call("Emulation.clearDeviceMetricsOverride", Json::object(), session_);
    devtools_.Call("Page.bringToFront", Json::object(), session_);
  }

  void Navigate(const std::string& url) override {
    devtools_.Call("Page.navigate", {{"url", url}}, session_);
    // The load event may come before the answer to Page.navigate. Call keeps it in that case, and
    // WaitForEvent looks at kept events first, so waiting only now does not miss it.
    devtools_.WaitForEvent("Page.loadEventFired", EngineClock::now() + kEngineDeadline);
  }
  nlohmann::json Evaluate(const std::string& expression) override {
    return devtools_.Evaluate(session_, expression);
  }
  // A key is either one character or a name from the table; for any other name kCodes.at throws
  // std::out_of_range. "a" is sent with code 65, text "a" and physical key "KeyA"; "Enter" with
  // 13, a carriage return and "Enter".
  void Key(const std::string& key) override {
    static const std::map<std::string, int> kCodes = {
        {"Enter", 13},     {"Escape", 27}, {"ArrowLeft", 37}, {"ArrowUp", 38}, {"ArrowRight", 39},
        {"ArrowDown", 40}, {"Home", 36},   {"End", 35},       {"PageUp", 33},  {"PageDown", 34},
        {"Insert", 45},    {"Delete", 46}, {"Backspace", 8},  {"Tab", 9}};
    const bool character = key.size() == 1;
    const int code = character ? std::toupper(static_cast<unsigned char>(key[0])) : kCodes.at(key);
    std::string text = character ? key : key == "Enter" ? "\r" : "";
    // A keyDown with text also types it. Arrows and other keys without text go as rawKeyDown,
    // which inserts no character.
    nlohmann::json down = {{"type", text.empty() ? "rawKeyDown" : "keyDown"},
                           {"key", key},
                           {"code", KeyCode(key)},
                           {"windowsVirtualKeyCode", code}};
    if (!text.empty()) down["text"] = text;
    devtools_.Call("Input.dispatchKeyEvent", down, session_);
    devtools_.Call(
        "Input.dispatchKeyEvent",
        {{"type", "keyUp"}, {"key", key}, {"code", KeyCode(key)}, {"windowsVirtualKeyCode", code}},
        session_);
  }
  void Tap(double x, double y) override {
    // Touch emulation is turned on at the first tap and stays on; an engine that never taps leaves
    // its page without it.
    if (!touch_) {
      devtools_.Call("Emulation.setTouchEmulationEnabled",
                     {{"enabled", true}, {"maxTouchPoints", 1}}, session_);
      touch_ = true;
    }
    devtools_.Call("Input.dispatchTouchEvent",
                   {{"type", "touchStart"}, {"touchPoints", {{{"x", x}, {"y", y}}}}}, session_);
    // touchEnd lists the fingers still down: none, hence the empty array.
    devtools_.Call("Input.dispatchTouchEvent",
                   {{"type", "touchEnd"}, {"touchPoints", nlohmann::json::array()}}, session_);
  }
  void SetViewport(int width, int height) override {
    // The size is kept as the base for Zoom; the scale of 1 undoes an earlier zoom.
    width_ = width;
    height_ = height;
    Metrics(width, height, 1);
  }
  std::string Screenshot() override {
    const nlohmann::json shot =
        devtools_.Call("Page.captureScreenshot", {{"format", "png"}}, session_);
    return DecodeBase64(shot["data"]);
  }
  std::string Version() override { return devtools_.Call("Browser.getVersion")["product"]; }

  // The mouse moves to the point first, so the page sees the hover before the press. Each round
  // sends a press and a release with a rising clickCount: for `clicks` = 2 the counts are 1, 1, 2,
  // 2, from which the browser makes a double click.
  void Click(double x, double y, int clicks) override {
    devtools_.Call("Input.dispatchMouseEvent",
                   {{"type", "mouseMoved"}, {"x", x}, {"y", y}, {"button", "none"}}, session_);
    for (int click = 1; click <= clicks; ++click) {
      for (const char* type : {"mousePressed", "mouseReleased"}) {
        devtools_.Call("Input.dispatchMouseEvent",
                       {{"type", type},
                        {"x", x},
                        {"y", y},
                        {"button", "left"},
                        {"buttons", std::string(type) == "mousePressed" ? 1 : 0},
                        {"clickCount", click}},
                       session_);
      }
    }
  }
  void Wheel(double x, double y, double delta_y) override {
    devtools_.Call("Input.dispatchMouseEvent",
                   {{"type", "mouseWheel"}, {"x", x}, {"y", y}, {"deltaX", 0}, {"deltaY", delta_y}},
                   session_);
  }
  void SetInputFiles(const std::string& selector, const std::vector<std::string>& paths) override {
    // Node ids hold only for the document they were given out for, so the root is asked for anew
    // on each call; depth 0 leaves its children out.
    const Json document = devtools_.Call("DOM.getDocument", {{"depth", 0}}, session_);
    const Json node =
        devtools_.Call("DOM.querySelector",
                       {{"nodeId", document["root"]["nodeId"]}, {"selector", selector}}, session_);
    // querySelector answers with node 0 when nothing matches.
    if (node.value("nodeId", 0) == 0) throw std::runtime_error("no " + selector + " in the page");
    devtools_.Call("DOM.setFileInputFiles", {{"files", paths}, {"nodeId", node["nodeId"]}},
                   session_);
  }
  // A drag from the desktop as the browser's own: the page's drop gets the
  // file with its handle (File System Access).
  void DropFile(double x, double y, const std::string& path) override {
    const Json data = {
        {"items", Json::array()}, {"files", Json::array({path})}, {"dragOperationsMask", 1}};
    // The drag has to enter and pass over the point before the page can accept a drop there.
    for (const char* type : {"dragEnter", "dragOver", "drop"}) {
      devtools_.Call("Input.dispatchDragEvent",
                     {{"type", type}, {"x", x}, {"y", y}, {"data", data}}, session_);
    }
  }
  std::string DownloadFolder() override { return downloads_; }
  // Reloads and tells whether a dialog stood in the way. Whichever event comes first decides: a
  // load event means no warning, while a dialog is accepted and the load event must still follow.
  // If either wait runs out, it throws.
  bool Reload() override {
    devtools_.Call("Page.reload", Json::object(), session_);
    // The warning, if one comes, comes before the new page loads.
    const Json first = devtools_.WaitForEvent(
        std::vector<std::string>{"Page.javascriptDialogOpening", "Page.loadEventFired"},
        EngineClock::now() + kEngineDeadline);
    if (first.is_null()) throw std::runtime_error("Page.reload: the page never loaded again");
    const bool warned = first.value("method", "") == "Page.javascriptDialogOpening";
    if (warned) {
      devtools_.Call("Page.handleJavaScriptDialog", {{"accept", true}}, session_);
      if (devtools_.WaitForEvent("Page.loadEventFired", EngineClock::now() + kEngineDeadline)
              .is_null()) {
        throw std::runtime_error("Page.reload: the page never loaded again");
      }
    }
    return warned;
  }
  // The source runs in documents created afterwards, not in the one showing, so this belongs
  // before Navigate or Reload.
  void AddStartScript(const std::string& source) override {
    devtools_.Call("Page.addScriptToEvaluateOnNewDocument", {{"source", source}}, session_);
  }
  // Zooms as a browser does, with fewer CSS pixels, each drawn larger: from 800 x 600, a factor of
  // 2 gives 400 x 300 at scale 2. width_ and height_ stay as they were, so factors do not
  // multiply, and a later Zoom(1) gives 800 x 600 again.
  void Zoom(double factor) override {
    Metrics(static_cast<int>(std::lround(width_ / factor)),
            static_cast<int>(std::lround(height_ / factor)), factor);
  }

 private:
  void Metrics(int width, int height, double scale) {
    devtools_.Call(
        "Emulation.setDeviceMetricsOverride",
        {{"width", width}, {"height", height}, {"deviceScaleFactor", scale}, {"mobile", false}},
        session_);
  }

  // The physical key's name: "a" gives "KeyA", "5" gives "Digit5", and named keys keep their name.
  // Other characters, such as ".", get an empty code.
  static std::string KeyCode(const std::string& key) {
    if (key.size() != 1) return key;
    const unsigned char c = static_cast<unsigned char>(key[0]);
    if (std::isalpha(c)) return std::string("Key") + static_cast<char>(std::toupper(c));
    if (std::isdigit(c)) return std::string("Digit") + key;
    return "";
  }

  DevTools devtools_;
  std::string downloads_;
  std::string session_;
  int width_, height_;
  bool touch_ = false;
};

}  // namespace

std::unique_ptr<Engine> StartChromiumEngine(const std::string& folder, int width, int height) {
  return std::make_unique<ChromiumEngine>(HeadlessCommand(folder + "/profile", width, height),
                                          folder, width, height);
}

// `folder` should exist by now: the browser's log is opened in it before the constructor's body
// creates any directory.
std::unique_ptr<Engine> StartHeadedChromium(const std::string& folder, int width, int height,
                                            const std::string& display) {
  auto engine = std::make_unique<ChromiumEngine>(
      HeadedCommand(folder + "/profile", width, height, display), folder, width, height);
  engine->UseTheWindow();
  return engine;
}

}  // namespace browser

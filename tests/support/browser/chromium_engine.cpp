// Chromium as an engine of engine.h: the DevTools protocol over a pipe.
#include <cctype>
#include <map>

#include "browser/base64.h"
#include "browser/chromium.h"
#include "browser/devtools.h"
#include "browser/engine_process.h"

namespace browser {
namespace {

using Clock = EngineClock;
constexpr auto kDeadline = kEngineDeadline;

// Chromium: the DevTools protocol over a pipe.
class ChromiumEngine : public Engine {
 public:
  ChromiumEngine(const std::string& folder, int width, int height)
      : devtools_(HeadlessCommand(folder + "/profile", width, height), folder + "/browser.log"),
        session_(devtools_.OpenPage(width, height)) {}

  void Navigate(const std::string& url) override {
    devtools_.Call("Page.navigate", {{"url", url}}, session_);
    devtools_.WaitForEvent("Page.loadEventFired", Clock::now() + kDeadline);
  }
  nlohmann::json Evaluate(const std::string& expression) override {
    return devtools_.Evaluate(session_, expression);
  }
  void Key(const std::string& key) override {
    static const std::map<std::string, int> kCodes = {
        {"Enter", 13},      {"Escape", 27},    {"ArrowLeft", 37}, {"ArrowUp", 38},
        {"ArrowRight", 39}, {"ArrowDown", 40}, {"Home", 36},      {"End", 35},
        {"PageUp", 33},     {"PageDown", 34},  {"Insert", 45},    {"Delete", 46}};
    const bool character = key.size() == 1;
    const int code = character ? std::toupper(static_cast<unsigned char>(key[0])) : kCodes.at(key);
    std::string text = character ? key : key == "Enter" ? "\r" : "";
    nlohmann::json down = {{"type", text.empty() ? "rawKeyDown" : "keyDown"},
                           {"key", key},
                           {"windowsVirtualKeyCode", code}};
    if (!text.empty()) down["text"] = text;
    devtools_.Call("Input.dispatchKeyEvent", down, session_);
    devtools_.Call("Input.dispatchKeyEvent",
                   {{"type", "keyUp"}, {"key", key}, {"windowsVirtualKeyCode", code}}, session_);
  }
  void Tap(double x, double y) override {
    if (!touch_) {
      devtools_.Call("Emulation.setTouchEmulationEnabled",
                     {{"enabled", true}, {"maxTouchPoints", 1}}, session_);
      touch_ = true;
    }
    devtools_.Call("Input.dispatchTouchEvent",
                   {{"type", "touchStart"}, {"touchPoints", {{{"x", x}, {"y", y}}}}}, session_);
    devtools_.Call("Input.dispatchTouchEvent",
                   {{"type", "touchEnd"}, {"touchPoints", nlohmann::json::array()}}, session_);
  }
  void SetViewport(int width, int height) override {
    devtools_.Call(
        "Emulation.setDeviceMetricsOverride",
        {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}},
        session_);
  }
  std::string Screenshot() override {
    const nlohmann::json shot =
        devtools_.Call("Page.captureScreenshot", {{"format", "png"}}, session_);
    return DecodeBase64(shot["data"]);
  }
  std::string Version() override { return devtools_.Call("Browser.getVersion")["product"]; }

 private:
  DevTools devtools_;
  std::string session_;
  bool touch_ = false;
};

}  // namespace

std::unique_ptr<Engine> StartChromiumEngine(const std::string& folder, int width, int height) {
  return std::make_unique<ChromiumEngine>(folder, width, height);
}

}  // namespace browser

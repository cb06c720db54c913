// WebKitGTK as an engine of engine.h: WebDriver over HTTP to
// WebKitWebDriver and its MiniBrowser, on an X display of its own.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "browser/base64.h"
#include "browser/chromium.h"
#include "browser/engine_process.h"
#ifdef HUE_XVFB
#include "browser/x_display.h"
#endif

namespace browser {
namespace {

// WebKitGTK: WebDriver over HTTP to WebKitWebDriver, which drives the
// MiniBrowser on a virtual X display of its own.
class WebKitEngine : public Engine {
 public:
  WebKitEngine(const std::string& folder, int width, int height)
      : downloads_(folder + "/downloads") {
#if defined(HUE_WEBKIT_DRIVER) && defined(HUE_MINIBROWSER) && defined(HUE_XVFB)
    display_ = std::make_unique<XDisplay>();
    // WebKit saves a download unasked in the user's download folder of
    // user-dirs.dirs, or in HOME when there is none; a folder that does
    // not exist fails the download ("Load request cancelled").
    std::filesystem::create_directories(downloads_);
    std::filesystem::create_directories(folder + "/.config");
    std::ofstream(folder + "/.config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/downloads\"\n";
    // Another program may take the port between its choice and its use:
    // then the driver is started again on another.
    for (int attempt = 0; attempt < 3 && !driver_; ++attempt) {
      port_ = FreePort();
      driver_ = std::make_unique<Process>(
          std::vector<std::string>{"timeout", "-k", "10", std::to_string(kBrowserSeconds),
                                   HUE_WEBKIT_DRIVER, "--port=" + std::to_string(port_)},
          folder + "/webkit.log",
          std::vector<std::string>{"DISPLAY=" + display_->Name(), "HOME=" + folder,
                                   "XDG_CONFIG_HOME=" + folder + "/.config"});
      bool up = false;
      for (int i = 0; i < 200 && !up; ++i) {
        try {
          HttpRequest(port_, "GET", "/status", "");
          up = true;
        } catch (const std::exception&) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
      }
      if (!up) driver_.reset();
    }
    if (!driver_) throw std::runtime_error("WebKitWebDriver never answered");
    const nlohmann::json capabilities = {
        { "capabilities",
          {
            { "alwaysMatch",
              {
                { "webkitgtk:browserOptions",
                  { {"binary", HUE_MINIBROWSER},
                    { "args",
                      { "--automation" } } } }
              } }
          } }};
    const nlohmann::json session = Call("POST", "/session", capabilities);
    session_ = "/session/" + session["sessionId"].get<std::string>();
    version_ = "WebKitGTK " + session["capabilities"].value("browserVersion", std::string("?"));
    SetViewport(width, height);
#else
    (void)folder, (void)width, (void)height;
    throw std::runtime_error("this build found no WebKitWebDriver, MiniBrowser or Xvfb");
#endif
  }
  ~WebKitEngine() override {
    try {
      if (!session_.empty()) Call("DELETE", session_, nullptr);
    } catch (const std::exception&) {
      // Gone already.
    }
  }

  void Navigate(const std::string& url) override {
    Call("POST", session_ + "/url", {{"url", url}});
  }
  nlohmann::json Evaluate(const std::string& expression) override {
    const nlohmann::json value =
        Call("POST", session_ + "/execute/async",
             {{"script", "const done = arguments[arguments.length - 1]; " + AsJsonText(expression) +
                             ".then(done, (e) => done(JSON.stringify({hueError: String(e)})));"},
              {"args", nlohmann::json::array()}});
    const nlohmann::json parsed = nlohmann::json::parse(value.get<std::string>());
    if (parsed.is_object() && parsed.contains("hueError")) {
      throw std::runtime_error("in the page: " + parsed["hueError"].get<std::string>());
    }
    return parsed;
  }
  void Key(const std::string& key) override {
    const std::string value = WebDriverKey(key);
    Call(
        "POST", session_ + "/actions",
        {{"actions",
          {{{"type", "key"},
            {"id", "keyboard"},
            {"actions",
             {{{"type", "keyDown"}, {"value", value}}, {{"type", "keyUp"}, {"value", value}}}}}}}});
  }
  // WebKitGTK's driver takes a touch pointer's actions, but the page gets
  // them as a mouse's.
  void Tap(double x, double y) override {
    Call("POST", session_ + "/actions", {{"actions", TapActions(x, y)}});
  }
  bool TapsAsTouch() const override { return false; }
  // The window's size is set, then made larger by what its own bars take
  // of it, so that the view has the size asked for.
  void SetViewport(int width, int height) override {
    Call("POST", session_ + "/window/rect", {{"width", width}, {"height", height}});
    const nlohmann::json view = Evaluate("[innerWidth, innerHeight]");
    const int extra_width = width - view[0].get<int>(), extra_height = height - view[1].get<int>();
    if (extra_width != 0 || extra_height != 0) {
      Call("POST", session_ + "/window/rect",
           {{"width", width + extra_width}, {"height", height + extra_height}});
    }
  }
  std::string Screenshot() override {
    return DecodeBase64(Call("GET", session_ + "/screenshot", nullptr).get<std::string>());
  }
  std::string Version() override { return version_; }

  void Click(double x, double y, int clicks) override {
    nlohmann::json mouse = MouseTo(x, y);
    for (int i = 0; i < clicks; ++i) {
      mouse["actions"].push_back({{"type", "pointerDown"}, {"button", 0}});
      mouse["actions"].push_back({{"type", "pointerUp"}, {"button", 0}});
    }
    Call("POST", session_ + "/actions", {{"actions", nlohmann::json::array({mouse})}});
  }
  // The mouse goes to the point first, as a user's hand does: a wheel
  // alone, as the first input to a page just loaded on a busy machine,
  // was now and then lost (no wheel event, no scroll; 2 runs in 37).
  // Each turn is a wheel of its own: the driver adds a wheel's deltas up
  // from one call to the next (-100 then +100 came as +200).
  void Wheel(double x, double y, double delta_y) override {
    nlohmann::json scroll = {{"type", "scroll"},
                             {"x", std::lround(x)},
                             {"y", std::lround(y)},
                             {"deltaX", 0},
                             {"deltaY", std::lround(delta_y)}};
    nlohmann::json wheel = {{"type", "wheel"},
                            {"id", "wheel" + std::to_string(++wheels_)},
                            {"actions", nlohmann::json::array({{{"type", "pause"}}, scroll})}};
    Call("POST", session_ + "/actions",
         {{"actions", nlohmann::json::array({MouseTo(x, y), wheel})}});
  }
  // The driver's file upload: the element's "keys" are the files' paths,
  // one a line.
  void SetInputFiles(const std::string& selector, const std::vector<std::string>& paths) override {
    const nlohmann::json found =
        Call("POST", session_ + "/element", {{"using", "css selector"}, {"value", selector}});
    const std::string element = session_ + "/element/" + found.begin().value().get<std::string>();
    if (paths.empty()) {
      Call("POST", element + "/clear", nlohmann::json::object());
      return;
    }
    std::string text;
    for (const std::string& path : paths) text += (text.empty() ? "" : "\n") + path;
    Call("POST", element + "/value", {{"text", text}});
  }
  // WebDriver has no drop from the desktop.
  void DropFile(double x, double y, const std::string& path) override {
    DropThroughFileInput(*this, x, y, path);
  }
  std::string DownloadFolder() override { return downloads_; }
  bool Reload() override {
    throw EngineCannot(
        "WebKit under automation lets every page go without its \"leave the page?\" warning: "
        "it never shows one, so a reload cannot say whether the page warned");
  }
  void AddStartScript(const std::string&) override {
    throw EngineCannot(
        "WebKitWebDriver speaks classic WebDriver alone (no BiDi: it refuses webSocketUrl), "
        "which has no start scripts, and the MiniBrowser takes no user scripts");
  }
  void Zoom(double) override {
    throw EngineCannot(
        "the MiniBrowser zooms only by its keys, in steps of 1.2, and WebKit's zoom leaves "
        "devicePixelRatio at 1");
  }

 private:
  // The mouse's actions, from a move to (`x`, `y`) in the view on.
  static nlohmann::json MouseTo(double x, double y) {
    const nlohmann::json move = {
        {"type", "pointerMove"}, {"x", std::lround(x)}, {"y", std::lround(y)}};
    return {{"type", "pointer"},
            {"id", "mouse"},
            {"parameters", {{"pointerType", "mouse"}}},
            {"actions", nlohmann::json::array({move})}};
  }
  nlohmann::json Call(const std::string& method, const std::string& path,
                      const nlohmann::json& body) {
    const std::string text =
        HttpRequest(port_, method, path, body.is_null() ? std::string() : body.dump());
    const nlohmann::json answer = nlohmann::json::parse(text);
    const nlohmann::json& value = answer["value"];
    if (value.is_object() && value.contains("error")) {
      throw std::runtime_error(path + ": " + value.value("message", value.dump()));
    }
    return value;
  }

#ifdef HUE_XVFB
  std::unique_ptr<XDisplay> display_;
#endif
  std::unique_ptr<Process> driver_;
  int port_ = 0;
  int wheels_ = 0;
  std::string session_, version_, downloads_;
};

}  // namespace

std::unique_ptr<Engine> StartWebKitEngine(const std::string& folder, int width, int height) {
  return std::make_unique<WebKitEngine>(folder, width, height);
}

}  // namespace browser

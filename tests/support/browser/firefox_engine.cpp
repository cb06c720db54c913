// Firefox ESR as an engine of engine.h: WebDriver BiDi over a WebSocket.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "browser/base64.h"
#include "browser/chromium.h"
#include "browser/engine_process.h"
#include "browser/web_socket.h"

namespace browser {
namespace {

// WebDriver's pointer and wheel actions take whole CSS pixels.
int Whole(double pixels) { return static_cast<int>(std::lround(pixels)); }

// Firefox: WebDriver BiDi on the port it chooses, over a WebSocket.
class FirefoxEngine : public Engine {
 public:
  FirefoxEngine(const std::string& folder, int width, int height)
      : downloads_(folder + "/downloads"), width_(width), height_(height) {
#ifdef HUE_FIREFOX
    // Made before Firefox starts, so that DownloadFolder names an existing folder even when
    // nothing has been downloaded.
    std::filesystem::create_directories(downloads_);
    const std::string profile = folder + "/profile";
    std::filesystem::create_directories(profile);
    // No network of its own: no updates, reports, safe-browsing lists or
    // checks for a captive portal.
    std::ofstream(profile + "/user.js")
        << "user_pref(\"app.update.auto\", false);\n"
           "user_pref(\"app.update.enabled\", false);\n"
           "user_pref(\"browser.safebrowsing.malware.enabled\", false);\n"
           "user_pref(\"browser.safebrowsing.phishing.enabled\", false);\n"
           "user_pref(\"browser.safebrowsing.downloads.enabled\", false);\n"
           "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
           "user_pref(\"toolkit.telemetry.enabled\", false);\n"
           "user_pref(\"network.captive-portal-service.enabled\", false);\n"
           "user_pref(\"network.connectivity-service.enabled\", false);\n"
           "user_pref(\"network.dns.disablePrefetch\", true);\n"
           "user_pref(\"network.prefetch-next\", false);\n"
           "user_pref(\"extensions.update.enabled\", false);\n"
           "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
           // Downloads into the test's folder, unasked.
           "user_pref(\"browser.download.folderList\", 2);\n"
           "user_pref(\"browser.download.useDownloadDir\", true);\n"
           "user_pref(\"browser.download.always_ask_before_handling_new_types\", false);\n"
           "user_pref(\"browser.download.dir\", \""
        << downloads_ << "\");\n";
    const std::string log = folder + "/firefox.log";
    // The wrapper timeout bounds the browser's life by kBrowserSeconds even if this object's
    // destructor never runs.
    process_ = std::make_unique<Process>(
        std::vector<std::string>{"timeout", "-k", "10", std::to_string(kBrowserSeconds),
                                 HUE_FIREFOX, "--headless", "--no-remote", "--profile", profile,
                                 "--remote-debugging-port", "0"},
        log,
        std::vector<std::string>{"HOME=" + folder, "MOZ_HEADLESS_WIDTH=" + std::to_string(width),
                                 "MOZ_HEADLESS_HEIGHT=" + std::to_string(height)});
    // Firefox picks its port itself, and this log line is where it tells it; the wait also ensures
    // that the socket has something to connect to.
    const std::string url = WaitForLine(log, "WebDriver BiDi listening on ws://127.0.0.1:");
    socket_ = std::make_unique<WebSocket>(std::stoi(url), "/session");
    // A "leave the page?" prompt stays open until Reload answers it, as
    // its user does.
    const nlohmann::json session = Call("session.new",
                                        {{ "capabilities",
                                           {
                                             { "alwaysMatch",
                                               {
                                                 { "unhandledPromptBehavior",
                                                   {
                                                     { "beforeUnload",
                                                       "ignore" }
                                                   } }
                                               } }
                                           } }});
    // BiDi sends events just to those who subscribe. Without this, Reload would never hear of the
    // prompt, would leave it unanswered and would wait until its deadline.
    Call("session.subscribe", {{ "events", { "browsingContext.userPromptOpened" } }});
    version_ = "Firefox " + session["capabilities"].value("browserVersion", std::string("?"));
    context_ = Call("browsingContext.getTree", nlohmann::json::object())["contexts"][0]["context"];
    SetViewport(width, height);
#else
    (void)folder, (void)width, (void)height;
    throw std::runtime_error("this build found no firefox-esr");
#endif
  }

  void Navigate(const std::string& url) override {
    Call("browsingContext.navigate", {{"context", context_}, {"url", url}, {"wait", "complete"}});
  }
  // The expression is turned into JSON text in the page and parsed here, so callers get plain JSON
  // instead of BiDi's typed values. A rejected promise arrives as an "exception" result and
  // throws.
  nlohmann::json Evaluate(const std::string& expression) override {
    const nlohmann::json result = Call("script.evaluate", {{"expression", AsJsonText(expression)},
                                                           {"target", {{"context", context_}}},
                                                           {"awaitPromise", true},
                                                           {"userActivation", true}});
    if (result.value("type", "") == "exception") {
      throw std::runtime_error("in the page: " + result["exceptionDetails"].dump());
    }
    return nlohmann::json::parse(result["result"]["value"].get<std::string>());
  }
  void Key(const std::string& key) override {
    const std::string value = WebDriverKey(key);
    Call(
        "input.performActions",
        {{"context", context_},
         {"actions",
          {{{"type", "key"},
            {"id", "keyboard"},
            {"actions",
             {{{"type", "keyDown"}, {"value", value}}, {{"type", "keyUp"}, {"value", value}}}}}}}});
  }
  void Tap(double x, double y) override {
    Call("input.performActions", {{"context", context_}, {"actions", TapActions(x, y)}});
  }
  // Remembers the size because Zoom works from it; Zoom itself leaves width_ and height_ alone.
  void SetViewport(int width, int height) override {
    width_ = width;
    height_ = height;
    Call("browsingContext.setViewport",
         {{"context", context_}, {"viewport", {{"width", width}, {"height", height}}}});
  }
  std::string Screenshot() override {
    return DecodeBase64(Call("browsingContext.captureScreenshot", {{"context", context_}})["data"]);
  }
  std::string Version() override { return version_; }

  void Click(double x, double y, int clicks) override {
    // One move, then a press and a release for each click, all in one command: 2 clicks make 5
    // actions. With no pause between them, the two clicks come close enough together to count as a
    // double click.
    nlohmann::json actions = {{{"type", "pointerMove"}, {"x", Whole(x)}, {"y", Whole(y)}}};
    for (int click = 0; click < clicks; ++click) {
      actions.push_back({{"type", "pointerDown"}, {"button", 0}});
      actions.push_back({{"type", "pointerUp"}, {"button", 0}});
    }
    Perform({{{"type", "pointer"},
              {"id", "mouse"},
              {"parameters", {{"pointerType", "mouse"}}},
              {"actions", actions}}});
  }
  // The distance is rounded like the position, so a turn of less than half a pixel becomes 0; the
  // sign is kept, and -120 scrolls up.
  void Wheel(double x, double y, double delta_y) override {
    Perform({{{"type", "wheel"},
              {"id", "wheel"},
              {"actions",
               {{{"type", "scroll"},
                 {"x", Whole(x)},
                 {"y", Whole(y)},
                 {"deltaX", 0},
                 {"deltaY", Whole(delta_y)}}}}}});
  }
  void SetInputFiles(const std::string& selector, const std::vector<std::string>& paths) override {
    // Asks BiDi directly instead of through Evaluate, since the element's sharedId is needed and
    // would be lost in JSON text. Dumping the selector as JSON makes it a quoted script string, so
    // quotes within it, as in input[type="file"], do not end it early.
    const nlohmann::json found =
        Call("script.evaluate",
             {{"expression", "document.querySelector(" + nlohmann::json(selector).dump() + ")"},
              {"target", {{"context", context_}}},
              {"awaitPromise", false}});
    const nlohmann::json& node = found["result"];
    // querySelector gives null when nothing matches, which BiDi reports with a type other than
    // "node".
    if (node.value("type", "") != "node")
      throw std::runtime_error("no " + selector + " in the page");
    Call("input.setFiles",
         {{"context", context_}, {"element", {{"sharedId", node["sharedId"]}}}, {"files", paths}});
  }
  // Firefox's driver drags nothing from the desktop.
  void DropFile(double x, double y, const std::string& path) override {
    // That function comes back to this object's SetInputFiles to bring the file into the page.
    DropThroughFileInput(*this, x, y, path);
  }
  std::string DownloadFolder() override { return downloads_; }
  bool Reload() override {
    bool warned = false;
    // Sent without waiting, because the reload is not answered while a prompt is open: the prompt
    // has to be handled between the command and its answer.
    const int reload =
        Send("browsingContext.reload", {{"context", context_}, {"wait", "complete"}});
    Await(reload, "browsingContext.reload", [&](const nlohmann::json& event) {
      if (event.value("method", "") != "browsingContext.userPromptOpened") return;
      const nlohmann::json& prompt = event["params"];
      if (prompt.value("context", "") != context_) return;
      // Prompts of other kinds in this tab are accepted as well, but only "beforeunload" counts as
      // a warning.
      warned = warned || prompt.value("type", "") == "beforeunload";
      // Send and not Call: a nested wait would read the reload's answer and throw it away. If the
      // reload has id 7 and this command id 8, the outer Await skips the answer to 8 and returns
      // on 7.
      Send("browsingContext.handleUserPrompt", {{"context", context_}, {"accept", true}});
    });
    return warned;
  }
  void AddStartScript(const std::string& source) override {
    // The source becomes a function's body, so what it declares stays local; what the page should
    // see has to be set on window. The line break before the closing brace keeps a final //
    // comment from swallowing it. `contexts` limits the script to this tab.
    Call("script.addPreloadScript",
         {{"functionDeclaration", "() => {\n" + source + "\n}"}, {"contexts", {context_}}});
  }
  void Zoom(double factor) override {
    // A larger factor leaves fewer CSS pixels in the same window: 1280 x 720 at 1.5 becomes 853 x
    // 480. It starts from the size last given to SetViewport, so zooms do not add up, and a factor
    // of 1 brings that size back. The factor must not be 0.
    Call("browsingContext.setViewport",
         {{"context", context_},
          {"viewport", {{"width", Whole(width_ / factor)}, {"height", Whole(height_ / factor)}}},
          {"devicePixelRatio", factor}});
  }

 private:
  int Send(const std::string& method, const nlohmann::json& params) {
    const int id = next_id_++;
    socket_->Send(nlohmann::json{{"id", id}, {"method", method}, {"params", params}}.dump());
    return id;
  }
  // The result of the command `id`; the events that come first go to
  // `on_event`.
  nlohmann::json Await(int id, const std::string& method,
                       const std::function<void(const nlohmann::json&)>& on_event = {}) {
    // One deadline for the whole wait: events that keep coming do not extend it.
    const auto deadline = EngineClock::now() + kEngineDeadline;
    std::string text;
    while (socket_->Receive(text, deadline)) {
      const nlohmann::json message = nlohmann::json::parse(text);
      if (message.value("type", "") == "event") {
        if (on_event) on_event(message);
        continue;
      }
      if (message.value("id", -1) != id) continue;  // an answer no one waits for
      if (message.value("type", "") == "error") {
        throw std::runtime_error(method + ": " + message.value("message", message.dump()));
      }
      return message["result"];
    }
    throw std::runtime_error(method + ": no answer from Firefox");
  }
  // Passes no event handler, so events that arrive during the wait are dropped.
  nlohmann::json Call(const std::string& method, const nlohmann::json& params) {
    return Await(Send(method, params), method);
  }
  void Perform(const nlohmann::json& actions) {
    Call("input.performActions", {{"context", context_}, {"actions", actions}});
  }

  // The socket is declared after the process and so is destroyed before it.
  std::unique_ptr<Process> process_;
  std::unique_ptr<WebSocket> socket_;
  std::string downloads_, context_, version_;
  int width_, height_;
  int next_id_ = 1;
};

}  // namespace

std::unique_ptr<Engine> StartFirefoxEngine(const std::string& folder, int width, int height) {
  return std::make_unique<FirefoxEngine>(folder, width, height);
}

}  // namespace browser

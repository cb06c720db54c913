// The three drivers of engine.h. Each is what its protocol needs to open a
// page, run a script, press a key, size the view and take a screenshot.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "browser/base64.h"
#include "browser/chromium.h"
#include "browser/devtools.h"
#include "browser/engine.h"
#include "browser/web_socket.h"
#ifdef HUE_XVFB
#include "browser/x_display.h"
#endif

namespace browser {
namespace {

using Clock = std::chrono::steady_clock;
// The budget of one whole wait, not of one read: each function takes its deadline once, before its
// loop. The clock is a steady one, so a change of the system's time neither shortens nor lengthens
// a wait.
constexpr std::chrono::seconds kDeadline{60};

// A program of the engine's, started with its output in `log`; ended (with
// its process group) when this goes.
class Process {
 public:
  // `argv` is taken by value because execvp wants pointers to writable characters: `args` points
  // into these strings. The program is looked up in PATH, and its arguments reach it without a
  // shell, so spaces and quotes in them need no escaping.
  Process(std::vector<std::string> argv, const std::string& log,
          const std::vector<std::string>& environment = {}) {
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // Standard output and standard error share one open file and thus one write position, so
      // neither overwrites the other's lines.
      dup2(out, 1);
      dup2(out, 2);
      // The settings are added to the environment inherited from the test and replace variables of
      // the same name there; the parent's own environment stays as it was.
      for (const std::string& setting : environment) putenv(strdup(setting.c_str()));
      std::vector<char*> args;
      for (std::string& arg : argv) args.push_back(arg.data());
      args.push_back(nullptr);
      execvp(args[0], args.data());
      // Reached only when execvp fails. _exit skips the exit handlers and the stdio buffers copied
      // from the test's process, which exit would run and flush a second time. The parent is not
      // told: it notices by the mark or the answer that never comes.
      _exit(127);
    }
    if (pid_ < 0) throw std::runtime_error("cannot start " + argv[0]);
  }
  // Ends the group in two steps: SIGTERM, then up to 100 waits of 50 ms (5 seconds) for the
  // started program to end, then SIGKILL. The second signal is sent even when that program has
  // ended in time, since other members of its group may still run.
  ~Process() {
    kill(-pid_, SIGTERM);
    for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) != pid_; ++i) usleep(50 * 1000);
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

 private:
  pid_t pid_ = -1;
};

// Waits until `log` holds `mark` and gives the rest of that line.
std::string WaitForLine(const std::string& log, const std::string& mark) {
  const auto deadline = Clock::now() + kDeadline;
  while (Clock::now() < deadline) {
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t at = line.find(mark);
      if (at != std::string::npos) return line.substr(at + mark.size());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw std::runtime_error("the browser never said \"" + mark + "\" (" + log + ")");
}

// Chromium: the DevTools protocol over a pipe.
class ChromiumEngine : public Engine {
 public:
  // The order of the members matters here: devtools_ is declared before session_ and so is built
  // first, and the page's session is opened through it. Later calls pass session_ to reach that
  // page; Version passes none, as it asks the browser itself.
  ChromiumEngine(const std::string& folder, int width, int height)
      : devtools_(HeadlessCommand(folder + "/profile", width, height), folder + "/browser.log"),
        session_(devtools_.OpenPage(width, height)) {}

  void Navigate(const std::string& url) override {
    devtools_.Call("Page.navigate", {{"url", url}}, session_);
    // The answer to Page.navigate does not mean that the page has loaded, so the load event is
    // awaited as well, with a deadline counted from that answer.
    devtools_.WaitForEvent("Page.loadEventFired", Clock::now() + kDeadline);
  }
  nlohmann::json Evaluate(const std::string& expression) override {
    return devtools_.Evaluate(session_, expression);
  }
  // Sends a key down and a key up. A key of one byte counts as a character, and its code is that
  // of the upper-case letter: "s" gives code 83 and the text "s". Other names are looked up in
  // kCodes, and at() throws std::out_of_range for a name that is not there.
  void Key(const std::string& key) override {
    static const std::map<std::string, int> kCodes = {
        {"Enter", 13},      {"Escape", 27},    {"ArrowLeft", 37}, {"ArrowUp", 38},
        {"ArrowRight", 39}, {"ArrowDown", 40}, {"Home", 36},      {"End", 35},
        {"PageUp", 33},     {"PageDown", 34},  {"Insert", 45},    {"Delete", 46}};
    const bool character = key.size() == 1;
    const int code = character ? std::toupper(static_cast<unsigned char>(key[0])) : kCodes.at(key);
    // Enter carries a carriage return as its text, as a character key carries itself; the other
    // named keys have none.
    std::string text = character ? key : key == "Enter" ? "\r" : "";
    // "keyDown" with a text also types it into the page, while "rawKeyDown" stands for a key that
    // types nothing: ArrowDown goes out raw with code 40.
    nlohmann::json down = {{"type", text.empty() ? "rawKeyDown" : "keyDown"},
                           {"key", key},
                           {"windowsVirtualKeyCode", code}};
    if (!text.empty()) down["text"] = text;
    devtools_.Call("Input.dispatchKeyEvent", down, session_);
    devtools_.Call("Input.dispatchKeyEvent",
                   {{"type", "keyUp"}, {"key", key}, {"windowsVirtualKeyCode", code}}, session_);
  }
  void Tap(double x, double y) override {
    // Touch emulation is turned on once, by the first tap, and stays on; until then the page sees
    // a device without the emulated touch screen.
    if (!touch_) {
      devtools_.Call("Emulation.setTouchEmulationEnabled",
                     {{"enabled", true}, {"maxTouchPoints", 1}}, session_);
      touch_ = true;
    }
    devtools_.Call("Input.dispatchTouchEvent",
                   {{"type", "touchStart"}, {"touchPoints", {{{"x", x}, {"y", y}}}}}, session_);
    // A touchEnd lists the fingers still on the screen, so the list has to be empty here.
    devtools_.Call("Input.dispatchTouchEvent",
                   {{"type", "touchEnd"}, {"touchPoints", nlohmann::json::array()}}, session_);
  }
  // The scale factor of 1 makes a CSS pixel one device pixel, so a view of 800 x 600 gives a
  // screenshot of that size whatever the machine's screen.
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

// A tap as WebDriver's actions: a pointer of the kind "touch".
nlohmann::json TapActions(double x, double y) {
  // An array with one input source, whose three actions run in order: move, press, release.
  // WebDriver wants whole pixels here, and the casts cut off the fraction: 99.9 becomes 99.
  return {{{"type", "pointer"},
           {"id", "finger"},
           {"parameters", {{"pointerType", "touch"}}},
           {"actions",
            {{{"type", "pointerMove"}, {"x", static_cast<int>(x)}, {"y", static_cast<int>(y)}},
             {{"type", "pointerDown"}, {"button", 0}},
             {{"type", "pointerUp"}, {"button", 0}}}}}};
}

// Firefox: WebDriver BiDi on the port it chooses, over a WebSocket.
class FirefoxEngine : public Engine {
 public:
  // The steps build on each other: the profile is written before Firefox starts and reads it, the
  // log tells the port for the socket, the session has to exist before other commands are taken,
  // and SetViewport needs context_. When a step throws, the members built so far are destroyed,
  // which also ends a Firefox already started.
  FirefoxEngine(const std::string& folder, int width, int height) {
#ifdef HUE_FIREFOX
    const std::string profile = folder + "/profile";
    // The folder has to exist first, because the stream that writes user.js creates no folders and
    // would fail without a word. That stream is a temporary, so the file is closed at the end of
    // its statement, before Firefox starts.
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
        << folder << "/downloads\");\n";
    const std::string log = folder + "/firefox.log";
    // timeout ends the browser after kBrowserSeconds and kills it 10 seconds later if it still
    // runs, so it does not live on for good when the test's process dies without running
    // destructors. Port 0 lets Firefox choose a free one.
    process_ = std::make_unique<Process>(
        std::vector<std::string>{"timeout", "-k", "10", std::to_string(kBrowserSeconds),
                                 HUE_FIREFOX, "--headless", "--no-remote", "--profile", profile,
                                 "--remote-debugging-port", "0"},
        log,
        std::vector<std::string>{"HOME=" + folder, "MOZ_HEADLESS_WIDTH=" + std::to_string(width),
                                 "MOZ_HEADLESS_HEIGHT=" + std::to_string(height)});
    // Despite its name, `url` holds what follows the colon, which begins with the port; stoi reads
    // the digits and stops at the first character that is none.
    const std::string url = WaitForLine(log, "WebDriver BiDi listening on ws://127.0.0.1:");
    socket_ = std::make_unique<WebSocket>(std::stoi(url), "/session");
    const nlohmann::json session = Call("session.new",
                                        {{ "capabilities",
                                           nlohmann::json::object() }});
    version_ = "Firefox " + session["capabilities"].value("browserVersion", std::string("?"));
    // The first top-level context is the tab that Firefox opened at its start; the commands for
    // the page name it.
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
  // BiDi describes values in a notation of its own, so the script returns JSON text and the parse
  // here turns it back: the array [1, 2] travels as the string "[1,2]". userActivation runs the
  // script as if the user had just acted, which some page functions demand.
  nlohmann::json Evaluate(const std::string& expression) override {
    const nlohmann::json result = Call("script.evaluate", {{"expression", AsJsonText(expression)},
                                                           {"target", {{"context", context_}}},
                                                           {"awaitPromise", true},
                                                           {"userActivation", true}});
    // A script that throws is still a successful command to BiDi. This is checked before the value
    // is read, because such a result has exceptionDetails in the value's place.
    if (result.value("type", "") == "exception") {
      throw std::runtime_error("in the page: " + result["exceptionDetails"].dump());
    }
    return nlohmann::json::parse(result["result"]["value"].get<std::string>());
  }
  void Key(const std::string& key) override {
    const std::string value = WebDriverKey(key);
    // Press and release travel in one command, so the key is up again when the call returns.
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
  void SetViewport(int width, int height) override {
    Call("browsingContext.setViewport",
         {{"context", context_}, {"viewport", {{"width", width}, {"height", height}}}});
  }
  std::string Screenshot() override {
    return DecodeBase64(Call("browsingContext.captureScreenshot", {{"context", context_}})["data"]);
  }
  std::string Version() override { return version_; }

 private:
  // Sends one command and reads messages until the answer with the same id comes. Events have no
  // id and count as -1, which no command has since ids start at 1. They are dropped and do not
  // extend the deadline. An error answer throws with the method's name in front.
  nlohmann::json Call(const std::string& method, const nlohmann::json& params) {
    const int id = next_id_++;
    socket_->Send(nlohmann::json{{"id", id}, {"method", method}, {"params", params}}.dump());
    const auto deadline = Clock::now() + kDeadline;
    std::string text;
    while (socket_->Receive(text, deadline)) {
      const nlohmann::json message = nlohmann::json::parse(text);
      if (message.value("id", -1) != id) continue;  // an event
      if (message.value("type", "") == "error") {
        throw std::runtime_error(method + ": " + message.value("message", message.dump()));
      }
      return message["result"];
    }
    throw std::runtime_error(method + ": no answer from Firefox");
  }

  // Members go in the reverse of this order, so the socket goes before the process that it talks
  // to.
  std::unique_ptr<Process> process_;
  std::unique_ptr<WebSocket> socket_;
  std::string context_, version_;
  int next_id_ = 1;
};

// One HTTP/1.1 request to 127.0.0.1:`port`; the body of the answer.
std::string HttpRequest(int port, const std::string& method, const std::string& path,
                        const std::string& body) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot connect to WebKitWebDriver");
  }
  // "Connection: close" matters to the loop below: the driver closes the connection after its
  // answer, and recv then gives 0, which ends the reading. Content-Length counts bytes, as
  // body.size() does.
  const std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                              "Content-Type: application/json\r\nConnection: close\r\n" +
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  // With MSG_NOSIGNAL a connection closed by the driver makes send fail instead of raising
  // SIGPIPE, which would end the whole test program.
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  const auto deadline = Clock::now() + kDeadline;
  char buffer[65536];
  while (Clock::now() < deadline) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 1000) <= 0) continue;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  // The first empty line parts the headers from the body; an answer without one, such as that of a
  // driver that died, throws.
  const std::size_t start = answer.find("\r\n\r\n");
  if (start == std::string::npos) throw std::runtime_error("no answer from WebKitWebDriver");
  std::string content = answer.substr(start + 4);
  // A chunked body is pieces, each behind a line with its size in hexadecimal. In
  // "5\r\nhello\r\n0\r\n\r\n" the first size line ends at 1, the text is the 5 bytes from 3 on,
  // and the next size line starts at 1 + 2 + 5 + 2 = 10. Its size 0 ends the body.
  if (answer.find("Transfer-Encoding: chunked") != std::string::npos) {
    std::string whole;
    std::size_t at = 0;
    for (;;) {
      const std::size_t line = content.find("\r\n", at);
      if (line == std::string::npos) break;
      const std::size_t size = std::stoul(content.substr(at, line - at), nullptr, 16);
      if (size == 0) break;
      whole += content.substr(line + 2, size);
      at = line + 2 + size + 2;
    }
    content = whole;
  }
  return content;
}

// A free port on 127.0.0.1 for WebKitWebDriver, which takes no port 0.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

// WebKitGTK: WebDriver over HTTP to WebKitWebDriver, which drives the
// MiniBrowser on a virtual X display of its own.
class WebKitEngine : public Engine {
 public:
  WebKitEngine(const std::string& folder, int width, int height) {
#if defined(HUE_WEBKIT_DRIVER) && defined(HUE_MINIBROWSER) && defined(HUE_XVFB)
    // The display comes first, because its name goes into the driver's environment, which the
    // MiniBrowser gets from the driver.
    display_ = std::make_unique<XDisplay>();
    // Another program may take the port between its choice and its use:
    // then the driver is started again on another.
    for (int attempt = 0; attempt < 3 && !driver_; ++attempt) {
      port_ = FreePort();
      driver_ = std::make_unique<Process>(
          std::vector<std::string>{"timeout", "-k", "10", std::to_string(kBrowserSeconds),
                                   HUE_WEBKIT_DRIVER, "--port=" + std::to_string(port_)},
          folder + "/webkit.log",
          std::vector<std::string>{"DISPLAY=" + display_->Name(), "HOME=" + folder});
      bool up = false;
      // Up to 200 tries with pauses of 50 ms, about 10 seconds when connections are refused at
      // once. An answer of whatever content counts as up, since it is not parsed.
      for (int i = 0; i < 200 && !up; ++i) {
        try {
          HttpRequest(port_, "GET", "/status", "");
          up = true;
        } catch (const std::exception&) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
      }
      // An empty driver_ is what makes the outer loop try again, and what tells the check after it
      // that all three attempts failed.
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
    // session_ is the path in front of the session's commands. It stays empty until the driver has
    // opened a session.
    session_ = "/session/" + session["sessionId"].get<std::string>();
    version_ = "WebKitGTK " + session["capabilities"].value("browserVersion", std::string("?"));
    SetViewport(width, height);
#else
    (void)folder, (void)width, (void)height;
    throw std::runtime_error("this build found no WebKitWebDriver, MiniBrowser or Xvfb");
#endif
  }
  // Ends the session while driver_ still runs, as the members are destroyed after this body. An
  // exception must not leave a destructor, so a driver that no longer answers is ignored.
  ~WebKitEngine() override {
    try {
      if (!session_.empty()) Call("DELETE", session_, nullptr);
    } catch (const std::exception&) {
      // Gone already.
    }
  }

  // WebDriver answers this command once the page has loaded, so no event has to be awaited.
  void Navigate(const std::string& url) override {
    Call("POST", session_ + "/url", {{"url", url}});
  }
  // WebDriver adds a callback as the script's last argument and waits until it is called. It takes
  // one value, so a rejected promise is passed as an object with the key hueError, which is turned
  // into an exception here. That key is therefore reserved: an expression's own value must not be
  // an object that has it.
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
    // Measured in the page after the first sizing. Asked for 800 x 600, a window whose bars take
    // 60 pixels leaves a view of 800 x 540; extra_height is 60, and the second request asks for
    // 800 x 660. The view is not measured again after that.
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

 private:
  // GET and DELETE pass null and so send an empty body, not the text "null". WebDriver wraps each
  // answer in "value"; a failure is an object there with the key "error", and its message is
  // thrown with the path in front.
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
  // Declared before driver_ and so destroyed after it: the driver and its browser end while their
  // display still exists.
  std::unique_ptr<XDisplay> display_;
#endif
  std::unique_ptr<Process> driver_;
  int port_ = 0;
  std::string session_, version_;
};

}  // namespace

std::unique_ptr<Engine> StartEngine(EngineKind kind, const std::string& folder, int width,
                                    int height) {
  // Made before the engines start, since their logs are opened in this folder and opening a file
  // creates no folders.
  std::filesystem::create_directories(folder);
  switch (kind) {
    case EngineKind::kChromium:
      return std::make_unique<ChromiumEngine>(folder, width, height);
    case EngineKind::kFirefox:
      return std::make_unique<FirefoxEngine>(folder, width, height);
    case EngineKind::kWebKit:
      return std::make_unique<WebKitEngine>(folder, width, height);
  }
  // Reached only by a value outside the enum. An engine whose program the build lacks throws in
  // its constructor instead.
  throw std::runtime_error("no such engine");
}

}  // namespace browser

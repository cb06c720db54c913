// Headless Chromium driven through the DevTools protocol over a pipe
// (--remote-debugging-pipe: commands on the browser's fd 3, answers and
// events on its fd 4, each message JSON ended by a NUL byte), so a test
// needs no port and no network.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace browser {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// What a command answered with an error, or a browser that went away.
struct DevToolsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class DevTools {
 public:
  // Starts the browser of `command` (HeadlessCommand) with the pipe; what it
  // says on its own goes to `log`. Throws DevToolsError when it cannot.
  DevTools(std::vector<std::string> command, const std::string& log);
  ~DevTools();  // ends the browser
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

  // Sends a command and waits for its answer (its "result"); `session` is
  // a page's session, empty for the browser itself.
  Json Call(const std::string& method, const Json& params = Json::object(),
            const std::string& session = "");
  // The next event `method` (of any session), or null after `deadline`;
  // events already received count too.
  Json WaitForEvent(const std::string& method, Clock::time_point deadline);
  // The next event of any of `methods`.
  Json WaitForEvent(const std::vector<std::string>& methods, Clock::time_point deadline);

  // A new tab on about:blank of `width` x `height` CSS pixels: its session.
  std::string OpenPage(int width, int height);
  // Runs `expression` in the page and gives its value (awaiting a promise).
  Json Evaluate(const std::string& session, const std::string& expression);
  // The page as it shows now, as PNG bytes.
  std::string ScreenshotPng(const std::string& session);

 private:
  // Reads one message, or returns false at `deadline`.
  bool Receive(Json& message, Clock::time_point deadline);

  pid_t pid_ = -1;
  int to_browser_ = -1;
  int from_browser_ = -1;
  std::string buffer_;
  std::deque<Json> events_;
  int next_id_ = 1;
};

}  // namespace browser

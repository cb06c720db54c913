// What the three drivers of engine.h share: a browser's or driver's
// process, its log, taps as WebDriver actions, HTTP to a local driver, and
// the driver of each engine.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "browser/engine.h"

namespace browser {

using EngineClock = std::chrono::steady_clock;
// How long a driver waits for its browser's answer on a loaded machine.
inline constexpr std::chrono::seconds kEngineDeadline{60};

// A program of the engine's, started with its output in `log`; ended (with
// its process group) when this goes.
class Process {
 public:
  Process(std::vector<std::string> argv, const std::string& log,
          const std::vector<std::string>& environment = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

 private:
  pid_t pid_ = -1;
};

// Waits until `log` holds `mark` and gives the rest of that line.
std::string WaitForLine(const std::string& log, const std::string& mark);
// A tap as WebDriver's actions: a pointer of the kind "touch".
nlohmann::json TapActions(double x, double y);
// One HTTP/1.1 request to 127.0.0.1:`port`; the body of the answer.
std::string HttpRequest(int port, const std::string& method, const std::string& path,
                        const std::string& body);
// A free port on 127.0.0.1, for a driver that takes no port 0.
int FreePort();

std::unique_ptr<Engine> StartChromiumEngine(const std::string& folder, int width, int height);
std::unique_ptr<Engine> StartFirefoxEngine(const std::string& folder, int width, int height);
std::unique_ptr<Engine> StartWebKitEngine(const std::string& folder, int width, int height);

}  // namespace browser

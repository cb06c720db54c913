/*
 * Starts Chromium on a pair of pipes and turns its stream of messages into blocking calls. Call
 * writes one command and reads on until the answer with its id comes; events met on the way wait
 * in events_, where WaitForEvent looks before it reads more. Receive alone reads the pipe and
 * keeps unfinished bytes in buffer_. There is no locking, so only one thread at a time may use an
 * object.
 */
#include "browser/devtools.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "browser/base64.h"
#include "browser/chromium.h"

namespace browser {
namespace {

constexpr std::chrono::seconds kCallDeadline{60};

void WriteAll(int fd, const std::string& bytes) {
  // write may take only part of a long command, so the rest is sent in further rounds.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw DevToolsError("the browser's pipe is closed");
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

DevTools::DevTools(std::vector<std::string> command, const std::string& log) {
  int to[2], from[2];
  if (pipe(to) != 0 || pipe(from) != 0) throw DevToolsError("no pipe for the browser");
  command.push_back("--remote-debugging-pipe");
  command.push_back("about:blank");
  pid_ = fork();
  if (pid_ == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The pipe's ends go to 3 and 4 by way of numbers above them, so that
    // no dup2 overwrites an end still to be moved.
    const int read_end = fcntl(to[0], F_DUPFD, 10);
    const int write_end = fcntl(from[1], F_DUPFD, 10);
    dup2(out, 1);
    dup2(out, 2);
    dup2(read_end, 3);
    dup2(write_end, 4);
    // This closes the child's spare copies of the pipe ends. If it kept to[1], the browser would
    // hold its own input open and not see it end when the parent closes its side.
    for (int fd = 5; fd < 256; ++fd) close(fd);
    std::vector<char*> argv;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // _exit, unlike exit, does not run the test program's own exit handlers in the child.
    _exit(127);
  }
  // The parent drops the child's ends: while it held from[1], read could not report that the
  // browser had gone.
  close(to[0]);
  close(from[1]);
  to_browser_ = to[1];
  from_browser_ = from[0];
  if (pid_ < 0) throw DevToolsError("cannot start the browser");
  // Writing to a browser that has gone now fails with an error, which WriteAll turns into a
  // DevToolsError, instead of ending the whole test program.
  signal(SIGPIPE, SIG_IGN);
}

DevTools::~DevTools() {
  try {
    if (to_browser_ >= 0) Call("Browser.close");
  } catch (const std::exception&) {
    // It went before answering.
  }
  if (to_browser_ >= 0) close(to_browser_);
  if (from_browser_ >= 0) close(from_browser_);
  if (pid_ > 0) {
    // The browser ends when its pipe closes; `timeout` is ended only if not.
    for (int i = 0; i < 100; ++i) {
      // 100 checks, 50 ms apart, give the browser about 5 seconds to end by itself.
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      usleep(50 * 1000);
    }
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool DevTools::Receive(Json& message, Clock::time_point deadline) {
  for (;;) {
    // The buffer may hold several messages or a part of one. Only the first complete one is taken;
    // what follows its NUL stays for the next call.
    const std::size_t end = buffer_.find('\0');
    if (end != std::string::npos) {
      message = Json::parse(buffer_.substr(0, end));
      buffer_.erase(0, end + 1);
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The clock is looked at only here, so a message already buffered is returned even after the
    // deadline.
    if (left.count() <= 0) return false;
    pollfd p{from_browser_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char chunk[65536];
    const ssize_t n = read(from_browser_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw DevToolsError("the browser went away");
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

Json DevTools::Call(const std::string& method, const Json& params, const std::string& session) {
  const int id = next_id_++;
  Json command = {{"id", id}, {"method", method}, {"params", params}};
  if (!session.empty()) command["sessionId"] = session;
  WriteAll(to_browser_, command.dump() + '\0');
  const auto deadline = Clock::now() + kCallDeadline;
  Json message;
  while (Receive(message, deadline)) {
    if (!message.contains("id")) {
      events_.push_back(std::move(message));
      continue;
    }
    // A late answer to an earlier command that ran out of time is dropped.
    if (message["id"] != id) continue;
    if (message.contains("error")) {
      throw DevToolsError(method + ": " + message["error"].dump());
    }
    return message.value("result", Json::object());
  }
  throw DevToolsError(method + ": no answer");
}

Json DevTools::WaitForEvent(const std::string& method, Clock::time_point deadline) {
  return WaitForEvent(std::vector<std::string>{method}, deadline);
}

Json DevTools::WaitForEvent(const std::vector<std::string>& methods, Clock::time_point deadline) {
  for (;;) {
    // The oldest match is taken and removed, so an event is handed out once; events of other names
    // stay for later waits.
    for (auto it = events_.begin(); it != events_.end(); ++it) {
      const std::string method = (*it).value("method", "");
      if (std::find(methods.begin(), methods.end(), method) != methods.end()) {
        Json event = std::move(*it);
        events_.erase(it);
        return event;
      }
    }
    Json message;
    if (!Receive(message, deadline)) return nullptr;
    if (!message.contains("id")) events_.push_back(std::move(message));
  }
}

std::string DevTools::OpenPage(int width, int height) {
  const Json target = Call("Target.createTarget", {{"url", "about:blank"}});
  // `flatten` puts the page's messages on this same pipe, told apart by their sessionId.
  const Json attached =
      Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}});
  const std::string session = attached["sessionId"];
  // Page events such as Page.loadEventFired are sent only once their domain is enabled.
  Call("Page.enable", Json::object(), session);
  Call("Runtime.enable", Json::object(), session);
  Call("Emulation.setDeviceMetricsOverride",
       {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}},
       session);
  return session;
}

Json DevTools::Evaluate(const std::string& session, const std::string& expression) {
  const Json result = Call("Runtime.evaluate",
                           {{"expression", expression},
                            {"returnByValue", true},
                            {"awaitPromise", true},
                            {"userGesture", true}},
                           session);
  if (result.contains("exceptionDetails")) {
    throw DevToolsError("in the page: " + result["exceptionDetails"].dump());
  }
  // An expression that gives undefined has no "value" in its result and becomes null here.
  return result["result"].value("value", Json());
}

std::string DevTools::ScreenshotPng(const std::string& session) {
  const Json shot = Call("Page.captureScreenshot", {{"format", "png"}}, session);
  return DecodeBase64(shot["data"]);
}

}  // namespace browser

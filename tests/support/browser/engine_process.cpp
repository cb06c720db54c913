/*
 * Starts and ends the programs that the engine drivers talk to, and gives the drivers ways to
 * reach them. A Process runs in a process group of its own and writes to a log file, and
 * WaitForLine polls such a log for what the program says once it is ready. Where a driver must be
 * told its port, FreePort picks one first and HttpRequest then talks to it there. The functions
 * share no state: the caller carries the log's path and the port from one to the next. The waits
 * for a line and for an answer are bounded by kEngineDeadline.
 */
#include "browser/engine_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace browser {

Process::Process(std::vector<std::string> argv, const std::string& log,
                 const std::vector<std::string>& environment) {
  pid_ = fork();
  if (pid_ == 0) {
    // The child leads a new process group, so that the destructor's kill(-pid_) reaches the
    // browser's own children too.
    setpgid(0, 0);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(out, 2);
    // putenv keeps the pointer it is given, hence the copy by strdup, which lives until execvp
    // replaces the process.
    for (const std::string& setting : environment) putenv(strdup(setting.c_str()));
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  if (pid_ < 0) throw std::runtime_error("cannot start " + argv[0]);
}

Process::~Process() {
  kill(-pid_, SIGTERM);
  for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) != pid_; ++i) usleep(50 * 1000);
  kill(-pid_, SIGKILL);
  // Reaps a child that had to be killed; when the loop has reaped it already, this fails at once
  // and does no harm.
  waitpid(pid_, nullptr, 0);
}

std::string WaitForLine(const std::string& log, const std::string& mark) {
  const auto deadline = EngineClock::now() + kEngineDeadline;
  while (EngineClock::now() < deadline) {
    std::ifstream in(log);
    std::string line;
    // Each round reads the log from its start, so a mark written before the call is found as well.
    while (std::getline(in, line)) {
      const std::size_t at = line.find(mark);
      if (at != std::string::npos) return line.substr(at + mark.size());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw std::runtime_error("the browser never said \"" + mark + "\" (" + log + ")");
}

nlohmann::json TapActions(double x, double y) {
  // The casts cut off the fraction: a tap at 12.7 goes to 12.
  return {{{"type", "pointer"},
           {"id", "finger"},
           {"parameters", {{"pointerType", "touch"}}},
           {"actions",
            {{{"type", "pointerMove"}, {"x", static_cast<int>(x)}, {"y", static_cast<int>(y)}},
             {{"type", "pointerDown"}, {"button", 0}},
             {{"type", "pointerUp"}, {"button", 0}}}}}};
}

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
  const std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                              "Content-Type: application/json\r\nConnection: close\r\n" +
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  const auto deadline = EngineClock::now() + kEngineDeadline;
  char buffer[65536];
  // poll wakes at least once a second, so that a silent driver cannot hold the loop past the
  // deadline.
  while (EngineClock::now() < deadline) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 1000) <= 0) continue;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  const std::size_t start = answer.find("\r\n\r\n");
  if (start == std::string::npos) throw std::runtime_error("no answer from WebKitWebDriver");
  std::string content = answer.substr(start + 4);
  if (answer.find("Transfer-Encoding: chunked") != std::string::npos) {
    std::string whole;
    std::size_t at = 0;
    for (;;) {
      const std::size_t line = content.find("\r\n", at);
      if (line == std::string::npos) break;
      const std::size_t size = std::stoul(content.substr(at, line - at), nullptr, 16);
      if (size == 0) break;
      // Sizes are hexadecimal and leave out the line ends: "1a" announces 26 bytes, and the next
      // size line starts 2 bytes after them.
      whole += content.substr(line + 2, size);
      at = line + 2 + size + 2;
    }
    content = whole;
  }
  return content;
}

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // bind was given port 0, so the system chose one; getsockname tells which.
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace browser

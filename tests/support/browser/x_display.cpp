/*
 * Starts an Xvfb process, learns its display number through a pipe, and runs xdotool against that
 * display. The XDisplay object owns the server: its destructor ends the process and reaps it. Run
 * puts the display's name into the child's environment alone, so the test's own DISPLAY stays as
 * it was.
 */
#include "browser/x_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace browser {
namespace {

// Runs `argv` with DISPLAY set to `display`, its output into `output`; its
// exit status, -1 when it could not run.
int Run(std::vector<std::string> argv, const std::string& display, std::string& output) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // While the parent held this end open, the read below would never see the end of the output.
  close(out[1]);
  // Drained before waitpid: a child blocked on a full pipe would never exit.
  char buffer[256];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0)
    output.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

XDisplay::XDisplay(int width, int height) {
  int ready[2];
  if (pipe(ready) != 0) throw std::runtime_error("no pipe for Xvfb");
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    execlp(HUE_XVFB, HUE_XVFB, "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
           "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this copy closed, an Xvfb that dies early ends the read at once instead of using up the
  // 30 seconds.
  close(ready[1]);
  if (pid_ < 0) {
    close(ready[0]);
    throw std::runtime_error("cannot start Xvfb");
  }
  // Xvfb writes its display number once it takes connections.
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  while (poll(&wait, 1, 30000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty()) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("Xvfb gave no display");
  }
  // A reply of "99" and a newline becomes ":99".
  name_ = ":" + number;
}

XDisplay::~XDisplay() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

bool XDisplay::Xdotool(const std::vector<std::string>& args, std::string* output) const {
  std::vector<std::string> argv = {HUE_XDOTOOL};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string text;
  const bool ran = Run(argv, name_, text) == 0;
  // Filled on failure too, with whatever was written to standard output.
  if (output) *output = text;
  return ran;
}

}  // namespace browser

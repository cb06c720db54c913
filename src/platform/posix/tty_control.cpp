#include "platform/posix/tty_control.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

// A signal during tcsetattr is no refusal: the modes are set again (a few
// times at most, since the session's handlers restart calls anyway).
bool SetModes(const termios& modes) {
  for (int tries = 0; tries < 4; ++tries) {
    if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) return true;
    if (errno != EINTR) return false;
  }
  return false;
}

}  // namespace

bool TtyModes::Save() {
  if (tcgetattr(STDIN_FILENO, &saved_) != 0) return false;
  raw_modes_ = saved_;
  raw_modes_.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw_modes_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_modes_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw_modes_.c_cflag |= CS8;
  raw_modes_.c_cc[VMIN] = 1;
  raw_modes_.c_cc[VTIME] = 0;
  return true;
}

bool TtyModes::ApplyRaw() {
  raw_ = SetModes(raw_modes_);
  return raw_;
}

bool TtyModes::GiveBack() {
  raw_ = false;  // a terminal that refuses its own modes takes no others either
  return SetModes(saved_);
}

std::optional<TerminalSize> AskTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    return TerminalSize{size.ws_row, size.ws_col};
  }
  return std::nullopt;
}

void StopUntilContinued() {
  struct sigaction stop {};
  struct sigaction ours {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  // Without the default action the stop cannot happen: Ctrl-Z then does
  // nothing, and the program goes on as before.
  if (sigaction(SIGTSTP, &stop, &ours) != 0) return;
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
}

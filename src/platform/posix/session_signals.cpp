#include "platform/posix/session_signals.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/backend.h"
#include "platform/posix/write_all.h"

static_assert(SIGHUP == session_end::kHangUp && SIGINT == session_end::kInterrupt &&
              SIGQUIT == session_end::kQuit && SIGTERM == session_end::kTerminate);

namespace session_signals {
namespace {

constexpr int kPipeSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kAllSignals[] = {SIGTERM, SIGHUP,  SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT,
                               SIGSEGV, SIGABRT, SIGBUS, SIGFPE,  SIGILL,   SIGPIPE};

int pipe_fds[2] = {-1, -1};
struct sigaction previous[NSIG];  // by signal number, as found by the first Install
bool installed = false;

// Fixed storage, written only while no crash handler can be running on
// another thread (the program has one thread).
char reset_bytes[256];
std::size_t reset_length = 0;
char leave_bytes[128];
std::size_t leave_length = 0;
termios saved_modes;
bool have_modes = false;
volatile std::sig_atomic_t terminal_state = 0;
// A signal that ends the session, kept apart too in case the pipe is full.
volatile std::sig_atomic_t ending_signal = 0;

void OnSessionSignal(int sig) {
  const int saved_errno = errno;
  if (sig != SIGWINCH && sig != SIGTSTP && sig != SIGCONT && ending_signal == 0) {
    ending_signal = sig;
  }
  const unsigned char byte = static_cast<unsigned char>(sig);
  // A full pipe is readable already, so the key wait wakes all the same.
  [[maybe_unused]] const ssize_t ignored = write(pipe_fds[1], &byte, 1);
  errno = saved_errno;
}

void OnCrash(int sig) {
  const int state = terminal_state;
  if (state == static_cast<int>(TerminalState::kAlternateScreen))
    posix_io::WriteAll(STDOUT_FILENO, leave_bytes, leave_length);
  if (state != static_cast<int>(TerminalState::kGivenBack)) {
    posix_io::WriteAll(STDOUT_FILENO, reset_bytes, reset_length);
    if (have_modes) tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  }
  // SA_RESETHAND has put back the default action; the signal is blocked
  // until this handler returns, then it kills the process (a fault re-runs
  // the faulting instruction and arrives again).
  raise(sig);
}

void Handle(int sig, void (*handler)(int), int flags, bool keep_previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, keep_previous ? &previous[sig] : nullptr);
}

bool WasIgnored(int sig) { return previous[sig].sa_handler == SIG_IGN; }

void HandleAll(bool keep_previous) {
  // SA_RESTART: reads and writes on the terminal and the files are not cut
  // short by EINTR; poll is never restarted, so the key wait still wakes.
  for (int sig : kPipeSignals) {
    // A signal that whoever started us chose to ignore stays ignored, as
    // for any Unix program (a lost terminal still ends the session, by EOF).
    if (keep_previous) sigaction(sig, nullptr, &previous[sig]);
    const bool ignore = sig != SIGWINCH && sig != SIGCONT && WasIgnored(sig);
    Handle(sig, ignore ? SIG_IGN : OnSessionSignal, SA_RESTART, false);
  }
  for (int sig : kCrashSignals) Handle(sig, OnCrash, SA_RESETHAND, keep_previous);
  Handle(SIGPIPE, SIG_IGN, 0, keep_previous);
}

}  // namespace

bool Install() {
  if (installed) {
    HandleAll(false);
    return true;
  }
  if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  HandleAll(true);
  installed = true;
  return true;
}

void Uninstall() {
  if (!installed) return;
  for (int sig : kAllSignals) sigaction(sig, &previous[sig], nullptr);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  pipe_fds[0] = pipe_fds[1] = -1;
  installed = false;
}

int PipeFd() { return pipe_fds[0]; }

int NextSignal() {
  if (pipe_fds[0] < 0) return 0;
  unsigned char byte = 0;
  while (true) {
    const ssize_t got = read(pipe_fds[0], &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  const int ending = ending_signal;
  ending_signal = 0;
  return ending;
}

void SetCrashRestore(std::string_view reset, std::string_view leave_alternate,
                     const termios& terminal_modes) {
  terminal_state = static_cast<int>(TerminalState::kGivenBack);
  reset_length = std::min(reset.size(), sizeof reset_bytes);
  std::memcpy(reset_bytes, reset.data(), reset_length);
  leave_length = std::min(leave_alternate.size(), sizeof leave_bytes);
  std::memcpy(leave_bytes, leave_alternate.data(), leave_length);
  saved_modes = terminal_modes;
  have_modes = true;
}

void SetTerminalState(TerminalState state) { terminal_state = static_cast<int>(state); }

}  // namespace session_signals

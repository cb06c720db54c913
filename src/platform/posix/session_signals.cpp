#include "platform/posix/session_signals.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/backend.h"
#include "os/posix/replace_file.h"
#include "os/posix/write_all.h"

static_assert(SIGHUP == session_end::kHangUp && SIGINT == session_end::kInterrupt &&
              SIGQUIT == session_end::kQuit && SIGTERM == session_end::kTerminate);

namespace session_signals {
namespace {

// Their default action ends the process (with or without a core dump);
// SIGKILL and SIGSTOP cannot be caught, and the real-time signals are added
// at run time.
struct EndingSignal {
  int number;
  const char* name;
};
constexpr EndingSignal kEndingSignals[] = {
    {SIGHUP, "SIGHUP"},       {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"}, {SIGTRAP, "SIGTRAP"},
    {SIGUSR1, "SIGUSR1"},     {SIGUSR2, "SIGUSR2"}, {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"},
    {SIGTERM, "SIGTERM"},     {SIGXCPU, "SIGXCPU"}, {SIGXFSZ, "SIGXFSZ"}, {SIGSYS, "SIGSYS"},
    {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"},
#ifdef SIGSTKFLT
    {SIGSTKFLT, "SIGSTKFLT"},
#endif
#ifdef SIGIO
    {SIGIO, "SIGIO"},
#endif
#ifdef SIGPWR
    {SIGPWR, "SIGPWR"},
#endif
#ifdef SIGEMT
    {SIGEMT, "SIGEMT"},
#endif
#ifdef SIGLOST
    {SIGLOST, "SIGLOST"},
#endif
};
constexpr int kSessionEvents[] = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

template <typename Action>
void ForEachEndingSignal(Action action) {
  for (const EndingSignal& ending : kEndingSignals) action(ending.number);
#ifdef SIGRTMIN
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) action(sig);
#endif
}

template <typename Action>
void ForEachHandledSignal(Action action) {
  ForEachEndingSignal(action);
  for (int sig : kSessionEvents) action(sig);
  for (int sig : kCrashSignals) action(sig);
}

int pipe_fds[2] = {-1, -1};
struct sigaction previous[NSIG];  // by signal number, as found by the first Install
sigset_t previous_mask;
bool installed = false;

// Room for the crash handler when the fault is a stack overflow; the pages
// are touched only by a crash.
alignas(16) char crash_stack[128 * 1024];

// Fixed storage (the program has one thread). Everything a session switches
// on, sixteen palette entries included, takes a few hundred bytes at most; a
// cut sequence would leave the terminal worse. The bytes may change during
// the session (once the terminal has named its palette): the new ones are
// written to the other copy, which a crash uses only once it is complete.
struct CrashRestore {
  char reset_bytes[1024];
  std::size_t reset_length = 0;
  char leave_bytes[128];
  std::size_t leave_length = 0;
};
CrashRestore crash_restores[2];
volatile std::sig_atomic_t crash_restore_in_use = 0;
termios saved_modes;
bool have_modes = false;
volatile std::sig_atomic_t terminal_state = 0;
const char* crash_save_path = nullptr;
const std::uint8_t* (*crash_save_image)() = nullptr;
std::size_t crash_save_size = 0;
// A signal that ends the session, kept apart too in case the pipe is full.
volatile std::sig_atomic_t ending_signal = 0;

bool IsSessionEvent(int sig) { return sig == SIGWINCH || sig == SIGTSTP || sig == SIGCONT; }

void OnSessionSignal(int sig) {
  const int saved_errno = errno;
  if (!IsSessionEvent(sig) && ending_signal == 0) ending_signal = sig;
  const unsigned char byte = static_cast<unsigned char>(sig);
  // A full pipe is readable already, so the key wait wakes all the same.
  [[maybe_unused]] const ssize_t ignored = write(pipe_fds[1], &byte, 1);
  errno = saved_errno;
}

void OnCrash(int sig) {
  // The edits first: the terminal may not take the bytes below.
  if (crash_save_path != nullptr) {
    posix_files::RemoveUnfinishedTemporary();
    if (const std::uint8_t* image = crash_save_image()) {
      posix_files::ReplaceFile(crash_save_path, image, crash_save_size);
    }
  }
  const int state = terminal_state;
  const CrashRestore& restore = crash_restores[crash_restore_in_use];
  if (state == static_cast<int>(TerminalState::kAlternateScreen))
    posix_io::WriteAll(STDOUT_FILENO, restore.leave_bytes, restore.leave_length);
  if (state != static_cast<int>(TerminalState::kGivenBack)) {
    posix_io::WriteAll(STDOUT_FILENO, restore.reset_bytes, restore.reset_length);
    if (have_modes) {
      // A refusal cannot be told or mended here, on the way out.
      [[maybe_unused]] const int refused = tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
    }
  }
  // SA_RESETHAND has put back the default action; the signal is blocked
  // until this handler returns, then it kills the process (a fault re-runs
  // the faulting instruction and arrives again).
  raise(sig);
}

bool Handle(int sig, void (*handler)(int), int flags, const sigset_t& mask) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = mask;
  action.sa_flags = flags;
  return sigaction(sig, &action, nullptr) == 0;
}

// False (errno set) when a handler could not be installed: a session
// without one would lose the edits to that signal.
bool HandleAll() {
  bool all_set = true;
  sigset_t none;
  sigemptyset(&none);
  // SA_RESTART: reads and writes on the terminal and the files are not cut
  // short by EINTR; poll is never restarted, so the key wait still wakes.
  ForEachEndingSignal([&](int sig) {
    // As for any Unix program (a lost terminal still ends the session, by EOF).
    const bool ignored = previous[sig].sa_handler == SIG_IGN;
    all_set = Handle(sig, ignored ? SIG_IGN : OnSessionSignal, SA_RESTART, none) && all_set;
  });
  for (int sig : kSessionEvents)
    all_set = Handle(sig, OnSessionSignal, SA_RESTART, none) && all_set;
  // Nothing else runs while the terminal is given back.
  sigset_t all;
  sigfillset(&all);
  for (int sig : kCrashSignals) {
    all_set = Handle(sig, OnCrash, SA_RESETHAND | SA_ONSTACK, all) && all_set;
  }
  return all_set;
}

sigset_t HandledSignals() {
  sigset_t set;
  sigemptyset(&set);
  ForEachHandledSignal([&](int sig) { sigaddset(&set, sig); });
  return set;
}

}  // namespace

bool Install() {
  if (!installed) {
    if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    bool found = true;
    ForEachHandledSignal(
        [&](int sig) { found = sigaction(sig, nullptr, &previous[sig]) == 0 && found; });
    // Without its own stack the crash handler cannot run after a stack
    // overflow, and the crash save would be lost without a word.
    stack_t stack{};
    stack.ss_sp = crash_stack;
    stack.ss_size = sizeof crash_stack;
    if (!found || sigaltstack(&stack, nullptr) != 0) {
      const int cause = errno;
      close(pipe_fds[0]);
      close(pipe_fds[1]);
      pipe_fds[0] = pipe_fds[1] = -1;
      errno = cause;
      return false;
    }
  }
  if (!HandleAll()) return false;
  const sigset_t handled = HandledSignals();
  sigprocmask(SIG_UNBLOCK, &handled, installed ? nullptr : &previous_mask);
  installed = true;
  return true;
}

void EndSession() {
  if (installed) sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
}

int PipeFd() { return pipe_fds[0]; }

std::string SignalName(int sig) {
  for (const EndingSignal& ending : kEndingSignals) {
    if (ending.number == sig) return ending.name;
  }
#ifdef SIGRTMIN
  if (sig == SIGRTMAX) return "SIGRTMAX";
  if (sig == SIGRTMIN) return "SIGRTMIN";
  if (sig > SIGRTMIN && sig < SIGRTMAX) return "SIGRTMIN+" + std::to_string(sig - SIGRTMIN);
#endif
  return {};
}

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
  CrashRestore& next = crash_restores[1 - crash_restore_in_use];
  next.reset_length = std::min(reset.size(), sizeof next.reset_bytes);
  std::memcpy(next.reset_bytes, reset.data(), next.reset_length);
  next.leave_length = std::min(leave_alternate.size(), sizeof next.leave_bytes);
  std::memcpy(next.leave_bytes, leave_alternate.data(), next.leave_length);
  crash_restore_in_use = 1 - crash_restore_in_use;
  saved_modes = terminal_modes;
  have_modes = true;
}

void SetTerminalState(TerminalState state) { terminal_state = static_cast<int>(state); }

void SaveOnCrash(const char* path, const std::uint8_t* (*image)(), std::size_t size) {
  crash_save_image = image;
  crash_save_size = size;
  crash_save_path = path;
}

}  // namespace session_signals

// Signals during a terminal session. Every signal whose default action ends
// the process and that can be caught (SIGTERM, SIGHUP, SIGINT, SIGQUIT,
// SIGUSR1, SIGALRM, the real-time signals, ...) ends the session: like
// SIGWINCH, SIGTSTP and SIGCONT it only writes its number to a self-pipe,
// and the key wait does the work outside the handler. A signal that whoever
// started us set to be ignored stays ignored. Crash signals (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE, SIGILL) run on a stack of their own, so that a
// stack overflow is caught too: the handler writes the crash save and gives
// the terminal back, with async-signal-safe calls only, then the signal
// takes its default action, core dump included.
#pragma once

#include <termios.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace session_signals {

// Creates the self-pipe, installs every handler and unblocks the signals it
// handles (a launcher may have left them blocked). Called again, it installs
// them once more and keeps the dispositions and the mask found the first
// time. False (with errno set) when the pipe, a handler or the crash
// handler's own stack cannot be set up.
bool Install();
// Puts back the signal mask found by Install. The handlers stay until the
// process ends, so that a signal after the session (while the closing text is
// written, or on the way out) cannot kill the process: it only writes its
// byte to the pipe.
void EndSession();

// The read end of the self-pipe, for poll; -1 before Install.
int PipeFd();
// The next signal that came, or 0 when there is none.
// Never blocks.
int NextSignal();
// The name of a signal that ends the session ("SIGUSR1", "SIGRTMIN+2");
// empty for any other.
std::string SignalName(int sig);

// What a crash handler must undo. `reset` is written to standard output
// (attributes off, cursor shown; `leave_alternate` leaves the alternate
// screen), and `terminal_modes` are put back on standard input. May be
// called again while the session runs; a crash meanwhile uses the last
// complete set.
void SetCrashRestore(std::string_view reset, std::string_view leave_alternate,
                     const termios& terminal_modes);
enum class TerminalState { kGivenBack, kProgramMode, kAlternateScreen };
// Tells the crash handler how far the terminal is from the user's state.
void SetTerminalState(TerminalState state);

// From now on a crash first gives `path` the `size` bytes at `image()`, as
// a save does; nothing while `image()` is nullptr. `image` runs in the
// handler: it may only read memory, and the bytes must stay valid.
void SaveOnCrash(const char* path, const std::uint8_t* (*image)(), std::size_t size);

}  // namespace session_signals

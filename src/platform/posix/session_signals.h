// Signals during a terminal session. Those that end or change the session
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT) only write
// their number to a self-pipe: the key wait polls it and does the work
// outside the handler. Crash signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
// SIGILL) give the terminal back with async-signal-safe calls and then take
// their default action. SIGPIPE is ignored, so writing to a terminal that
// has gone away cannot kill the program before its autosave.
#pragma once

#include <termios.h>
#include <string_view>

namespace session_signals {

// Creates the self-pipe and installs every handler. Called again, it
// installs them once more and keeps the dispositions found the first time.
// False (with errno set) when the pipe cannot be made.
bool Install();
// Puts back the dispositions found by Install and closes the pipe.
void Uninstall();

// The read end of the self-pipe, for poll; -1 before Install.
int PipeFd();
// The next signal that came, or 0 when there is none.
// Never blocks.
int NextSignal();

// What a crash handler must undo. `reset` is written to standard output
// (attributes off, cursor shown; `leave_alternate` leaves the alternate
// screen), and `terminal_modes` are put back on standard input.
void SetCrashRestore(std::string_view reset, std::string_view leave_alternate,
                     const termios& terminal_modes);
enum class TerminalState { kGivenBack, kProgramMode, kAlternateScreen };
// Tells the crash handler how far the terminal is from the user's state.
void SetTerminalState(TerminalState state);

}  // namespace session_signals

// What presents the in-memory screen and supplies keys: the terminal back end
// for users, the headless one for tests. Every hook but ReadKeyCode is a
// no-op by default.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "console/text_screen.h"

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // The screen switched between 25 and 50 rows.
  virtual void ModeChanged(const TextScreen&) {}
  // Blocks for the next PC key code; an extended key is returned as 0 by one
  // call and its scan code by the next. `screen` is what to show meanwhile.
  // Throws ConsoleClosed when the session must end without a key.
  virtual int ReadKeyCode(const TextScreen& screen) = 0;
  // The program waits for `milliseconds` showing `screen`.
  virtual void Delay(unsigned /*milliseconds*/, const TextScreen& /*screen*/) {}
  virtual void Tone(unsigned /*frequency*/) {}
  virtual void NoTone() {}
  // False on a terminal without colours.
  virtual bool ShowsColours() const { return true; }
  // True where the side area's exact colours (ExactColours) are shown.
  virtual bool ShowsExactColours() const { return false; }
  // A bell byte was written to the screen.
  virtual void Bell() {}
  // The display may no longer show the screen: show all of it again when
  // next presenting.
  virtual void Repaint() {}
  // The program is ending: show `screen` for the last time and give the
  // terminal back.
  virtual void Finish(const TextScreen& /*screen*/) {}
};

// What ends a session without Esc, numbered as the POSIX signals are on
// every platform, so that the exit status (128 + the number) means the same
// everywhere; the Windows console's control events are mapped onto them.
namespace session_end {
inline constexpr int kHangUp = 1;     // the terminal or console window went away
inline constexpr int kInterrupt = 2;  // SIGINT; Ctrl-Break on Windows
inline constexpr int kQuit = 3;
inline constexpr int kTerminate = 15;  // SIGTERM; log-off or shut-down on Windows
}  // namespace session_end

// The session must end while the program waits for a key: a signal came
// (`signal` is its number, see session_end) or the terminal went away.
// `name` is the platform's own name of the signal ("SIGUSR1"), if it has one.
struct ConsoleClosed : std::runtime_error {
  explicit ConsoleClosed(int sig, const char* why, std::string signal_name = {})
      : std::runtime_error(why), signal(sig), name(std::move(signal_name)) {}
  int signal;
  std::string name;
};

// The console that the services work on. Installing a back end resets the
// screen and the console state to what a program finds at start.
void InstallConsoleBackend(ConsoleBackend* backend);
const TextScreen& ConsoleScreen();
// Shows the screen for the last time and gives the terminal back.
void FinishConsole();

// Standard input's terminal modes (as found, and raw while the program
// reads keys), the terminal's size, and the stop of job control.
#pragma once

#include <termios.h>

#include <optional>

class TtyModes {
 public:
  // Reads the modes as found; false (errno set) when they cannot be read.
  bool Save();
  // Raw input: every byte as typed, no echo, no signals from keys, 8 bits.
  // False (errno set) when the terminal refuses them: it is gone.
  bool ApplyRaw();
  // The modes as found. False (errno set) when the terminal refuses them.
  bool GiveBack();
  // The raw modes are on standard input.
  bool raw() const { return raw_; }
  const termios& saved() const { return saved_; }

 private:
  termios saved_{};
  termios raw_modes_{};
  bool raw_ = false;
};

struct TerminalSize {
  int lines = 0;
  int columns = 0;
};

// The size from the terminal itself, also when LINES or COLUMNS are
// exported with stale values; nothing when it does not say.
std::optional<TerminalSize> AskTerminalSize();

// Stops the process as Ctrl-Z would have (the session's handler is set aside
// meanwhile) and returns once it is continued.
void StopUntilContinued();

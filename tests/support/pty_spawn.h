// A child process on a new pseudo-terminal, as a terminal emulator starts a
// program: a session of its own whose controlling terminal and standard
// streams are the terminal's slave side. The tests that need a terminal all
// start their children this way.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>

struct PtySpawn {
  int rows = 0;  // 0 x 0: the size is left unset, as a bare forkpty leaves it
  int columns = 0;
  bool standard_error = true;  // false: the child keeps the test's stderr
};

struct PtyProcess {
  pid_t pid = -1;   // -1 when the terminal or the process could not be made
  int master = -1;  // the emulator's side; the caller closes it
  termios modes{};  // the terminal's modes before the child ran
};

// Runs `child` in the new process; it must end the process (exec or _exit),
// and the process ends with 127 when it returns.
PtyProcess SpawnOnPty(const PtySpawn& how, const std::function<void()>& child);

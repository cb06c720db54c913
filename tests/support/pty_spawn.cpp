/*
 * Opens a pseudo-terminal, sets its size and notes its modes before forking, so the child finds
 * the terminal ready and the parent gets back the master side.
 */
#include "pty_spawn.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

PtyProcess SpawnOnPty(const PtySpawn& how, const std::function<void()>& child) {
  PtyProcess process;
  process.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (process.master < 0) return process;
  if (grantpt(process.master) != 0 || unlockpt(process.master) != 0) return process;
  if (how.rows > 0 && how.columns > 0) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(how.rows);
    size.ws_col = static_cast<unsigned short>(how.columns);
    ioctl(process.master, TIOCSWINSZ, &size);
  }
  tcgetattr(process.master, &process.modes);
  const std::string slave_name = ptsname(process.master);
  process.pid = fork();
  // Covers the parent and a failed fork, which leaves pid at -1.
  if (process.pid != 0) return process;

  close(process.master);
  // Only a session leader can acquire a controlling terminal, so this precedes TIOCSCTTY.
  setsid();
  const int slave = open(slave_name.c_str(), O_RDWR);
  if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(127);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  if (how.standard_error) dup2(slave, STDERR_FILENO);
  // A descriptor of 0 to 2 is itself a standard stream and must stay open.
  if (slave > STDERR_FILENO) close(slave);
  child();
  _exit(127);
}

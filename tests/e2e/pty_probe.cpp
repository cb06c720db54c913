// A stand-in terminal program for the harness's own tests. Row 1 shows the
// terminal size (again after each SIGWINCH), row 2 the bytes of the last
// read in hex. "b" rings the bell, "q" ends with exit status 3. Arguments:
// "alt" uses the alternate screen, "ckm" switches on application cursor keys,
// "cpr" writes "▲▲" at (1, 5), then "─▲a" and a line-drawing "─" from (3, 4),
// and asks for the cursor position.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int winch_pipe[2];

void OnWinch(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t ignored = write(winch_pipe[1], &byte, 1);
}

void Put(const std::string& text) {
  [[maybe_unused]] ssize_t ignored = write(1, text.data(), text.size());
}

void ShowSize() {
  winsize size{};
  ioctl(0, TIOCGWINSZ, &size);
  Put("\x1b[1;1H\x1b[2Ksize " + std::to_string(size.ws_col) + "x" + std::to_string(size.ws_row));
}

}  // namespace

int main(int argc, char** argv) {
  bool alt = false, ckm = false, cpr = false;
  for (int i = 1; i < argc; ++i) {
    alt |= std::strcmp(argv[i], "alt") == 0;
    ckm |= std::strcmp(argv[i], "ckm") == 0;
    cpr |= std::strcmp(argv[i], "cpr") == 0;
  }
  termios saved{};
  if (tcgetattr(0, &saved) != 0) return 1;
  termios raw = saved;
  cfmakeraw(&raw);
  if (tcsetattr(0, TCSANOW, &raw) != 0) return 1;
  if (pipe(winch_pipe) != 0) return 1;
  signal(SIGWINCH, OnWinch);

  if (alt) Put("\x1b[?1049h");
  if (ckm) Put("\x1b[?1h");
  ShowSize();
  if (cpr) Put("\x1b[5;1H\u25B2\u25B2\x1b[4;3H\u2500\u25B2a\x1b(0q\x1b(B\x1b[6n");
  for (;;) {
    pollfd fds[2] = {{0, POLLIN, 0}, {winch_pipe[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents & POLLIN) {
      char byte;
      [[maybe_unused]] ssize_t ignored = read(winch_pipe[0], &byte, 1);
      ShowSize();
    }
    if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
    unsigned char bytes[256];
    const ssize_t n = read(0, bytes, sizeof bytes);
    if (n <= 0) return 4;
    std::string hex;
    for (ssize_t i = 0; i < n; ++i) {
      char two[3];
      std::snprintf(two, sizeof two, "%02x", bytes[i]);
      hex += two;
    }
    Put("\x1b[2;1H\x1b[2K" + hex);
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == 'b') Put("\a");
      if (bytes[i] == 'q') {
        if (ckm) Put("\x1b[?1l");
        if (alt) Put("\x1b[?1049l");
        return tcsetattr(0, TCSANOW, &saved) == 0 ? 3 : 1;
      }
    }
  }
}

// The terminal back end on a pseudo-terminal: each case runs the back end in
// a child process whose controlling terminal is the pty, and reads what it
// writes from the master side. How the screen looks is left to the
// end-to-end tests; these check the contract with the terminal: refusing
// what it cannot drive, raw keys, drawing only on a wait, bells, signals,
// a lost terminal, a crash, a resize, a stop, and the closing text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/pc_keys.h"
#include "console/text_screen.h"
#include "platform/posix/terminal_backend.h"
#include "pty_spawn.h"

namespace {

constexpr std::string_view kEnterAlternate = "\x1b[?1049h";  // xterm-256color
constexpr std::string_view kLeaveAlternate = "\x1b[?1049l";
constexpr int kGuardMs = 10000;  // only against a hang; no case comes near it

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Marks a point in the output stream: everything written before it has
// reached the master once the marker has.
void Mark(const char* marker) {
  [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, marker, std::strlen(marker));
}

class PtyChild {
 public:
  // Runs `body` in a child on a new pty of `rows` x `columns` with TERM set
  // to `term` (unset when null); its return value is the exit status.
  PtyChild(const char* term, std::function<int()> body, int rows = 50, int columns = 80) {
    const PtyProcess process = SpawnOnPty({rows, columns, false}, [&] {
      term ? setenv("TERM", term, 1) : unsetenv("TERM");
      std::setlocale(LC_ALL, "C.UTF-8");
      std::fflush(stdout);
      int code = 99;  // an exception must not run on into the parent's test
      try {
        code = body();
      } catch (...) {
      }
      _exit(code);
    });
    master_ = process.master;
    pid_ = process.pid;
    modes_before_ = process.modes;
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;
  ~PtyChild() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  void Resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  void Type(std::string_view bytes) {
    [[maybe_unused]] const ssize_t ignored = write(master_, bytes.data(), bytes.size());
  }
  void HangUp() {
    close(master_);
    master_ = -1;
  }

  // Reads until `marker` has arrived; returns the output before it and
  // keeps the rest for the next call. Nothing when the marker never came.
  std::optional<std::string> ReadUntil(std::string_view marker) {
    const std::int64_t deadline = NowMs() + kGuardMs;
    while (output_.find(marker) == std::string::npos && master_ >= 0) {
      pollfd wait = {master_, POLLIN, 0};
      const int left = static_cast<int>(std::max<std::int64_t>(0, deadline - NowMs()));
      if (poll(&wait, 1, left) <= 0) break;
      char bytes[4096];
      const ssize_t got = read(master_, bytes, sizeof bytes);
      if (got <= 0) break;
      output_.append(bytes, static_cast<std::size_t>(got));
    }
    const std::size_t at = output_.find(marker);
    if (at == std::string::npos) return std::nullopt;
    std::string before = output_.substr(0, at);
    output_.erase(0, at + marker.size());
    return before;
  }
  // Everything until the terminal closes (or the guard ends the wait).
  std::string ReadToEnd() {
    ReadUntil("\x01never written\x01");
    return std::exchange(output_, {});
  }

  // The child's wait status; kills it if it has not ended by the guard.
  int Wait() {
    const std::int64_t deadline = NowMs() + kGuardMs;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (NowMs() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      if (master_ >= 0) ReadToEnd();  // keep the pty drained
      usleep(2000);
    }
    reaped_ = true;
    return status;
  }
  // The pty's modes now, for comparing with those before the child ran.
  bool ModesAsBefore() {
    termios now{};
    tcgetattr(master_, &now);
    return now.c_iflag == modes_before_.c_iflag && now.c_oflag == modes_before_.c_oflag &&
           now.c_lflag == modes_before_.c_lflag && now.c_cflag == modes_before_.c_cflag &&
           std::memcmp(now.c_cc, modes_before_.c_cc, sizeof now.c_cc) == 0;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  termios modes_before_{};
  std::string output_;
};

int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

TextScreen ProgramScreen() {
  TextScreen screen;
  screen.SetMode(50);
  return screen;
}

// A session as the program has it: the back end open on the terminal and
// the program's 50-row screen given to it.
using SessionBody = std::function<int(TerminalBackend&, TextScreen&)>;

struct PtySetup {
  int rows = 50, columns = 80;
  // Run before the back end opens, as a launcher or a shell would have left
  // the process; a status other than 0 ends the child with it.
  std::function<int()> before_open = nullptr;
};

// Runs `body` in a session in a child on a new pty with TERM set to `term`;
// its return value is the exit status, 10 when the back end does not open.
PtyChild RunOnPty(const char* term, SessionBody body, PtySetup setup = {}) {
  return PtyChild(
      term,
      [body = std::move(body), before_open = std::move(setup.before_open)] {
        if (before_open) {
          if (const int status = before_open(); status != 0) return status;
        }
        TerminalBackend terminal;
        if (!terminal.Open().ok) return 10;
        TextScreen screen = ProgramScreen();
        terminal.ModeChanged(screen);
        return body(terminal, screen);
      },
      setup.rows, setup.columns);
}

void Print(TextScreen& screen, std::string_view bytes) {
  for (char byte : bytes) screen.Write(static_cast<std::uint8_t>(byte), true);
}

TEST(TerminalBackend, RefusesWhatItCannotDriveWithoutWritingAnything) {
  struct Case {
    const char* what;
    const char* term;
    int redirect_fd;  // -1: none; else redirected from /dev/null
    const char* problem;
  };
  const Case cases[] = {
      {"stdin from a file", "xterm-256color", STDIN_FILENO, "standard input is not a terminal"},
      {"stdout to a file", "xterm-256color", STDOUT_FILENO, "standard output is not a terminal"},
      {"TERM unset", nullptr, -1, "TERM is not set"},
      {"unknown TERM", "no-such-terminal-at-all", -1, "unknown terminal type"},
      {"TERM without cursor addressing", "dumb", -1, "cannot place the cursor"},
  };
  for (const Case& c : cases) {
    PtyChild child(c.term, [&] {
      if (c.redirect_fd >= 0) dup2(open("/dev/null", O_RDWR), c.redirect_fd);
      TerminalBackend terminal;
      const TerminalStatus status = terminal.Open();
      if (status.ok || status.problem.find(c.problem) == std::string::npos) {
        std::fprintf(stderr, "%s: got \"%s\"\n", c.what, status.problem.c_str());
        return 1;
      }
      return 0;
    });
    ASSERT_TRUE(child.Started());
    const int status = child.Wait();
    EXPECT_EQ(ExitCode(status), 0) << c.what;
    EXPECT_EQ(child.ReadToEnd(), "") << c.what << ": wrote to the terminal";
    EXPECT_TRUE(child.ModesAsBefore()) << c.what;
  }
}

TEST(TerminalBackend, ControlKeysAreOrdinaryKeys) {
  // Ctrl-C, Ctrl-Z, Ctrl-\ would be signals, Ctrl-S and Ctrl-Q flow
  // control, and Enter a line feed, in the terminal's usual modes.
  const std::vector<int> expected = {3, 26, 28, 19, 17, kKeyEnter, 'a'};
  PtyChild child = RunOnPty("xterm-256color", [&](TerminalBackend& terminal, TextScreen& screen) {
    for (int key : expected) {
      const int got = terminal.ReadKeyCode(screen);
      if (got != key) {
        std::fprintf(stderr, "expected key %d, got %d\n", key, got);
        return 1;
      }
    }
    screen.SetMode(25);
    terminal.ModeChanged(screen);
    terminal.Finish(screen);
    return 0;
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.ReadUntil(kEnterAlternate));
  child.Type("\x03\x1a\x1c\x13\x11\ra");
  EXPECT_EQ(ExitCode(child.Wait()), 0);
  EXPECT_TRUE(child.ModesAsBefore());
}

TEST(TerminalBackend, DrawsOnlyWhenWaitingAndOnlyWhatChanged) {
  PtyChild child = RunOnPty("xterm-256color", [](TerminalBackend& terminal, TextScreen& screen) {
    screen.MoveCursor(1, 1);
    Print(screen, "Huecrafterium frame");
    Mark("@DRAWN@");
    terminal.Delay(0, screen);
    Mark("@SHOWN@");
    screen.MoveCursor(30, 20);
    Print(screen, "X");
    terminal.Delay(0, screen);
    Mark("@CHANGED@");
    terminal.Finish(screen);
    return 0;
  });
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.ReadUntil("@DRAWN@"), "") << "wrote before the program waited";
  const auto first = child.ReadUntil("@SHOWN@");
  ASSERT_TRUE(first);
  EXPECT_NE(first->find(kEnterAlternate), std::string::npos);
  EXPECT_NE(first->find("Huecrafterium frame"), std::string::npos);
  const auto second = child.ReadUntil("@CHANGED@");
  ASSERT_TRUE(second);
  EXPECT_NE(second->find('X'), std::string::npos);
  EXPECT_EQ(second->find("Huecrafterium"), std::string::npos) << "redrew what had not changed";
  EXPECT_LT(second->size(), 100u) << "one changed cell";
  EXPECT_EQ(ExitCode(child.Wait()), 0);
}

// The terminal's file status flags are shared with every program on the
// terminal: whatever they were, blocking or not, they are left so.
TEST(TerminalBackend, LeavesTheTerminalFileFlagsAsFound) {
  for (const bool non_blocking : {true, false}) {
    SCOPED_TRACE(non_blocking ? "non-blocking" : "blocking");
    int found = -1;
    PtyChild child =
        RunOnPty("xterm-256color",
                 [&found](TerminalBackend& terminal, TextScreen& screen) {
                   Print(screen, "frame");
                   terminal.Delay(0, screen);
                   const bool kept_while_running = fcntl(STDOUT_FILENO, F_GETFL) == found;
                   terminal.Finish(screen);
                   terminal.Close();
                   return kept_while_running && fcntl(STDOUT_FILENO, F_GETFL) == found ? 0 : 1;
                 },
                 {.before_open = [&found, non_blocking] {
                   found = fcntl(STDOUT_FILENO, F_GETFL) | (non_blocking ? O_NONBLOCK : 0);
                   return fcntl(STDOUT_FILENO, F_SETFL, found) == 0 ? 0 : 11;
                 }});
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(ExitCode(child.Wait()), 0);
  }
}

TEST(TerminalBackend, ToneRingsTheBellOnceAndBellByteAtTheNextPresent) {
  PtyChild child = RunOnPty("xterm-256color", [](TerminalBackend& terminal, TextScreen& screen) {
    terminal.Delay(0, screen);
    Mark("@QUIET@");
    terminal.Tone(300);
    terminal.Delay(20, screen);
    terminal.Delay(20, screen);  // the same tone: no second bell
    terminal.NoTone();
    terminal.Delay(5, screen);  // no tone: silence
    Mark("@BEEP@");
    terminal.Bell();
    Mark("@BELL@");
    terminal.Delay(0, screen);
    Mark("@RUNG@");
    terminal.Finish(screen);
    return 0;
  });
  ASSERT_TRUE(child.Started());
  auto bells = [&](const char* marker) {
    const std::string out = child.ReadUntil(marker).value_or("(no marker)");
    return std::count(out.begin(), out.end(), '\a');
  };
  EXPECT_EQ(bells("@QUIET@"), 0);
  EXPECT_EQ(bells("@BEEP@"), 1);
  EXPECT_EQ(bells("@BELL@"), 0) << "the bell waits for the next present";
  EXPECT_EQ(bells("@RUNG@"), 1);
  EXPECT_EQ(ExitCode(child.Wait()), 0);
}

// The child reports the signal that ended its key wait, and whether the
// session stays ended.
int WaitForKeyUntilClosed(int expected_signal, TerminalBackend& terminal, TextScreen& screen) {
  try {
    const int key = terminal.ReadKeyCode(screen);
    std::fprintf(stderr, "got key %d instead of the end\n", key);
    return 1;
  } catch (const ConsoleClosed& closed) {
    if (closed.signal != expected_signal) {
      std::fprintf(stderr, "closed by %d (%s)\n", closed.signal, closed.what());
      return 2;
    }
  }
  try {
    terminal.ReadKeyCode(screen);
    return 3;
  } catch (const ConsoleClosed&) {
  }
  // The program's shutdown still runs: back to 25 rows, the closing text.
  screen.SetMode(25);
  terminal.ModeChanged(screen);
  terminal.Finish(screen);
  terminal.Close();
  return 0;
}

TEST(TerminalBackend, SignalsFromOutsideEndTheKeyWaitAndGiveTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    PtyChild child =
        RunOnPty("xterm-256color", [sig](TerminalBackend& terminal, TextScreen& screen) {
          return WaitForKeyUntilClosed(sig, terminal, screen);
        });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.ReadUntil(kEnterAlternate));
    kill(child.Pid(), sig);
    const std::string rest = child.ReadToEnd();
    EXPECT_EQ(ExitCode(child.Wait()), 0) << "signal " << sig;
    EXPECT_NE(rest.find(kLeaveAlternate), std::string::npos) << "signal " << sig;
    EXPECT_TRUE(child.ModesAsBefore()) << "signal " << sig;
  }
}

bool Blocked(int sig) {
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, sig) == 1;
}

// Blocked by whoever started the program: unblocked for the session, blocked
// again after it. A signal that comes after the session changes nothing.
TEST(TerminalBackend, SessionUnblocksItsSignalsAndLateSignalsCannotKill) {
  PtyChild child = RunOnPty("xterm-256color",
                            [](TerminalBackend& terminal, TextScreen&) {
                              if (Blocked(SIGTERM) || Blocked(SIGUSR1)) return 11;
                              if (Blocked(SIGUSR2) || Blocked(SIGSEGV)) return 12;
                              terminal.Close();
                              if (!Blocked(SIGTERM) || !Blocked(SIGUSR1) || Blocked(SIGUSR2))
                                return 13;
                              for (int sig : {SIGUSR2, SIGQUIT, SIGHUP, SIGINT}) raise(sig);
                              return 0;
                            },
                            {.before_open = [] {
                              sigset_t launcher;
                              sigemptyset(&launcher);
                              sigaddset(&launcher, SIGTERM);
                              sigaddset(&launcher, SIGUSR1);
                              return sigprocmask(SIG_BLOCK, &launcher, nullptr) == 0 ? 0 : 14;
                            }});
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(ExitCode(child.Wait()), 0);
}

TEST(TerminalBackend, LostTerminalEndsTheKeyWaitAsAHangUp) {
  // With SIGHUP ignored the end comes from reading the dead terminal.
  for (bool hangup_ignored : {false, true}) {
    PtyChild child = RunOnPty("xterm-256color",
                              [](TerminalBackend& terminal, TextScreen& screen) {
                                return WaitForKeyUntilClosed(SIGHUP, terminal, screen);
                              },
                              {.before_open = [hangup_ignored] {
                                if (hangup_ignored) signal(SIGHUP, SIG_IGN);
                                return 0;
                              }});
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.ReadUntil(kEnterAlternate));
    child.HangUp();
    EXPECT_EQ(ExitCode(child.Wait()), 0) << (hangup_ignored ? "SIGHUP ignored" : "SIGHUP");
  }
}

TEST(TerminalBackend, CrashGivesTheTerminalBackBeforeDying) {
  PtyChild child =
      RunOnPty("xterm-256color", [](TerminalBackend& terminal, TextScreen& screen) -> int {
        terminal.Delay(0, screen);
        Mark("@SHOWN@");
        std::abort();
      });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.ReadUntil("@SHOWN@"));
  const std::string rest = child.ReadToEnd();
  const int status = child.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "status " << status;
  EXPECT_NE(rest.find(kLeaveAlternate), std::string::npos);
  EXPECT_NE(rest.find("\x1b[?25h"), std::string::npos) << "cursor shown again";
  EXPECT_TRUE(child.ModesAsBefore());
}

TEST(TerminalBackend, SmallTerminalSaysSoAndResizeRepaintsAtOnce) {
  PtyChild child = RunOnPty("xterm-256color",
                            [](TerminalBackend& terminal, TextScreen& screen) {
                              screen.MoveCursor(1, 50);
                              Print(screen, "bottom row");
                              return terminal.ReadKeyCode(screen) == 'q' ? 0 : 1;
                            },
                            {.rows = 24, .columns = 80});
  ASSERT_TRUE(child.Started());
  const auto small = child.ReadUntil("this terminal is 80 x 24.");
  ASSERT_TRUE(small) << "no size notice";
  EXPECT_EQ(small->find("bottom row"), std::string::npos) << "row 50 cannot fit in 24 lines";
  child.Resize(50, 80);
  EXPECT_TRUE(child.ReadUntil("bottom row")) << "no repaint after the resize";
  child.Type("q");
  EXPECT_EQ(ExitCode(child.Wait()), 0);
}

TEST(TerminalBackend, StopGivesTheTerminalBackAndContinueRepaintsEverything) {
  PtyChild child = RunOnPty("xterm-256color", [](TerminalBackend& terminal, TextScreen& screen) {
    screen.MoveCursor(1, 50);
    Print(screen, "bottom row");
    return terminal.ReadKeyCode(screen) == 'q' ? 0 : 1;
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.ReadUntil("bottom row"));
  // SIGTSTP from outside (the Ctrl-Z key itself is an ordinary key): the
  // normal screen and a visible cursor before stopping. The child leads its
  // own session, so its group is orphaned and the kernel discards the stop
  // itself; the screen must come back all the same. A stop that really
  // happens, under a shell's job control, is the end-to-end tests' part.
  kill(child.Pid(), SIGTSTP);
  const auto stopped = child.ReadUntil(kLeaveAlternate);
  ASSERT_TRUE(stopped) << "the alternate screen was not left";
  EXPECT_NE(stopped->find("\x1b[?25h"), std::string::npos) << "cursor not shown";
  ASSERT_TRUE(child.ReadUntil(kEnterAlternate));
  EXPECT_TRUE(child.ReadUntil("bottom row")) << "no repaint after the discarded stop";
  // Stopped and continued from outside: the screen may have been drawn
  // over, so all of it comes again.
  kill(child.Pid(), SIGSTOP);
  kill(child.Pid(), SIGCONT);
  EXPECT_TRUE(child.ReadUntil("bottom row")) << "no repaint after SIGCONT";
  child.Type("q");
  EXPECT_EQ(ExitCode(child.Wait()), 0);
  EXPECT_TRUE(child.ModesAsBefore());
}

TEST(TerminalBackend, ClosingTextGoesToTheNormalScreenUpToTheCursor) {
  PtyChild child = RunOnPty("xterm-256color", [](TerminalBackend& terminal, TextScreen& screen) {
    terminal.Delay(0, screen);
    screen.SetMode(25);
    terminal.ModeChanged(screen);
    Print(screen, "\r\nLast line one.\r\n\x1e up\r\n\r\nByBy!\r\n\r\n");
    terminal.Finish(screen);
    return 0;
  });
  ASSERT_TRUE(child.Started());
  std::string shown = child.ReadToEnd();
  EXPECT_EQ(ExitCode(child.Wait()), 0);
  const std::size_t left = shown.rfind(kLeaveAlternate);
  ASSERT_NE(left, std::string::npos);
  shown.erase(0, shown.find("\r\n", left));
  // The terminal's own output processing may add a CR before each LF.
  std::erase(shown, '\r');
  EXPECT_EQ(shown, "\nLast line one.\n\u25b2 up\n\nByBy!\n\n");
}

// After the first frame the back end asks whether the terminal repeats, and
// where the cursor stands after the glyphs of ambiguous width (three runs of the 112 in UTF-8, then
// the line-drawing set). Narrow answers change nothing; wide ones bring a full repaint with the
// line-drawing set, or with ASCII where that is wide too. The answers are no keys.
TEST(TerminalBackend, WideAnswersToTheWidthQuestionRepaintInOneCellGlyphs) {
  struct Case {
    const char* what;
    const char* answers;
    const char* box;  // the top row as repainted; null: no repaint
  };
  const Case cases[] = {
      // First the answer to whether the terminal repeats.
      {"narrow", "\x1b[2;5R\x1b[2;40R\x1b[2;40R\x1b[2;35R\x1b[2;12R", nullptr},
      {"line drawing narrow", "\x1b[2;5R\x1b[2;79R\x1b[2;79R\x1b[2;69R\x1b[2;12R",
       "\x1b(0lqk\x1b(B^"},
      {"all wide", "\x1b[2;5R\x1b[2;79R\x1b[2;79R\x1b[2;69R\x1b[2;23R", "+-+^"},
  };
  for (const Case& c : cases) {
    PtyChild child = RunOnPty("xterm-256color", [](TerminalBackend& terminal, TextScreen& screen) {
      screen.MoveCursor(1, 1);
      Print(screen, "\xDA\xC4\xBF\x1E");  // ┌─┐▲
      const int key = terminal.ReadKeyCode(screen);
      Mark("@KEY@");
      return key == 'a' ? 0 : 1;
    });
    ASSERT_TRUE(child.Started());
    for (int question = 0; question < 5; ++question) {
      ASSERT_TRUE(child.ReadUntil("\x1b[6n")) << c.what << ": question " << question;
    }
    ASSERT_TRUE(child.ReadUntil("\x1b[2;1H")) << c.what << ": the second line drawn again";
    child.Type(c.answers);
    child.Type("a");
    const auto after = child.ReadUntil("@KEY@");
    ASSERT_TRUE(after) << c.what;
    if (c.box == nullptr) {
      EXPECT_EQ(after->find("\x1b[6n"), std::string::npos) << c.what;
      EXPECT_EQ(after->find("\x1b[2J"), std::string::npos) << c.what << ": cleared and repainted";
    } else {
      EXPECT_NE(after->find("\x1b[2J"), std::string::npos) << c.what << ": not cleared";
      EXPECT_NE(after->find(c.box), std::string::npos) << c.what;
      EXPECT_EQ(after->find("\u250c"), std::string::npos) << c.what << ": ┌ still drawn";
    }
    EXPECT_EQ(ExitCode(child.Wait()), 0) << c.what << ": an answer was taken for a key";
  }
}

}  // namespace

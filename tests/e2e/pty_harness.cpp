/*
 * Runs a program on a pseudo-terminal and plays the terminal for it with libvterm. The Session
 * constructor prepares the emulator and its palette before it spawns the child. From then on
 * ReadOnce takes output from the master and Feed filters it into the emulator, whose answers
 * gather in terminal_output_ and go back through Send. No thread reads in the background: the
 * screen moves on only while a call such as WaitFor, Drain, WaitExit or Send is reading. Under job
 * control a small shell process stands between the session and the program, so pid_ is the shell
 * and program_pid_ the program.
 */
#include "pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "console/utf8.h"
#include "east_asian_width.h"
#include "pty_spawn.h"

namespace pty {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A deadline already past gives 0, since poll would take a negative timeout as a wait without end.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Entries 16-255 as xterm paints them: a 6 x 6 x 6 cube, then 24 greys.
Rgb XtermColour(int index) {
  // The greys run from 8 for entry 232 to 8 + 10 * 23 = 238 for entry 255.
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  static constexpr std::uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  // Entry 208 is cube position 192: 192 / 36 = 5, 32 % 6 = 2 and 192 % 6 = 0, hence levels 255,
  // 135 and 0.
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[(cube / 6) % 6], kLevels[cube % 6]};
}

// Sets index to -1 for a colour given directly. Entries below 16 go through the emulator's current
// palette, so a program's changes show in them. The colour is a copy because libvterm converts it
// in place.
Rgb Paint(const VTermScreen* screen, VTermColor colour, int& index) {
  index = -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    index = colour.indexed.idx;
    if (index >= 16) return XtermColour(index);
    vterm_screen_convert_color_to_rgb(screen, &colour);
  }
  return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

// The shell of a job-control session: waits for the job, reports a stop,
// and continues the job when told to; ends as the job ends.
[[noreturn]] void RunShell(pid_t job, int ready_fd, int status_fd, int control_fd) {
  setpgid(job, job);  // the job does the same: whichever runs first
  tcsetpgrp(STDIN_FILENO, job);
  // The job waits for this byte before it goes on. Without it the program could touch the terminal
  // while still in the background and be stopped for it.
  if (write(ready_fd, "g", 1) != 1) _exit(127);
  close(ready_fd);
  // The job's pid goes out before any stop report, because Spawn reads it as the first thing on
  // this pipe.
  if (write(status_fd, &job, sizeof job) != static_cast<ssize_t>(sizeof job)) _exit(127);
  for (;;) {
    int raw = 0;
    // WUNTRACED makes waitpid return for a stop as well as for an end.
    const pid_t got = waitpid(job, &raw, WUNTRACED);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) _exit(127);
    if (WIFSTOPPED(raw)) {
      // The terminal is taken back before the stop is reported, so whoever reads the "s" finds the
      // job in the background already.
      tcsetpgrp(STDIN_FILENO, getpgrp());
      char command = 0;
      // The shell then blocks until Continue sends a byte. If either pipe fails, the whole job is
      // killed rather than left stopped.
      if (write(status_fd, "s", 1) != 1 || read(control_fd, &command, 1) != 1) {
        kill(-job, SIGKILL);
        _exit(127);
      }
      // The foreground comes first: a job continued in the background would be stopped again as
      // soon as it read from the terminal.
      tcsetpgrp(STDIN_FILENO, job);
      kill(-job, SIGCONT);
      continue;
    }
    if (WIFEXITED(raw)) _exit(WEXITSTATUS(raw));
    // Killed: die of the same signal, without a core file.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // The signal must be neither ignored nor blocked here, or the kill below would not end the
    // shell and WaitExit would see an exit status instead of a signal.
    signal(WTERMSIG(raw), SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    kill(getpid(), WTERMSIG(raw));
    // Reached only if the signal did not end the process; 128 plus the number is the shells'
    // convention, 143 for SIGTERM.
    _exit(128 + WTERMSIG(raw));
  }
}

// ReadOnce reads until EAGAIN and Send takes EAGAIN as the sign of a full buffer, so both need a
// master that does not block.
void SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) Fail("fcntl");
}

// Gives -1 where the system call is not known or fails; WaitExit then looks for the end in short
// steps.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

std::string ToString(Rgb colour) {
  // Room for "#", six digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.r, colour.g, colour.b);
  return text;
}

std::string ToString(const ExitStatus& status) {
  if (status.exited) return "exit status " + std::to_string(status.code);
  return "killed by signal " + std::to_string(status.signal);
}

Session::Session(Options options)
    : columns_(options.columns),
      rows_(options.rows),
      palette_model_(options.palette),
      answers_(options.answers),
      cursor_reports_(options.cursor_reports),
      keyboard_protocol_(options.keyboard_protocol) {
  palette_drawn_late_ = options.palette_drawn_late;
  repeats_ = options.repeats;
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  // Answers to queries and the bytes of keys, mouse and pastes all land in this one buffer. That
  // is why the input methods flush it before they encode anything.
  vterm_output_set_callback(
      vt_,
      [](const char* s, std::size_t len, void* user) {
        static_cast<std::string*>(user)->append(s, len);
      },
      &terminal_output_);
  screen_ = vterm_obtain_screen(vt_);
  static const VTermScreenCallbacks kCallbacks = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = &Session::OnTermProp,
      .bell = &Session::OnBell,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
  // libvterm keeps both pointers, so the table is static and the session must stay at its address
  // while the emulator lives.
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, options.alternate_screen ? 1 : 0);
  vterm_screen_reset(screen_, 1);
  vterm_state_set_bold_highbright(vterm_obtain_state(vt_), options.bold_is_bright ? 1 : 0);
  static const VTermParserCallbacks kFallbacks = {
      .text = nullptr,
      .control = nullptr,
      .escape = nullptr,
      .csi = nullptr,
      .osc = &Session::OnOsc,
      .dcs = nullptr,
      .resize = nullptr,
  };
  // OnOsc gets the OSC strings that libvterm does not handle itself.
  vterm_screen_set_unrecognised_fallbacks(screen_, &kFallbacks, this);
  for (int index = 0; index < 16; ++index) {
    // Taken before the theme goes in, so that a terminal with fixed answers names these colours
    // whatever the theme is.
    fixed_answers_[index] = palette_entry(index);  // libvterm's own
    if (static_cast<std::size_t>(index) < options.theme.size()) {
      const Rgb own = options.theme[static_cast<std::size_t>(index)];
      VTermColor colour;
      vterm_color_rgb(&colour, own.r, own.g, own.b);
      vterm_state_set_palette_color(vterm_obtain_state(vt_), index, &colour);
    }
    // Read back after the theme is set: this is what a reset restores and what palette_changed
    // compares with.
    vterm_state_get_palette_color(vterm_obtain_state(vt_), index, &own_palette_[index]);
  }
  // The drawn colours start out as the terminal's own, so a cell asked for before any change has a
  // colour to show.
  DrawPalette();
  Spawn(options);
}

Session::~Session() {
  // A child already reaped is left alone, as its pid may belong to another process by now.
  if (!status_ && pid_ > 0) {
    // Under job control the program is the shell's child, and killing the shell alone would leave
    // it running.
    if (program_pid_ != pid_) kill(program_pid_, SIGKILL);
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (job_status_ >= 0) close(job_status_);
  if (job_control_ >= 0) close(job_control_);
  if (master_ >= 0) close(master_);
  if (stderr_pipe_ >= 0) close(stderr_pipe_);
  if (stdin_pipe_ >= 0) close(stdin_pipe_);
  vterm_free(vt_);
}

void Session::Spawn(const Options& options) {
  // The environment is built anew, so a test does not depend on the settings of whoever runs it;
  // only the search path and the sanitizers' options pass through. The caller's entries come last:
  // a value replaces one, an empty optional removes it.
  std::map<std::string, std::string> env = {
      {"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
  for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env[name] = value;
  }
  for (const auto& [name, value] : options.env) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }
  std::vector<std::string> env_strings;
  for (const auto& [name, value] : env) env_strings.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers lead into env_strings, so that vector must be complete first: growing it could
  // move the strings. The same holds for arg_strings below.
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> arg_strings = {options.program};
  arg_strings.insert(arg_strings.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (auto& s : arg_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  // The pipes are close-on-exec, so the program keeps only the copies made by dup2, which do not
  // carry that flag. A stray write end in the program would keep a reader from ever seeing the
  // end.
  int err_pipe[2] = {-1, -1};
  if (options.capture_stderr && pipe2(err_pipe, O_CLOEXEC) != 0) Fail("pipe");
  int in_pipe[2] = {-1, -1};
  if (options.stdin_from == Stdin::kPipe && pipe2(in_pipe, O_CLOEXEC) != 0) Fail("pipe");
  int status_pipe[2] = {-1, -1};
  int control_pipe[2] = {-1, -1};
  if (options.job_control &&
      (pipe2(status_pipe, O_CLOEXEC) != 0 || pipe2(control_pipe, O_CLOEXEC) != 0)) {
    Fail("pipe");
  }

  // This body runs in the child. It leaves by _exit and not by return or exit, so the test
  // runner's buffers and exit handlers are not run a second time.
  const PtyProcess process = SpawnOnPty({rows_, columns_, true}, [&] {
    if (options.job_control) {
      int ready[2];
      if (pipe2(ready, O_CLOEXEC) != 0) _exit(127);
      signal(SIGTTOU, SIG_IGN);  // the shell takes the terminal back from the background
      const pid_t job = fork();
      if (job < 0) _exit(127);
      if (job > 0) {
        close(ready[0]);
        RunShell(job, ready[1], status_pipe[1], control_pipe[0]);
      }
      // Done on both sides of the fork, since either process may run first and both rely on the
      // group being there.
      setpgid(0, 0);
      char go = 0;
      if (read(ready[0], &go, 1) != 1) _exit(127);  // in the foreground now
    }
    if (!options.working_directory.empty() && chdir(options.working_directory.c_str()) != 0) {
      _exit(127);
    }
    if (options.stdin_from == Stdin::kDevNull) {
      const int fd = open("/dev/null", O_RDONLY);
      if (fd < 0 || dup2(fd, 0) < 0) _exit(127);
      close(fd);
    } else if (options.stdin_from == Stdin::kPipe) {
      if (dup2(in_pipe[0], 0) < 0) _exit(127);
    }
    if (options.capture_stderr && dup2(err_pipe[1], 2) < 0) _exit(127);
    // The test runner's dispositions and mask must not leak into the child.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    // Ignored signals and the mask survive execve. The loop above also undoes the ignored SIGTTOU
    // that a job inherits from its shell.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Comes after the reset of the signals, so a test can set a disposition or a limit of its own
    // that the program then inherits.
    if (options.before_exec) options.before_exec();
    execve(options.program.c_str(), argv.data(), envp.data());
    // Reached only when execve fails, which the test sees as exit status 127.
    _exit(127);
  });
  master_ = process.master;
  pid_ = process.pid;
  if (pid_ < 0) Fail("cannot start the program on a pseudo-terminal");
  SetNonBlocking(master_);
  program_pid_ = pid_;
  if (options.job_control) {
    // With this copy closed the shell holds the last write end once the program is executed, so
    // WaitStopped reads an end of file when the shell is gone.
    close(status_pipe[1]);
    close(control_pipe[0]);
    job_status_ = status_pipe[0];
    job_control_ = control_pipe[1];
    pollfd wait{job_status_, POLLIN, 0};
    pid_t job = -1;
    // Waits up to ten seconds for the pid that RunShell writes once the job has the terminal.
    if (poll(&wait, 1, 10000) != 1 || read(job_status_, &job, sizeof job) != sizeof job) {
      Fail("the job-control shell did not start the program");
    }
    // Signals and the look into /proc aim at the program itself, while Reap goes on waiting for
    // the shell, which ends the way its job ended.
    program_pid_ = job;
  }
  if (options.capture_stderr) {
    // The parent's write end must go, or ReadStderr would never see the end of the program's
    // output.
    close(err_pipe[1]);
    stderr_pipe_ = err_pipe[0];
  }
  if (options.stdin_from == Stdin::kPipe) {
    close(in_pipe[0]);
    stdin_pipe_ = in_pipe[1];
  }
}

int Session::OnBell(void* user) {
  ++static_cast<Session*>(user)->bells_;
  return 1;
}

// Plays the palette of the chosen model: answers questions into terminal_output_ and applies
// changes to the emulator. The string arrives without its terminator, so how a question ended
// comes from the queue that NotePaletteQuestionEnds filled just before.
int Session::OnOsc(const char* command, std::size_t length, void* user) {
  auto* self = static_cast<Session*>(user);
  VTermState* state = vterm_obtain_state(self->vt_);
  const std::string_view osc(command, length);
  const std::vector<PaletteChange> changes = PaletteChanges(osc);
  const std::vector<int> questions = PaletteQuestions(osc);
  const int handled = changes.empty() && questions.empty() ? 0 : 1;
  bool question_ends_bel = false;
  if (!questions.empty() && !self->question_ends_bel_.empty()) {
    // The entry is taken off even for models that then say nothing, which keeps the queue in step
    // with the strings.
    question_ends_bel = self->question_ends_bel_.front();
    self->question_ends_bel_.erase(self->question_ends_bel_.begin());
  }
  if (self->palette_model_ == PaletteModel::kFixed) return handled;
  const bool as_urxvt = self->palette_model_ == PaletteModel::kUrxvt;
  // The urxvt model ends its answer with BEL if asked with BEL and with a lone ESC otherwise; the
  // other models use ESC and a backslash.
  const char* const terminator = !as_urxvt ? "\x1b\\" : question_ends_bel ? "\a" : "\x1b";
  const bool fixed_answers = self->palette_model_ == PaletteModel::kFixedAnswers;
  for (const int index : questions) {
    if (index < 0 || index >= 16 || self->palette_model_ == PaletteModel::kSilent) continue;
    // As xterm names it: 16 bits a channel.
    const Rgb now = fixed_answers ? self->fixed_answers_[index] : self->palette_entry(index);
    char answer[40];
    // Times 257 doubles a byte into 16 bits: 0x21 becomes 0x2121. The longest answer, for a
    // two-digit entry, is 27 characters and fits the buffer.
    std::snprintf(answer, sizeof answer, "\x1b]4;%d;rgb:%04x/%04x/%04x%s", index, now.r * 257,
                  now.g * 257, now.b * 257, terminator);
    self->terminal_output_ += answer;
  }
  for (const PaletteChange& change : changes) {
    // This model answers questions but leaves its palette as it is.
    if (fixed_answers) break;
    // Under these two models the old colours come back only when the program sets them again with
    // OSC 4.
    if (change.reset && (self->palette_model_ == PaletteModel::kIgnoresReset || as_urxvt)) continue;
    // The emulator's palette changes at once; this flag only tells Feed that the drawn copy is
    // behind.
    self->palette_change_pending_ = true;
    if (change.reset && change.index == -1) {
      for (int index = 0; index < 16; ++index) {
        vterm_state_set_palette_color(state, index, &self->own_palette_[index]);
      }
    } else if (change.index < 0 || change.index >= 16) {
      continue;
    } else if (change.reset) {
      vterm_state_set_palette_color(state, change.index, &self->own_palette_[change.index]);
    } else {
      VTermColor colour;
      vterm_color_rgb(&colour, change.r, change.g, change.b);
      vterm_state_set_palette_color(state, change.index, &colour);
    }
  }
  return handled;
}

// Compares the palette in force with the terminal's own, so entries set back to the same colours
// count as unchanged.
bool Session::palette_changed() const {
  for (int index = 0; index < 16; ++index) {
    VTermColor now;
    vterm_state_get_palette_color(vterm_obtain_state(vt_), index, &now);
    if (!vterm_color_is_equal(&now, &own_palette_[index])) return true;
  }
  return false;
}

// Gives the entry as it is in force now, which with late drawing may differ from the colour that
// CellAt shows.
Rgb Session::palette_entry(int index) const {
  VTermColor colour;
  vterm_state_get_palette_color(vterm_obtain_state(vt_), index, &colour);
  vterm_screen_convert_color_to_rgb(screen_, &colour);
  return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

// libvterm reports a mode when it is set, and the session remembers the last value for its own
// questions.
int Session::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<Session*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) self->alt_screen_ = value->boolean;
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean;
  if (prop == VTERM_PROP_MOUSE) self->mouse_mode_ = value->number;
  return 1;
}

// Goes on after a short write until all bytes are out. While the terminal's buffer is full it
// reads output, so the screen can move on and answers can be sent during this call.
void Session::Send(std::string_view bytes) {
  if (master_ < 0) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      // The child is not reading; take its output meanwhile so that it can.
      ReadOnce(milliseconds(1));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the child's side is gone
    }
  }
}

// An empty result means that the key takes its ordinary encoding. Modifiers are sent plus one:
// Ctrl is 4, so Ctrl+C becomes ESC [99;5u.
std::string Session::DisambiguatedBytes(std::uint32_t code, VTermModifier modifiers) const {
  if (!keyboard_protocol_ || (keyboard_flags(alt_screen_) & 1) == 0) return {};
  std::string bytes = "\x1b[" + std::to_string(code);
  if (modifiers != VTERM_MOD_NONE) bytes += ";" + std::to_string(1 + modifiers);
  return bytes + "u";
}

void Session::TakeKeyboardSequence(const std::string& sequence) {
  // ESC [ marker [number [; number]] u
  const char marker = sequence[2];
  // Leaves out the three bytes in front and the final "u": ESC [>1u has five bytes and a body of
  // one. A missing number becomes -1, to tell it from a 0 that was sent.
  const std::string body = sequence.substr(3, sequence.size() - 4);
  const int first = body.empty() || body[0] == ';' ? -1 : std::atoi(body.c_str());
  // The normal and the alternate screen each have a stack of their own.
  std::vector<int>& stack = keyboard_stack_[alt_screen_ ? 1 : 0];
  switch (marker) {
    case '?':
      // Questions, pushes and pops are counted also when the protocol is off, so a test can see
      // what the program sent to a terminal without it.
      ++keyboard_questions_;
      if (keyboard_protocol_) {
        terminal_output_ += "\x1b[?" + std::to_string(keyboard_flags(alt_screen_)) + "u";
      }
      break;
    case '>':
      ++keyboard_pushes_;
      if (keyboard_protocol_) stack.push_back(first < 0 ? 0 : first);
      break;
    case '<':
      ++keyboard_pops_;
      // A missing or zero count pops one entry, and too large a count stops at the empty stack.
      for (int n = first < 1 ? 1 : first; n > 0 && !stack.empty(); --n) stack.pop_back();
      break;
    default:  // '=': set the flags in place
      if (keyboard_protocol_ && !stack.empty()) stack.back() = first < 0 ? 0 : first;
      break;
  }
}

std::string Session::KeyBytes(VTermKey key, VTermModifier modifiers) {
  if (key == VTERM_KEY_ESCAPE) {
    if (std::string bytes = DisambiguatedBytes(27, modifiers); !bytes.empty()) return bytes;
  }
  // Pending answers go out first; otherwise they would be returned as part of this key's bytes.
  FlushTerminalOutput();
  vterm_keyboard_key(vt_, key, modifiers);
  std::string bytes;
  bytes.swap(terminal_output_);
  return bytes;
}

void Session::Key(VTermKey key, VTermModifier modifiers) { Send(KeyBytes(key, modifiers)); }

void Session::Char(char32_t c, VTermModifier modifiers) {
  if ((modifiers & (VTERM_MOD_CTRL | VTERM_MOD_ALT)) != 0) {
    // The protocol names a key by its lower-case code, so Ctrl with "A" is sent as 97.
    const char32_t key = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    if (std::string bytes = DisambiguatedBytes(key, modifiers); !bytes.empty()) {
      Send(bytes);
      return;
    }
  }
  FlushTerminalOutput();
  vterm_keyboard_unichar(vt_, c, modifiers);
  std::string bytes;
  bytes.swap(terminal_output_);
  Send(bytes);
}

void Session::Paste(std::string_view text) {
  FlushTerminalOutput();
  // libvterm writes the paste markers only if the program has switched bracketed paste on;
  // otherwise the text goes out bare.
  vterm_keyboard_start_paste(vt_);
  for (const char c : text)
    vterm_keyboard_unichar(vt_, static_cast<unsigned char>(c), VTERM_MOD_NONE);
  vterm_keyboard_end_paste(vt_);
  std::string bytes;
  bytes.swap(terminal_output_);
  Send(bytes);
}

// Finds the mode out by trying: an empty paste yields markers only while it is on. The markers are
// thrown away, so the program gets none of this, and the flush before keeps real answers from
// being counted or lost.
bool Session::bracketed_paste() {
  FlushTerminalOutput();
  vterm_keyboard_start_paste(vt_);
  vterm_keyboard_end_paste(vt_);
  const bool on = !terminal_output_.empty();
  terminal_output_.clear();
  return on;
}

// Columns and rows count from 1 here and from 0 in libvterm. The result is empty while the program
// has asked for no mouse reports.
std::string Session::ClickBytes(int column, int row, int button) {
  FlushTerminalOutput();
  vterm_mouse_move(vt_, row - 1, column - 1, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, button, true, VTERM_MOD_NONE);
  // Buttons from 4 up are the wheel, which has no release.
  if (button < 4) vterm_mouse_button(vt_, button, false, VTERM_MOD_NONE);
  std::string bytes;
  bytes.swap(terminal_output_);
  return bytes;
}

void Session::Click(int column, int row, int button) { Send(ClickBytes(column, row, button)); }

void Session::FlushTerminalOutput() {
  // Answers of the emulated terminal to the child's queries go back as a
  // real terminal would send them.
  if (terminal_output_.empty()) return;
  // The buffer is emptied before sending because Send may read more output, and Feed would then
  // add answers and come back here. With answers switched off they are dropped.
  std::string bytes;
  bytes.swap(terminal_output_);
  if (answers_) Send(bytes);
}

void Session::Feed(const char* bytes, std::size_t size) {
  bytes_read_ += size;
  // Recorded before any filter, so output() holds the bytes as the program's terminal gave them.
  if (recording_) output_.append(bytes, size);
  // The translation comes first, so that the steps after it deal with terminated OSC strings only.
  std::string terminated = linux_palette_.Filter(std::string_view(bytes, size));
  if (!repeats_) terminated = repeat_dropper_.Filter(terminated);
  for (const OutputMarks::Piece& piece : output_marks_.Split(terminated)) {
    // Must come before the write to the emulator, during which OnOsc takes entries from the queue.
    NotePaletteQuestionEnds(piece.bytes);
    if (palette_change_pending_ && !piece.bytes.empty()) DrawPalette();  // one made before
    vterm_input_write(vt_, piece.bytes.data(), piece.bytes.size());
    // A change with bytes after it in this piece is drawn too.
    const std::size_t osc4 = piece.bytes.rfind("\x1b]4;");
    const std::size_t osc104 = piece.bytes.rfind("\x1b]104");
    const std::size_t last_change = osc4 == std::string::npos     ? osc104
                                    : osc104 == std::string::npos ? osc4
                                                                  : std::max(osc4, osc104);
    if (palette_change_pending_ && last_change != std::string::npos) {
      // Finds where the last change ends: past a BEL, or past the two bytes ESC and backslash. If
      // a BEL is the last byte of the piece, "after" equals the size and the change stays undrawn
      // until more output comes. The search starts one byte on to pass the sequence's own ESC.
      const std::size_t end = piece.bytes.find_first_of("\a\x1b", last_change + 1);
      const std::size_t after = end == std::string::npos   ? end
                                : piece.bytes[end] == '\a' ? end + 1
                                                           : end + 2;
      if (after < piece.bytes.size()) DrawPalette();
    }
    // A mark acts once its piece is in the emulator, so the cursor and the modes are those of that
    // point in the output and not of the end of the read.
    if (piece.after == OutputMarks::Mark::kColumnSet) {
      vterm_state_get_cursorpos(vterm_obtain_state(vt_), &column_set_at_);
    } else if (piece.after == OutputMarks::Mark::kPositionRequest) {
      AnswerPositionRequest();
    } else if (piece.after == OutputMarks::Mark::kKeyboard) {
      TakeKeyboardSequence(piece.sequence);
    }
  }
  FlushTerminalOutput();
}

void Session::DrawPalette() {
  for (int index = 0; index < 16; ++index) drawn_palette_[index] = palette_entry(index);
  palette_change_pending_ = false;
}

void Session::NotePaletteQuestionEnds(std::string_view bytes) {
  // A question split between two reads is not seen: the program writes its
  // questions in one piece.
  for (std::size_t at = bytes.find("\x1b]4;"); at != std::string_view::npos;
       at = bytes.find("\x1b]4;", at + 1)) {
    const std::size_t end = bytes.find_first_of("\a\x1b", at + 1);
    if (end == std::string_view::npos) break;
    // ESC ]4;0;? ended by BEL adds true and ended by ESC adds false; a string that sets a colour
    // adds nothing, as OnOsc takes nothing for it.
    if (bytes.substr(at, end - at).ends_with(";?"))
      question_ends_bel_.push_back(bytes[end] == '\a');
  }
}

void Session::AnswerPositionRequest() {
  ++position_requests_;
  if (cursor_reports_ == CursorReports::kNarrow) {
    // The answer comes back through the output callback and leaves with the next flush.
    vterm_input_write(vt_, "\x1b[6n", 4);  // libvterm answers
    return;
  }
  if (cursor_reports_ == CursorReports::kNever) return;
  VTermPos at{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &at);
  int column = at.col;
  // Each ambiguous character since the column was last set counts one column more, as on a
  // terminal that draws them wide. With the column set to 0, three characters written and two of
  // them ambiguous, the cursor at 3 is taken as 5 and reported as 6. If the column was set in
  // another row, the count starts at the row's beginning.
  for (int c = column_set_at_.row == at.row ? column_set_at_.col : 0; c < at.col; ++c) {
    if (unicode_data::HasAmbiguousWidth(CellAt(c + 1, at.row + 1).ch)) ++column;
  }
  // A cursor cannot stand beyond the last column, however many wide characters were counted.
  column = std::min(column, columns_ - 1);
  terminal_output_ += "\x1b[" + std::to_string(at.row + 1) + ";" + std::to_string(column + 1) + "R";
}

// False means that no more output can come; a timeout without output gives true. Once something is
// there, it reads until the terminal is empty, so one call may feed many buffers.
bool Session::ReadOnce(milliseconds timeout) {
  if (eof_ || master_ < 0) return false;
  pollfd fd{master_, POLLIN, 0};
  const int ready = poll(&fd, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return true;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      Feed(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    eof_ = true;  // EIO: every holder of the child's side has closed it
    return false;
  }
}

// Ends at the first wait of "quiet" that brings no byte, at the deadline or at the end of the
// output, whichever is first.
void Session::Drain(milliseconds timeout, milliseconds quiet) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const std::uint64_t before = bytes_read_;
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return;
    if (!ReadOnce(milliseconds(std::min<int>(left, static_cast<int>(quiet.count()))))) return;
    if (bytes_read_ == before) return;
  }
}

// The condition is tested before the first read, so a state already reached costs no wait, and
// once more after the output has ended, for what came last.
bool Session::WaitFor(const std::function<bool()>& done, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    // Looked at again now and then: some states show in no output.
    if (!ReadOnce(milliseconds(std::min(left, 20)))) return done();
  }
}

bool Session::WaitForText(int row, int column, std::string_view text, milliseconds timeout) {
  // The size is in bytes but the length in cells, so text with multi-byte characters fetches more
  // cells than it needs; hence starts_with and not equality.
  return WaitFor([&] { return Text(column, row, static_cast<int>(text.size())).starts_with(text); },
                 timeout);
}

bool Session::WaitForRow(int row, std::string_view text, milliseconds timeout) {
  // The whole row must match, trailing blanks included.
  return WaitFor([&] { return RowText(row) == text; }, timeout);
}

void Session::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  // The emulator gets the new size before the kernel does, as the ioctl raises SIGWINCH and the
  // program may redraw at once.
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &size);
}

bool Session::MakeInputRaw() {
  termios modes{};
  if (master_ < 0 || tcgetattr(master_, &modes) != 0) return false;
  // A carriage return then reaches the program as it was sent, and the second mask stops the echo
  // and the wait for a whole line.
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  return tcsetattr(master_, TCSANOW, &modes) == 0;
}

bool Session::LineModeOff() const {
  termios modes{};
  return master_ >= 0 && tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
}

void Session::Signal(int signal) {
  // Nothing is sent after the child has been reaped, since its pid may have been given away.
  if (!status_) kill(program_pid_, signal);
}

bool Session::WaitStopped(milliseconds timeout) {
  if (job_status_ < 0) return false;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // The output is watched together with the reports, because a program blocked on a full
    // terminal would never get as far as stopping.
    pollfd fds[2] = {{job_status_, POLLIN, 0}, {master_, POLLIN, 0}};
    // An ended terminal is left out, or poll would return for it again and again without a wait.
    const nfds_t count = eof_ || master_ < 0 ? 1 : 2;
    if (poll(fds, count, MillisecondsLeft(deadline)) <= 0) return false;
    if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
      ReadOnce(milliseconds(0));
    if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
      char report = 0;
      if (read(job_status_, &report, 1) != 1) return false;  // the shell has ended
      if (report == 's') {
        ReadOnce(milliseconds(0));  // what the program wrote before it stopped
        return true;
      }
    }
  }
}

void Session::Continue() {
  // Any byte would do, as RunShell checks only that one came. Without job control the call does
  // nothing.
  if (job_control_ >= 0 && write(job_control_, "c", 1) != 1) Fail("continue the job");
}

namespace {

// The program's side of the terminal, opened the way another program on
// the same terminal would.
int OpenSlave(int master) {
  if (master < 0) return -1;
  const char* name = ptsname(master);
  // O_NOCTTY keeps the terminal from becoming the controlling one of the test process.
  return name ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
}

}  // namespace

void Session::HoldOutput(bool held) {
  const int slave = OpenSlave(master_);
  if (slave < 0) Fail("open the terminal's slave side");
  // The hold belongs to the terminal and not to this descriptor, so it lasts after the close until
  // the opposite call. Meanwhile the program's writes block when the buffer is full.
  if (tcflow(slave, held ? TCOOFF : TCOON) != 0) Fail("tcflow");
  close(slave);
}

void Session::WriteFromOutside(std::string_view bytes) {
  const int slave = OpenSlave(master_);
  if (slave < 0) Fail("open the terminal's slave side");
  // These bytes reach the master among the program's own output and go through Feed like it.
  const ssize_t written = write(slave, bytes.data(), bytes.size());
  close(slave);
  if (written != static_cast<ssize_t>(bytes.size())) Fail("write to the terminal");
}

bool Session::InputConsumed() const {
  const int slave = OpenSlave(master_);
  // Starts at -1, so a terminal that cannot be opened does not count as consumed.
  int pending = -1;
  if (slave >= 0) {
    ioctl(slave, FIONREAD, &pending);
    close(slave);
  }
  return pending == 0;
}

bool Session::Sleeping() const {
  const std::optional<std::string> stat =
      ReadFile("/proc/" + std::to_string(program_pid_) + "/stat");
  if (!stat) return false;
  // pid (name) state ...: the name may hold blanks and parentheses.
  const std::size_t end = stat->rfind(')');
  // In "12 (a) b) S 1" the last parenthesis is followed by a blank and then the state; S is a
  // sleep that a signal can interrupt.
  return end != std::string::npos && end + 2 < stat->size() && (*stat)[end + 2] == 'S';
}

void Session::CloseMaster() {
  if (master_ >= 0) close(master_);
  // With -1 and the end noted, later reads and sends return at once and the destructor does not
  // close the descriptor twice.
  master_ = -1;
  eof_ = true;
}

void Session::CloseStdinPipe() {
  // The program reads an end of file once the last write end is closed.
  if (stdin_pipe_ >= 0) close(stdin_pipe_);
  stdin_pipe_ = -1;
}

void Session::Reap(bool block) {
  int raw = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &raw, block ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  // Without blocking, waitpid gives 0 while the child runs, and the status then stays empty.
  if (got != pid_) return;
  ExitStatus status;
  status.exited = WIFEXITED(raw);
  status.code = status.exited ? WEXITSTATUS(raw) : 0;
  status.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  status_ = status;
}

std::optional<ExitStatus> Session::WaitExit(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // A pidfd becomes readable when the process ends, so one poll can wait for output and for the
  // end together.
  const int pidfd = status_ ? -1 : OpenPidFd(pid_);
  while (!status_) {
    Reap(false);
    if (status_) break;
    const int left = MillisecondsLeft(deadline);
    if (left == 0) break;
    // The child may be blocked writing to the terminal: keep reading.
    pollfd fds[2];
    int count = 0;
    if (!eof_ && master_ >= 0) fds[count++] = {master_, POLLIN, 0};
    if (pidfd >= 0) fds[count++] = {pidfd, POLLIN, 0};
    if (count == 0) {
      // With neither descriptor to wait on, a short sleep keeps the loop from spinning.
      std::this_thread::sleep_for(milliseconds(1));
      continue;
    }
    // Without a pidfd nothing wakes the poll at the child's end, so it returns every 5 ms at the
    // latest for another try at reaping.
    poll(fds, static_cast<nfds_t>(count), pidfd >= 0 ? left : std::min(left, 5));
    if (!eof_ && master_ >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      ReadOnce(milliseconds(0));
    }
  }
  if (pidfd >= 0) close(pidfd);
  // What the child wrote last may still be in the terminal's buffer.
  if (status_) ReadOnce(milliseconds(0));
  // Still empty if the time ran out first.
  return status_;
}

std::string Session::ReadStderr(milliseconds timeout) {
  std::string text;
  if (stderr_pipe_ < 0) return text;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    pollfd fd{stderr_pipe_, POLLIN, 0};
    // Returns what has come so far when the time is up; otherwise it reads until the last writer
    // has closed the pipe.
    if (poll(&fd, 1, MillisecondsLeft(deadline)) <= 0) return text;
    char buffer[4096];
    const ssize_t n = read(stderr_pipe_, buffer, sizeof buffer);
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

Cell Session::CellAt(int column, int row) const {
  Cell cell;
  VTermScreenCell raw{};
  // A position outside the screen reads as a blank.
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw)) {
    cell.ch = " ";
    return cell;
  }
  // An empty cell reads as a blank. A cell of -1 is the second half of a wide character and adds
  // no text, so that Text gives the character once.
  if (raw.chars[0] == 0) {
    cell.ch = " ";
  } else if (raw.chars[0] != static_cast<std::uint32_t>(-1)) {
    // Combining characters follow the base character in the same cell.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
      AppendUtf8(raw.chars[i], cell.ch);
    }
  }
  cell.default_fg = VTERM_COLOR_IS_DEFAULT_FG(&raw.fg);
  cell.default_bg = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg);
  cell.fg = Paint(screen_, raw.fg, cell.fg_index);
  cell.bg = Paint(screen_, raw.bg, cell.bg_index);
  // Only the first 16 entries can be changed by the program here, so only they are taken from the
  // drawn copy.
  if (palette_drawn_late_) {
    if (cell.fg_index >= 0 && cell.fg_index < 16) cell.fg = drawn_palette_[cell.fg_index];
    if (cell.bg_index >= 0 && cell.bg_index < 16) cell.bg = drawn_palette_[cell.bg_index];
  }
  cell.bold = raw.attrs.bold;
  cell.reverse = raw.attrs.reverse;
  cell.underline = raw.attrs.underline != 0;
  return cell;
}

std::pair<int, int> Session::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.col + 1, pos.row + 1};
}

std::string Session::Text(int column, int row, int length) const {
  std::string text;
  // The length counts cells, not bytes, and the text is cut at the right edge.
  for (int c = column; c < column + length && c <= columns_; ++c) text += CellAt(c, row).ch;
  return text;
}

std::string Session::RowText(int row) const { return Text(1, row, columns_); }

std::string Session::Dump() const {
  std::ostringstream out;
  out << "Emulated screen " << columns_ << " x " << rows_ << (alt_screen_ ? " (alternate)" : "")
      << ", cursor " << (cursor_visible_ ? "visible" : "hidden") << ", " << bells_ << " bells, "
      << bytes_read_ << " bytes read:\n";
  for (int row = 1; row <= rows_; ++row) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d", row);
    out << number << "|" << RowText(row) << "|\n";
  }
  return out.str();
}

TempDir::TempDir() {
  std::string base;
  if (const char* dir = std::getenv("HUE_TEST_TMP")) {
    base = dir;
  } else if (const char* dir = std::getenv("TMPDIR")) {
    base = dir;
  } else {
    base = "/tmp";
  }
  std::filesystem::create_directories(base);
  std::string pattern = base + "/e2e-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer.
  if (!mkdtemp(pattern.data())) Fail("mkdtemp " + pattern);
  // Links are resolved, so the path equals the one a program reports for its working directory.
  path_ = std::filesystem::canonical(pattern).string();
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code reports a failed removal without throwing, as a destructor
  // must not throw.
  std::filesystem::remove_all(path_, ignored);
}

// An empty optional means the file could not be opened, an empty string that it has no bytes.
// Reading to the end without asking for the size also suits files under /proc, which give their
// size as 0.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace pty

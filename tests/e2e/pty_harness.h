// Runs a program on a pseudo-terminal and reads its screen back through
// libvterm, as a user's terminal would show it. Keys are sent as the
// emulated terminal encodes them in its current modes (an Up key is
// "\x1b[A" or, once the program has switched on application cursor keys,
// "\x1bOA"). Waiting is always for a state, until a deadline: never a
// fixed sleep.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vterm.h>

#include "palette_sequences.h"

#include "output_marks.h"

namespace pty {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
std::string ToString(Rgb colour);  // "#RRGGBB"

// One cell of the emulated screen. Colours are what the terminal would
// paint: entries 16-255 of the 256-colour palette as xterm defines them,
// direct colours as given, the default colours and entries 0-15 as
// libvterm's own palette (a user's theme may change those).
struct Cell {
  std::string ch;  // UTF-8; a blank for an empty cell
  Rgb fg, bg;
  int fg_index = -1, bg_index = -1;  // palette entry, -1 for a direct colour
  bool default_fg = false, default_bg = false;
  bool bold = false, reverse = false, underline = false;
  bool operator==(const Cell&) const = default;
};

enum class Stdin { kTerminal, kDevNull, kPipe };

// How the emulated terminal answers a request for the cursor position
// (ESC [ 6 n).
enum class CursorReports {
  kNarrow,         // as libvterm does: characters of ambiguous width one cell wide
  kWideAmbiguous,  // as a terminal set to draw them two cells wide would
  kNever,          // not at all
};

// How the emulated terminal takes the palette sequences (xterm's OSC 4 and
// OSC 104, and the Linux console's, translated).
enum class PaletteModel {
  kXterm,         // sets entries, resets them, and names them when asked (OSC 4 ; n ; ?)
  kIgnoresReset,  // as urxvt (and st, kitty, Alacritty in part): ignores OSC 104
  kSilent,        // sets and resets entries, but names none
  kFixed,         // ignores every change and every question
  // As Konsole 22: ignores every change, and names each entry asked for from
  // a fixed table that is not what it shows (libvterm's own colours, not
  // the theme's).
  kFixedAnswers,
  // As urxvt 9.30: ignores OSC 104, and ends its answer to a question ended
  // by ST with a lone ESC (to one ended by BEL with BEL).
  kUrxvt,
};

struct Options {
  std::string program;
  std::vector<std::string> args;
  int columns = 80;
  int rows = 50;
  // The child's whole environment is built from these, nothing inherited
  // but PATH and the sanitizers' options. A value of nullopt unsets.
  // Defaults: TERM=xterm-256color, LANG=LC_ALL=C.UTF-8, COLORTERM unset.
  std::map<std::string, std::optional<std::string>> env;
  std::string working_directory;  // empty: the caller's
  Stdin stdin_from = Stdin::kTerminal;
  bool capture_stderr = false;  // to a pipe instead of the terminal
  CursorReports cursor_reports = CursorReports::kNarrow;
  // Runs the program as a job of a small shell, in a process group of its
  // own in the terminal's foreground, so that a stop signal really stops
  // it (the group of a session leader is orphaned, and the kernel discards
  // SIGTSTP sent to an orphaned group). The shell takes the terminal back
  // while the job is stopped and gives it to the job again on Continue.
  bool job_control = false;
  // Paints bold text in colours 0-7 with entries 8-15, as xterm does with
  // its default settings (libvterm's own default: the same entry, bold).
  bool bold_is_bright = false;
  PaletteModel palette = PaletteModel::kXterm;
  // The terminal's own entries 0-15, the user's theme; empty: libvterm's.
  std::vector<Rgb> theme;
  // False: the terminal answers no question at all (device attributes,
  // palette entries, cursor position), as a few do.
  bool answers = true;
  // False: the switch to the alternate screen is ignored, as by GNU screen
  // with its default `altscreen off`.
  bool alternate_screen = true;
  // False: the repeat of the last character (ECMA-48's REP, CSI n b) is
  // ignored, as by urxvt 9.30, which prints "aX" for "a\e[5bX".
  bool repeats = true;
  // As xterm 379 draws a palette change: only once more output follows it;
  // until then every cell keeps the colours it was drawn in.
  bool palette_drawn_late = false;
  // Plays a terminal with the progressive keyboard enhancement (kitty, foot,
  // WezTerm, ...): answers the keyboard question (CSI ? u) with its flags,
  // keeps a stack of flags for each screen, and while flag 1
  // ("disambiguate escape codes") is set sends Esc as CSI 27 u and Ctrl or
  // Alt with a character as CSI code ; modifiers u. Without it the
  // questions, pushes and pops are only counted, as libvterm ignores them.
  bool keyboard_protocol = false;
  // Runs in the child after the terminal is set up, right before exec
  // (e.g. setrlimit). Must be async-signal-safe.
  std::function<void()> before_exec;
};

// How a process ended: exit status, or 128 + signal when killed.
struct ExitStatus {
  bool exited = false;  // false: killed by `signal`
  int code = 0;
  int signal = 0;
  int AsShellStatus() const { return exited ? code : 128 + signal; }
};
std::string ToString(const ExitStatus& status);

class Session {
 public:
  explicit Session(Options options);
  ~Session();  // kills a child that is still running
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  pid_t pid() const { return program_pid_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }

  // Bytes as they are, in one write.
  void Send(std::string_view bytes);
  // A key as the terminal encodes it now, in one write.
  void Key(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  void Char(char32_t c, VTermModifier modifiers = VTERM_MOD_NONE);
  // Text pasted as the terminal sends a paste now: between the bracketed
  // paste markers when the program has switched that mode on.
  void Paste(std::string_view text);
  // Whether the terminal would bracket a paste now.
  bool bracketed_paste();
  // A press and release of mouse button `button` (1 left, 2 middle, 3
  // right; 4 and 5 are the wheel up and down) at the 1-based (column, row),
  // as the terminal reports it in the mouse mode the program asked for.
  // (libvterm keeps reporting after the program switches reports off:
  // mouse_reporting() tells whether they are on.)
  void Click(int column, int row, int button = 1);
  // What the terminal would send for such a click now.
  std::string ClickBytes(int column, int row, int button = 1);
  // Whether the program has asked for mouse reports.
  bool mouse_reporting() const { return mouse_mode_ != 0; }
  // What Key would send, without sending it.
  std::string KeyBytes(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);

  // Reads whatever the child has written, for at most `timeout`, returning
  // as soon as nothing more arrives within `quiet`.
  void Drain(milliseconds timeout, milliseconds quiet = milliseconds(0));
  // Reads the child's output until `done()` holds or the deadline passes
  // (looked at again at least every 20 ms, also when nothing arrives).
  // True when it holds.
  bool WaitFor(const std::function<bool()>& done, milliseconds timeout);
  bool WaitForText(int row, int column, std::string_view text, milliseconds timeout);
  bool WaitForRow(int row, std::string_view text, milliseconds timeout);

  // Resizes the terminal; the kernel sends SIGWINCH.
  void Resize(int columns, int rows);
  void Signal(int signal);
  // With job control: waits until the program has stopped and the shell
  // has the terminal again, reading the output meanwhile.
  bool WaitStopped(milliseconds timeout);
  // With job control: the shell's fg, the terminal back to the job and
  // SIGCONT to its group.
  void Continue();
  // The terminal stops taking the program's output, as after XOFF, or takes
  // it again: the program's writes find no room meanwhile.
  void HoldOutput(bool held);
  // Another program writes to the same terminal (a wall message, a
  // background job).
  void WriteFromOutside(std::string_view bytes);
  // The program has read every byte sent to it.
  bool InputConsumed() const;
  // The program sleeps in a system call (waiting for input, for room to
  // write, or for time to pass), rather than running.
  bool Sleeping() const;
  // Takes the pseudo-terminal out of its cooked input modes (line editing,
  // echo, Enter's CR turned into LF), for a program that leaves them on, as
  // Wine's console does; signals from keys stay. False when it cannot.
  bool MakeInputRaw();
  // Whether the terminal's line mode (ICANON) is off: the program, or the
  // console it runs on, has taken its input over.
  bool LineModeOff() const;
  // Reads the rest of the output and waits for the process to end.
  std::optional<ExitStatus> WaitExit(milliseconds timeout);
  bool Running() const { return !status_; }
  // Closes the terminal's side of the pseudo-terminal: the user closed the
  // window. The kernel sends SIGHUP; reads after this see nothing.
  void CloseMaster();

  // Positions are 1-based (column, row), as the program's screen counts.
  Cell CellAt(int column, int row) const;
  std::string RowText(int row) const;
  std::string Text(int column, int row, int length) const;
  std::string Dump() const;  // every row, numbered, for a failing test

  int bells() const { return bells_; }
  // The keyboard protocol: questions, pushes and pops the program sent, and
  // the flags now set on the normal and the alternate screen.
  int keyboard_questions() const { return keyboard_questions_; }
  int keyboard_pushes() const { return keyboard_pushes_; }
  int keyboard_pops() const { return keyboard_pops_; }
  int keyboard_flags(bool alternate_screen) const {
    return keyboard_stack_[alternate_screen ? 1 : 0].empty()
               ? 0
               : keyboard_stack_[alternate_screen ? 1 : 0].back();
  }
  int position_requests() const { return position_requests_; }
  std::uint64_t bytes_read() const { return bytes_read_; }
  const std::string& output() const { return output_; }  // when recording
  void Record(bool on) { recording_ = on; }
  void ClearRecording() { output_.clear(); }
  bool alt_screen() const { return alt_screen_; }
  // Some entry of colours 0-15 is not the terminal's own (OSC 4 or the Linux
  // console's palette sequence changed it, and no reset followed). Cells
  // show the palette as it stands.
  bool palette_changed() const;
  // Entry `index` (0-15) of the palette as it stands.
  Rgb palette_entry(int index) const;
  bool cursor_visible() const { return cursor_visible_; }
  // 1-based (column, row) of the cursor.
  std::pair<int, int> cursor() const;
  // The child's standard error (capture_stderr) until it closes it or the
  // deadline passes.
  std::string ReadStderr(milliseconds timeout);
  int stdin_pipe() const { return stdin_pipe_; }
  void CloseStdinPipe();

 private:
  void Spawn(const Options& options);
  // One poll and read; false when the child's side is closed.
  bool ReadOnce(milliseconds timeout);
  void Feed(const char* bytes, std::size_t size);
  void FlushTerminalOutput();
  void AnswerPositionRequest();
  void TakeKeyboardSequence(const std::string& sequence);
  // CSI code ; modifiers u, where flag 1 is set and the key needs it; empty
  // where the legacy bytes stand.
  std::string DisambiguatedBytes(std::uint32_t code, VTermModifier modifiers) const;
  void Reap(bool block);
  static int OnBell(void* user);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static int OnOsc(const char* command, std::size_t length, void* user);
  // The terminator of each palette question in `bytes`, in order: true for BEL.
  void NotePaletteQuestionEnds(std::string_view bytes);

  pid_t pid_ = -1;          // the process waited for: the program, or its shell
  pid_t program_pid_ = -1;  // the program itself
  int job_status_ = -1;     // the shell's reports: 's' when the job stopped
  int job_control_ = -1;    // to the shell: 'c' to continue the job
  int master_ = -1;
  int stderr_pipe_ = -1;
  int stdin_pipe_ = -1;
  bool eof_ = false;
  int columns_, rows_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int bells_ = 0;
  std::uint64_t bytes_read_ = 0;
  bool recording_ = false;
  std::string output_;
  std::string terminal_output_;  // what the emulated terminal sends
  OutputMarks output_marks_;
  LinuxPaletteTranslator linux_palette_;
  bool repeats_ = true;
  RepeatDropper repeat_dropper_;  // where the terminal does not repeat
  PaletteModel palette_model_;
  bool answers_;
  VTermColor own_palette_[16] = {};
  Rgb fixed_answers_[16] = {};           // kFixedAnswers: what it names
  std::vector<bool> question_ends_bel_;  // of the palette questions not yet answered
  bool palette_drawn_late_ = false;
  bool palette_change_pending_ = false;  // not drawn yet
  Rgb drawn_palette_[16] = {};           // entries 0-15 as the cells show them
  void DrawPalette();
  CursorReports cursor_reports_;
  // Where the cursor's column was last set outright: from there on, a wide
  // terminal's cursor runs ahead of libvterm's by one column for each
  // character of ambiguous width.
  VTermPos column_set_at_{0, 0};
  int position_requests_ = 0;
  bool keyboard_protocol_ = false;
  int keyboard_questions_ = 0, keyboard_pushes_ = 0, keyboard_pops_ = 0;
  std::vector<int> keyboard_stack_[2];  // the normal screen's, the alternate screen's
  bool alt_screen_ = false;
  int mouse_mode_ = 0;  // VTERM_PROP_MOUSE_*
  bool cursor_visible_ = true;
  std::optional<ExitStatus> status_;
};

// A fresh empty directory, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

std::optional<std::string> ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);

}  // namespace pty

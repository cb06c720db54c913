// huebench: how fast the editor starts, answers keys and ends, how many
// bytes it sends to the terminal, and what it costs while it waits. The real
// binary runs on a pseudo-terminal read through libvterm, the same way the
// end-to-end tests run it. A missed target is printed as MISSED and does not
// fail; exit status 1 means the benchmark itself could not run.
//
//   huebench [--quick] [--json] [--program PATH]
//
// --quick   few repetitions (CI)
// --json    the results as JSON on standard output, the table on standard error
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench_stats.h"
#include "editor_screens.h"
#include "pty_harness.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::kBlack;
using e2e::kBlue;
using e2e::kWhite;
using e2e::kYellow;
using std::chrono::milliseconds;

constexpr milliseconds kDeadline{10000};

struct Config {
  std::string program = HUE_PROGRAM;
  bool quick = false;
  bool json = false;
  int startup_runs = 20;
  int step_repetitions = 20;
  int help_repetitions = 10;
  int latency_keys = 500;
  int esc_runs = 20;
  int idle_seconds = 5;
};

// One line of the table, and its numbers for the JSON output.
struct Result {
  std::string id;
  std::string label;
  std::string value;
  std::string target;
  std::optional<bool> met;  // nullopt: no target
  std::vector<std::pair<std::string, double>> numbers;
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

[[noreturn]] void CannotRun(const std::string& why, const pty::Session* session = nullptr) {
  std::string message = why;
  if (session) message += "\n" + session->Dump();
  throw std::runtime_error(message);
}

pty::Options EditorOptions(const Config& config, const pty::TempDir& dir) {
  pty::Options options;
  options.program = config.program;
  options.working_directory = dir.path();
  return options;
}

bool HasLook(const pty::Session& s, int column, int row, std::uint32_t fg, std::uint32_t bg) {
  const pty::Cell cell = s.CellAt(column, row);
  return e2e::LooksLike(cell.fg, fg) && e2e::LooksLike(cell.bg, bg);
}

bool BarAt(const pty::Session& s, int column, int row) {
  return HasLook(s, column, row, kYellow, kBlack);
}

void WaitOrFail(pty::Session& s, const std::function<bool()>& done, const std::string& what) {
  if (!s.WaitFor(done, kDeadline)) CannotRun("never shown: " + what, &s);
}

// Reads what is left of a frame: returns after 20 ms without output.
void Settle(pty::Session& s) { s.Drain(milliseconds(500), milliseconds(20)); }

void WaitForStartup(pty::Session& s) {
  WaitOrFail(
      s, [&] { return e2e::ShowsStartupScreen(s); }, "the start-up screen");
}

void EndWithEsc(pty::Session& s) {
  s.Key(VTERM_KEY_ESCAPE);
  if (!s.WaitExit(kDeadline)) CannotRun("the editor did not end on Esc", &s);
}

// --- start-up --------------------------------------------------------------

// The keyboard question with the request behind it, and the push of flag 1.
constexpr std::string_view kKeyboardQuestions = "\x1b[?u\x1b[c";
constexpr std::string_view kKeyboardPush = "\x1b[>1u";

std::string WithoutEvery(std::string bytes, std::string_view part) {
  for (std::size_t at; (at = bytes.find(part)) != std::string::npos;) bytes.erase(at, part.size());
  return bytes;
}

struct Startup {
  std::vector<double> editor_ms, cat_ms;
  std::vector<double> unanswered_ms;  // on a terminal that never answers the width question
  std::string first_frame;            // the editor's bytes up to the complete screen
  // The same on a terminal with the keyboard protocol, its push left out.
  std::string first_frame_keyboard_protocol;
};

Startup MeasureStartup(const Config& config) {
  Startup result;
  for (int run = 0; run < config.startup_runs; ++run) {
    pty::TempDir dir;
    const auto start = Clock::now();
    pty::Session s(EditorOptions(config, dir));
    s.Record(run == 0);
    WaitForStartup(s);
    result.editor_ms.push_back(MsSince(start));
    if (run == 0) result.first_frame = s.output();
    EndWithEsc(s);
  }
  {
    pty::TempDir dir;
    pty::Options options = EditorOptions(config, dir);
    options.keyboard_protocol = true;
    pty::Session s(options);
    s.Record(true);
    WaitForStartup(s);
    result.first_frame_keyboard_protocol = WithoutEvery(s.output(), kKeyboardPush);
    EndWithEsc(s);
  }
  for (int run = 0; run < config.startup_runs; ++run) {
    pty::TempDir dir;
    pty::Options options = EditorOptions(config, dir);
    options.cursor_reports = pty::CursorReports::kNever;
    const auto start = Clock::now();
    pty::Session s(options);
    WaitForStartup(s);
    result.unanswered_ms.push_back(MsSince(start));
    EndWithEsc(s);
  }
  // The same bytes from `cat`, on the same terminal, read the same way: what
  // the start-up would cost if the editor did nothing but write its frame.
  pty::TempDir dir;
  const std::string frame_file = dir.File("first-frame");
  // Without the keyboard questions: the terminal's answers would be echoed
  // by cat's terminal onto the screen, and they draw nothing.
  pty::WriteFile(frame_file, WithoutEvery(result.first_frame, kKeyboardQuestions));
  for (int run = 0; run < config.startup_runs; ++run) {
    pty::Options options;
    options.program = "/bin/cat";
    options.args = {frame_file};
    // An answer would be echoed by cat's terminal onto the screen.
    options.cursor_reports = pty::CursorReports::kNever;
    options.working_directory = dir.path();
    const auto start = Clock::now();
    pty::Session s(options);
    WaitOrFail(
        s, [&] { return e2e::ShowsStartupScreen(s); }, "the start-up screen from cat");
    result.cat_ms.push_back(MsSince(start));
    s.WaitExit(kDeadline);
  }
  return result;
}

// --- first frame -------------------------------------------------------------

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// Bytes of the shortest SGR that sets the colours that changed: ESC [ and
// "38;5;N" and/or "48;5;M" (or "38;2;R;G;B" for a direct colour), then m.
std::size_t SgrBytes(const pty::Cell& from, const pty::Cell& to, bool first) {
  const auto part = [](bool fg, const pty::Cell& c) -> std::size_t {
    const int index = fg ? c.fg_index : c.bg_index;
    const pty::Rgb rgb = fg ? c.fg : c.bg;
    if (index >= 0) return 5 + static_cast<std::size_t>(Digits(index));
    return 5 + static_cast<std::size_t>(Digits(rgb.r) + 1 + Digits(rgb.g) + 1 + Digits(rgb.b));
  };
  const bool fg = first || from.fg != to.fg || from.fg_index != to.fg_index;
  const bool bg = first || from.bg != to.bg || from.bg_index != to.bg_index;
  std::size_t bytes = 3;  // ESC [ ... m
  if (fg) bytes += part(true, to);
  if (bg) bytes += part(false, to) + (fg ? 1 : 0);
  return bytes;
}

struct FrameBound {
  std::size_t glyph_bytes = 0, sgr_bytes = 0, move_bytes = 0, attribute_changes = 0;
  std::size_t Total() const { return glyph_bytes + sgr_bytes + move_bytes; }
};

// What any program must send for this screen: every glyph in UTF-8, one SGR
// per change of colours along the rows, one cursor move (ESC [ row H) per row.
FrameBound LowerBound(const pty::Session& s) {
  FrameBound bound;
  pty::Cell previous;
  bool first = true;
  for (int row = 1; row <= 50; ++row) {
    bound.move_bytes += 3 + static_cast<std::size_t>(Digits(row));
    for (int column = 1; column <= 80; ++column) {
      const pty::Cell cell = s.CellAt(column, row);
      bound.glyph_bytes += cell.ch.size();
      const bool changed = first || cell.fg != previous.fg || cell.bg != previous.bg ||
                           cell.fg_index != previous.fg_index || cell.bg_index != previous.bg_index;
      if (changed) {
        bound.sgr_bytes += SgrBytes(previous, cell, first);
        ++bound.attribute_changes;
      }
      previous = cell;
      first = false;
    }
  }
  return bound;
}

std::vector<pty::Cell> Cells(const pty::Session& s) {
  std::vector<pty::Cell> cells;
  for (int row = 1; row <= s.rows(); ++row) {
    for (int column = 1; column <= s.columns(); ++column) cells.push_back(s.CellAt(column, row));
  }
  return cells;
}

bool SameLook(const pty::Cell& a, const pty::Cell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.fg_index == b.fg_index && a.bg_index == b.bg_index &&
         a.bold == b.bold && a.reverse == b.reverse && a.underline == b.underline;
}

// The same screen written with xterm-256color's fill commands, from a
// screen cleared in the look of most of its blanks (bce). Each row that has
// anything to write: one ESC [ row H; along it, runs of equal cells: the
// shortest SGR per change of colours (as the lower bound), the run's glyph
// once and the rest as a repeat (ESC [ n b) where that is shorter, the
// glyph is ASCII and `repeats` (the terminal has shown that it repeats:
// not yet in the first frame); a run of
// blanks in the cleared look costs nothing at the end of a row and a move
// (ESC [ n C) elsewhere; other blanks that end a row may be an erase
// (ESC [ n X).
std::size_t FillEncoding(const std::vector<pty::Cell>& cells, int rows, int columns, bool repeats) {
  std::vector<std::pair<pty::Cell, int>> blank_looks;
  for (const pty::Cell& cell : cells) {
    if (cell.ch != " ") continue;
    auto known = std::find_if(blank_looks.begin(), blank_looks.end(),
                              [&](const auto& look) { return SameLook(look.first, cell); });
    if (known == blank_looks.end()) {
      blank_looks.push_back({cell, 1});
    } else {
      ++known->second;
    }
  }
  pty::Cell cleared;
  int most = 0;
  for (const auto& [look, count] : blank_looks) {
    if (count > most) {
      cleared = look;
      most = count;
    }
  }
  std::size_t bytes = SgrBytes(cleared, cleared, true);  // set before the clear
  pty::Cell current = cleared;
  for (int row = 0; row < rows; ++row) {
    const auto at = [&](int column) -> const pty::Cell& {
      return cells[static_cast<std::size_t>(row * columns + column)];
    };
    bool moved = false;
    std::size_t skipped = 0;  // blanks in the cleared look since the last write
    for (int column = 0; column < columns;) {
      int run = 1;
      while (column + run < columns && at(column + run) == at(column)) ++run;
      const pty::Cell& cell = at(column);
      const bool blank = cell.ch == " ";
      if (blank && SameLook(cell, cleared)) {
        skipped += static_cast<std::size_t>(run);
        column += run;
        continue;
      }
      if (!moved) {
        bytes += 3 + static_cast<std::size_t>(Digits(row + 1));
        moved = true;
      } else if (skipped > 0) {
        bytes += std::min(skipped, 3 + static_cast<std::size_t>(Digits(static_cast<int>(skipped))));
      }
      skipped = 0;
      if (!SameLook(cell, current)) bytes += SgrBytes(current, cell, false);
      current = cell;
      const std::size_t glyph = cell.ch.size();
      const bool repeatable = repeats && glyph == 1;  // a repeat of ASCII only, as tmux takes it
      std::size_t run_bytes =
          glyph + std::min(static_cast<std::size_t>(run - 1) * glyph,
                           run > 1 && repeatable ? 3 + static_cast<std::size_t>(Digits(run - 1))
                                                 : static_cast<std::size_t>(run - 1) * glyph);
      if (blank && column + run == columns) {
        run_bytes = std::min(run_bytes, 3 + static_cast<std::size_t>(Digits(run)));
      }
      bytes += run_bytes;
      column += run;
    }
  }
  return bytes;
}

// --- one long session: steps, latency, idle, memory ---------------------------

struct SessionFigures {
  std::vector<double> down_bytes, left_right_bytes, edit_bytes, help_open_bytes, help_close_bytes;
  FrameBound bound;
  std::size_t fill_encoding = 0;         // with repeats
  std::size_t fill_encoding_no_rep = 0;  // without, as the first frame must go
  double repaint_bytes = 0;              // the whole start-up screen again, once repeats were shown
  std::vector<pty::Cell> before_help, help;  // the screens of the first help open
  std::vector<double> down_ms, up_ms;
  long idle_ticks = 0;
  long idle_switches = 0;
  std::uint64_t idle_bytes = 0;
  long peak_rss_kb = 0;
};

// utime + stime of a process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) CannotRun("cannot read /proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// A "Name: value" line of /proc/<pid>/status, as a number.
long StatusValue(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
  }
  CannotRun("no " + name + " in /proc/" + std::to_string(pid) + "/status");
}

void MoveBarLeft(pty::Session& s, int row) {
  s.Key(VTERM_KEY_LEFT);
  WaitOrFail(
      s, [&] { return BarAt(s, 59, row); }, "bar on the left");
}

// Enters edit mode on the foreground cell of `row`, where the bar is, and
// gives the value it shows before any step.
std::string EnterEdit(pty::Session& s, int row) {
  s.Key(VTERM_KEY_ENTER);
  WaitOrFail(
      s, [&] { return HasLook(s, 59, row, kWhite, kBlue); }, "the edit look");
  return s.Text(59, row, 2);
}

// Bytes the terminal receives for one key, until its change shows and the
// output has settled.
double StepBytes(pty::Session& s, const std::function<void()>& press,
                 const std::function<bool()>& shown, const std::string& what) {
  Settle(s);
  const std::uint64_t before = s.bytes_read();
  press();
  WaitOrFail(s, shown, what);
  Settle(s);
  return static_cast<double>(s.bytes_read() - before);
}

SessionFigures MeasureSession(const Config& config) {
  SessionFigures f;
  pty::TempDir dir;
  pty::Session s(EditorOptions(config, dir));
  WaitForStartup(s);
  Settle(s);
  f.bound = LowerBound(s);
  f.fill_encoding = FillEncoding(Cells(s), s.rows(), s.columns(), true);
  f.fill_encoding_no_rep = FillEncoding(Cells(s), s.rows(), s.columns(), false);
  // The whole screen once more, now that the terminal has answered the
  // repeat probe: drawn again after a resize away and back.
  s.Resize(80, 49);
  WaitOrFail(
      s, [&] { return s.RowText(49).find("this terminal is 80 x 49.") != std::string::npos; },
      "the size notice");
  Settle(s);
  {
    const std::uint64_t before = s.bytes_read();
    s.Resize(80, 50);
    WaitForStartup(s);
    Settle(s);
    f.repaint_bytes = static_cast<double>(s.bytes_read() - before);
  }

  int row = 8;
  for (int i = 0; i < config.step_repetitions && row < 42; ++i, ++row) {
    f.down_bytes.push_back(StepBytes(
        s, [&] { s.Key(VTERM_KEY_DOWN); }, [&] { return BarAt(s, 73, row + 1); },
        "bar moved down"));
  }
  int column = 73;
  for (int i = 0; i < config.step_repetitions; ++i) {
    const bool left = column == 73;
    column = left ? 59 : 73;
    f.left_right_bytes.push_back(StepBytes(
        s, [&] { s.Key(left ? VTERM_KEY_LEFT : VTERM_KEY_RIGHT); },
        [&] { return BarAt(s, column, row); }, "bar moved across"));
  }
  // Edit a foreground cell of the rows 14-32 (all editable), stepping up
  // and down so the value stays in range.
  if (column != 59) MoveBarLeft(s, row);
  const std::string start_value = EnterEdit(s, row);
  for (int i = 0; i < config.step_repetitions; ++i) {
    const bool up = i % 2 == 0;
    f.edit_bytes.push_back(StepBytes(
        s, [&] { s.Key(up ? VTERM_KEY_UP : VTERM_KEY_DOWN); },
        [&] { return (s.Text(59, row, 2) != start_value) == up; }, "the edited value"));
  }
  s.Key(VTERM_KEY_ENTER);
  Settle(s);
  for (int i = 0; i < config.help_repetitions; ++i) {
    const std::string under_title = s.Text(32, 3, 12);
    if (i == 0) f.before_help = Cells(s);
    f.help_open_bytes.push_back(StepBytes(
        s, [&] { s.Char('H'); },
        [&] {
          return s.Text(32, 3, 12) == "GENERAL HELP" && s.Text(30, 48, 19) == "Any Key to Continue";
        },
        "the help window"));
    if (i == 0) f.help = Cells(s);
    f.help_close_bytes.push_back(StepBytes(
        s, [&] { s.Char('x'); }, [&] { return s.Text(32, 3, 12) == under_title; },
        "the screen after help"));
  }

  // Latency: from the write of the key to the bar on its new row.
  bool down = row < 42;
  for (int i = 0; i < config.latency_keys; ++i) {
    if (row == 42) down = false;
    if (row == 8) down = true;
    const int next = down ? row + 1 : row - 1;
    const auto start = Clock::now();
    s.Key(down ? VTERM_KEY_DOWN : VTERM_KEY_UP);
    WaitOrFail(
        s, [&] { return BarAt(s, 59, next) && !BarAt(s, 59, row); }, "the bar moved");
    (down ? f.down_ms : f.up_ms).push_back(MsSince(start));
    row = next;
    s.Drain(milliseconds(50), milliseconds(1));
  }

  // Idle: nothing but waiting for a key.
  Settle(s);
  const long ticks = CpuTicks(s.pid());
  const long switches = StatusValue(s.pid(), "voluntary_ctxt_switches") +
                        StatusValue(s.pid(), "nonvoluntary_ctxt_switches");
  const std::uint64_t bytes = s.bytes_read();
  s.Drain(milliseconds(config.idle_seconds * 1000), milliseconds(config.idle_seconds * 1000));
  f.idle_ticks = CpuTicks(s.pid()) - ticks;
  f.idle_switches = StatusValue(s.pid(), "voluntary_ctxt_switches") +
                    StatusValue(s.pid(), "nonvoluntary_ctxt_switches") - switches;
  f.idle_bytes = s.bytes_read() - bytes;
  f.peak_rss_kb = StatusValue(s.pid(), "VmHWM");
  EndWithEsc(s);
  return f;
}

// --- the same screens through ncurses -------------------------------------------

// Glyph and look as drawn; colours by palette entry, as ncurses is given
// them (the editor may have set the entries 0-15 to other colours).
bool SameDrawnCell(const pty::Cell& a, const pty::Cell& b) {
  const bool colours = a.fg_index >= 0 && b.fg_index >= 0 && a.bg_index >= 0 && b.bg_index >= 0
                           ? a.fg_index == b.fg_index && a.bg_index == b.bg_index
                           : a.fg == b.fg && a.bg == b.bg;
  return colours && a.ch == b.ch && a.default_fg == b.default_fg && a.default_bg == b.default_bg &&
         a.bold == b.bold && a.reverse == b.reverse && a.underline == b.underline;
}

bool Shows(const pty::Session& s, const std::vector<pty::Cell>& screen) {
  const std::vector<pty::Cell> shown = Cells(s);
  if (shown.size() != screen.size()) return false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (!SameDrawnCell(shown[i], screen[i])) return false;
  }
  return true;
}

// Bytes that ncurses sends on an identical pseudo-terminal to turn `from`
// into `to`, drawn by ncurses_replay.
double NcursesStepBytes(const std::vector<pty::Cell>& from, const std::vector<pty::Cell>& to) {
  pty::TempDir dir;
  const std::string file = dir.path() + "/screens";
  {
    std::ofstream out(file);
    out << "2 50 80\n";
    for (const auto* screen : {&from, &to}) {
      for (const pty::Cell& cell : *screen) {
        if (cell.fg_index < 0 && !cell.default_fg) CannotRun("a direct colour on the screen");
        if (cell.bg_index < 0 && !cell.default_bg) CannotRun("a direct colour on the screen");
        out << (cell.default_fg ? -1 : cell.fg_index) << ' '
            << (cell.default_bg ? -1 : cell.bg_index) << ' ' << cell.bold << ' ' << cell.reverse
            << ' ' << cell.underline << ' ';
        for (unsigned char c : cell.ch) {
          static constexpr char kHex[] = "0123456789abcdef";
          out << kHex[c >> 4] << kHex[c & 15];
        }
        out << '\n';
      }
    }
  }
  pty::Options options;
  options.program = HUE_NCURSES_REPLAY;
  options.args = {file};
  pty::Session s(options);
  WaitOrFail(
      s, [&] { return Shows(s, from); }, "the screen under the help window, through ncurses");
  const double bytes = StepBytes(
      s, [&] { s.Char('x'); }, [&] { return Shows(s, to); }, "the help window, through ncurses");
  s.Char('x');
  if (!s.WaitExit(kDeadline)) CannotRun("ncurses_replay did not end", &s);
  return bytes;
}

// --- a large terminal ---------------------------------------------------------

// The start-up screen in the top-left 80 x 50 of a terminal of any size.
bool ShowsStartupCorner(const pty::Session& s) {
  const auto& rows = e2e::StartupRows();
  for (int row = 50; row >= 1; --row) {
    if (s.Text(1, row, 80) != rows[static_cast<std::size_t>(row - 1)]) return false;
  }
  return BarAt(s, 73, 8);
}

// VmHWM after the start-up, bar moves and the help window on a terminal of
// `columns` x `rows`: what the program keeps must not grow with the terminal.
long LargeTerminalPeakRssKb(const Config& config, int columns, int rows) {
  pty::TempDir dir;
  pty::Options options = EditorOptions(config, dir);
  options.columns = columns;
  options.rows = rows;
  pty::Session s(options);
  WaitOrFail(
      s, [&] { return ShowsStartupCorner(s); }, "the start-up screen on a large terminal");
  for (int row = 9; row <= 12; ++row) {
    s.Key(VTERM_KEY_DOWN);
    WaitOrFail(
        s, [&] { return BarAt(s, 73, row); }, "bar moved down");
  }
  s.Char('H');
  WaitOrFail(
      s, [&] { return s.Text(30, 48, 19) == "Any Key to Continue"; }, "the help window");
  s.Char('x');
  WaitOrFail(
      s, [&] { return BarAt(s, 73, 12); }, "the screen after help");
  Settle(s);
  const long kb = StatusValue(s.pid(), "VmHWM");
  EndWithEsc(s);
  return kb;
}

// --- the live sample beside the screen ---------------------------------------

constexpr int kPanelColumns = 120;  // 80 for the screen, 40 for the sample

struct PanelFigures {
  std::vector<double> down_bytes, down_bound, down_cells;
  std::vector<double> edit_bytes, edit_bound, edit_cells;
};

// The changed cells sent on their own: their glyphs, one cursor move
// (ESC [ row ; column H) per run of changed cells along a row, one SGR per
// change of colours. A writer that resends a short gap of unchanged cells
// instead of moving can do better.
std::size_t ChangeBound(const std::vector<pty::Cell>& before, const std::vector<pty::Cell>& after,
                        int columns, std::size_t& changed) {
  std::size_t bytes = 0;
  changed = 0;
  pty::Cell look;
  bool first = true;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (before[i] == after[i]) continue;
    const int row = static_cast<int>(i) / columns + 1, column = static_cast<int>(i) % columns + 1;
    if (i == 0 || before[i - 1] == after[i - 1] || column == 1) {
      bytes += 4 + static_cast<std::size_t>(Digits(row) + Digits(column));
    }
    const pty::Cell& cell = after[i];
    if (first || cell.fg != look.fg || cell.bg != look.bg || cell.fg_index != look.fg_index ||
        cell.bg_index != look.bg_index) {
      bytes += SgrBytes(look, cell, first);
    }
    bytes += cell.ch.size();
    look = cell;
    first = false;
    ++changed;
  }
  return bytes;
}

// Bytes, their bound and the changed cells of one key.
void PanelStep(pty::Session& s, const std::function<void()>& press,
               const std::function<bool()>& shown, const std::string& what,
               std::vector<double>& bytes, std::vector<double>& bound, std::vector<double>& cells) {
  Settle(s);
  const std::vector<pty::Cell> before = Cells(s);
  const std::uint64_t start = s.bytes_read();
  press();
  WaitOrFail(s, shown, what);
  Settle(s);
  bytes.push_back(static_cast<double>(s.bytes_read() - start));
  std::size_t changed = 0;
  bound.push_back(static_cast<double>(ChangeBound(before, Cells(s), s.columns(), changed)));
  cells.push_back(static_cast<double>(changed));
}

// Down keys from grid row 0, each moving the sample's marks, then edit steps
// on the name of an unpaid entry, each repainting its field in the sample.
PanelFigures MeasurePanel(const Config& config) {
  PanelFigures f;
  pty::TempDir dir;
  pty::Options options = EditorOptions(config, dir);
  options.columns = kPanelColumns;
  pty::Session s(options);
  WaitOrFail(
      s,
      [&] {
        return ShowsStartupCorner(s) &&
               s.Text(82, 1, 37) == "Kelvarnstoke's lists in these colours";
      },
      "the start-up screen with the live sample");
  int row = 8;
  for (int i = 0; i < config.step_repetitions && row < 18; ++i, ++row) {
    PanelStep(
        s, [&] { s.Key(VTERM_KEY_DOWN); }, [&] { return BarAt(s, 73, row + 1); }, "bar moved down",
        f.down_bytes, f.down_bound, f.down_cells);
  }
  MoveBarLeft(s, row);
  const std::string start_value = EnterEdit(s, row);
  for (int i = 0; i < config.step_repetitions; ++i) {
    const bool up = i % 2 == 0;
    PanelStep(
        s, [&] { s.Key(up ? VTERM_KEY_UP : VTERM_KEY_DOWN); },
        [&] { return (s.Text(59, row, 2) != start_value) == up; }, "the edited value", f.edit_bytes,
        f.edit_bound, f.edit_cells);
  }
  s.Key(VTERM_KEY_ENTER);
  Settle(s);
  EndWithEsc(s);
  return f;
}

// --- Esc to exit ---------------------------------------------------------------

// `keyboard_protocol`: on a terminal with the progressive keyboard
// enhancement, once the program has pushed its flag; Esc is then CSI 27 u.
std::vector<double> MeasureEscToExit(const Config& config, bool keyboard_protocol) {
  std::vector<double> ms;
  for (int run = 0; run < config.esc_runs; ++run) {
    pty::TempDir dir;
    pty::Options options = EditorOptions(config, dir);
    options.keyboard_protocol = keyboard_protocol;
    pty::Session s(options);
    WaitForStartup(s);
    if (keyboard_protocol) {
      WaitOrFail(
          s, [&] { return s.keyboard_flags(true) == 1; }, "the keyboard flag pushed");
    }
    Settle(s);
    const std::string esc = s.KeyBytes(VTERM_KEY_ESCAPE);
    const auto start = Clock::now();
    s.Send(esc);
    if (!s.WaitExit(kDeadline)) CannotRun("the editor did not end on Esc", &s);
    ms.push_back(MsSince(start));
  }
  return ms;
}

// --- report ------------------------------------------------------------------

std::string CpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown CPU";
}

std::vector<Result> Measure(const Config& config) {
  std::vector<Result> results;
  const Startup startup = MeasureStartup(config);
  {
    const double editor = bench::Median(startup.editor_ms), cat = bench::Median(startup.cat_ms);
    const double ratio = editor / cat;
    results.push_back({"startup",
                       "start-up to complete screen, median (min-max)",
                       Format("%.2f ms (%.2f-%.2f)", editor, bench::Min(startup.editor_ms),
                              bench::Max(startup.editor_ms)),
                       Format("<= 3x cat %.2f ms (now %.1fx)", cat, ratio),
                       ratio <= 3.0,
                       {{"median_ms", editor},
                        {"min_ms", bench::Min(startup.editor_ms)},
                        {"max_ms", bench::Max(startup.editor_ms)},
                        {"cat_median_ms", cat},
                        {"cat_min_ms", bench::Min(startup.cat_ms)},
                        {"cat_max_ms", bench::Max(startup.cat_ms)},
                        {"ratio", ratio}}});
    const double unanswered = bench::Median(startup.unanswered_ms);
    results.push_back({"startup_unanswered",
                       "start-up, unanswered probe, median (min-max)",
                       Format("%.2f ms (%.2f-%.2f)", unanswered, bench::Min(startup.unanswered_ms),
                              bench::Max(startup.unanswered_ms)),
                       Format("<= 3x cat %.2f ms (now %.1fx)", cat, unanswered / cat),
                       unanswered / cat <= 3.0,
                       {{"median_ms", unanswered},
                        {"min_ms", bench::Min(startup.unanswered_ms)},
                        {"max_ms", bench::Max(startup.unanswered_ms)},
                        {"ratio", unanswered / cat}}});
  }

  const SessionFigures f = MeasureSession(config);
  {
    const double bytes = static_cast<double>(startup.first_frame.size());
    const double bound = static_cast<double>(f.bound.Total());
    results.push_back({"first_frame",
                       "first-frame bytes",
                       Format("%.0f B", bytes),
                       Format("<= 1.3x bound %.0f B (now %.2fx)", bound, bytes / bound),
                       bytes <= 1.3 * bound,
                       {{"bytes", bytes},
                        {"lower_bound", bound},
                        {"bound_glyph_bytes", static_cast<double>(f.bound.glyph_bytes)},
                        {"bound_sgr_bytes", static_cast<double>(f.bound.sgr_bytes)},
                        {"bound_move_bytes", static_cast<double>(f.bound.move_bytes)},
                        {"attribute_changes", static_cast<double>(f.bound.attribute_changes)},
                        {"ratio", bytes / bound}}});
    // The first frame goes out before the terminal has shown that it
    // repeats: against the fill commands without rep.
    const double fill_no_rep = static_cast<double>(f.fill_encoding_no_rep);
    results.push_back(
        {"first_frame_fill",
         "first-frame bytes, against fills without rep",
         Format("%.0f B", bytes),
         Format("<= 1.1x with fills %.0f B (now %.2fx)", fill_no_rep, bytes / fill_no_rep),
         bytes <= 1.1 * fill_no_rep,
         {{"bytes", bytes},
          {"fill_encoding_without_rep", fill_no_rep},
          {"ratio", bytes / fill_no_rep}}});
    const double fill = static_cast<double>(f.fill_encoding);
    const double repaint = f.repaint_bytes;
    results.push_back({"repaint_after_rep",
                       "whole frame once rep was shown (resized back)",
                       Format("%.0f B", repaint),
                       Format("<= 1.1x with fills %.0f B (now %.2fx)", fill, repaint / fill),
                       repaint <= 1.1 * fill,
                       {{"bytes", repaint}, {"fill_encoding", fill}, {"ratio", repaint / fill}}});
  }
  {
    // The first frame is what it was before the keyboard question, plus the
    // question: the same bytes whether or not the terminal has the protocol.
    std::string without = startup.first_frame;
    int questions = 0;
    for (std::size_t at; (at = without.find(kKeyboardQuestions)) != std::string::npos;
         ++questions) {
      without.erase(at, kKeyboardQuestions.size());
    }
    const bool same = startup.first_frame == startup.first_frame_keyboard_protocol;
    results.push_back(
        {"first_frame_keyboard_question",
         "first frame: the keyboard question",
         Format("%.0f B in %.0f, %.0f B besides",
                static_cast<double>(questions * kKeyboardQuestions.size()), questions,
                static_cast<double>(without.size())),
         same ? "once, same with the protocol" : "once, same with the protocol (NOT)",
         questions == 1 && same,
         {{"question_bytes", static_cast<double>(questions * kKeyboardQuestions.size())},
          {"questions", static_cast<double>(questions)},
          {"bytes_besides", static_cast<double>(without.size())},
          {"same_with_protocol", same ? 1.0 : 0.0}}});
  }
  const auto step = [&](const char* id, const char* label, const std::vector<double>& bytes,
                        std::optional<double> limit) {
    Result r{
        id,
        label,
        Format("%.0f B (%.0f-%.0f)", bench::Median(bytes), bench::Min(bytes), bench::Max(bytes)),
        limit ? Format("<= %.0f B", *limit) : "-",
        limit ? std::optional<bool>(bench::Median(bytes) <= *limit) : std::nullopt,
        {{"median_bytes", bench::Median(bytes)},
         {"min_bytes", bench::Min(bytes)},
         {"max_bytes", bench::Max(bytes)}}};
    results.push_back(r);
  };
  step("bytes_down", "bytes per Down, median (min-max)", f.down_bytes, 160);
  step("bytes_left_right", "bytes per Left/Right, median (min-max)", f.left_right_bytes,
       std::nullopt);
  step("bytes_edit_step", "bytes per edit step (Up/Down)", f.edit_bytes, std::nullopt);
  {
    const double help = bench::Median(f.help_open_bytes);
    const double ncurses = NcursesStepBytes(f.before_help, f.help);
    results.push_back({"bytes_help_open",
                       "bytes per help open",
                       Format("%.0f B (%.0f-%.0f)", help, bench::Min(f.help_open_bytes),
                              bench::Max(f.help_open_bytes)),
                       Format("<= ncurses %.0f B (now %.2fx)", ncurses, help / ncurses),
                       help <= ncurses,
                       {{"median_bytes", help},
                        {"min_bytes", bench::Min(f.help_open_bytes)},
                        {"max_bytes", bench::Max(f.help_open_bytes)},
                        {"ncurses_bytes", ncurses},
                        {"ratio", help / ncurses}}});
  }
  step("bytes_help_close", "bytes per help close", f.help_close_bytes, std::nullopt);

  {
    std::vector<double> all = f.down_ms;
    all.insert(all.end(), f.up_ms.begin(), f.up_ms.end());
    const double p50 = bench::Median(all), p99 = bench::Percentile(all, 0.99);
    results.push_back({"latency",
                       "key-to-screen, Down/Up, p50 / p99",
                       Format("%.3f / %.3f ms", p50, p99),
                       "p50 <= 1 ms, p99 <= 5 ms",
                       p50 <= 1.0 && p99 <= 5.0,
                       {{"keys", static_cast<double>(all.size())},
                        {"p50_ms", p50},
                        {"p99_ms", p99},
                        {"max_ms", bench::Max(all)},
                        {"down_p50_ms", bench::Median(f.down_ms)},
                        {"down_p99_ms", bench::Percentile(f.down_ms, 0.99)},
                        {"up_p50_ms", bench::Median(f.up_ms)},
                        {"up_p99_ms", bench::Percentile(f.up_ms, 0.99)}}});
  }

  const std::vector<double> esc = MeasureEscToExit(config, false);
  results.push_back({"esc_to_exit",
                     "Esc to process end, median (max)",
                     Format("%.1f ms (%.1f)", bench::Median(esc), bench::Max(esc)),
                     "<= 60 ms",
                     bench::Median(esc) <= 60.0,
                     {{"median_ms", bench::Median(esc)},
                      {"min_ms", bench::Min(esc)},
                      {"max_ms", bench::Max(esc)}}});
  const std::vector<double> esc_u = MeasureEscToExit(config, true);
  results.push_back({"esc_to_exit_keyboard_protocol",
                     "Esc (CSI 27 u) to end, keyboard protocol",
                     Format("%.1f ms (%.1f)", bench::Median(esc_u), bench::Max(esc_u)),
                     "<= 5 ms",
                     bench::Median(esc_u) <= 5.0,
                     {{"median_ms", bench::Median(esc_u)},
                      {"min_ms", bench::Min(esc_u)},
                      {"max_ms", bench::Max(esc_u)}}});

  results.push_back(
      {"idle_cpu",
       Format("CPU while waiting %.0f s for a key", config.idle_seconds),
       Format("%.0f ticks, %.0f wake-ups, %.0f B", static_cast<double>(f.idle_ticks),
              static_cast<double>(f.idle_switches), static_cast<double>(f.idle_bytes)),
       "0 ticks",
       f.idle_ticks == 0,
       {{"ticks", static_cast<double>(f.idle_ticks)},
        {"tick_hz", static_cast<double>(sysconf(_SC_CLK_TCK))},
        {"context_switches", static_cast<double>(f.idle_switches)},
        {"bytes_written", static_cast<double>(f.idle_bytes)},
        {"seconds", static_cast<double>(config.idle_seconds)}}});
  results.push_back({"peak_rss",
                     "peak RSS (VmHWM)",
                     Format("%.2f MB", static_cast<double>(f.peak_rss_kb) / 1024.0),
                     "<= 6 MB",
                     f.peak_rss_kb <= 6 * 1024,
                     {{"kilobytes", static_cast<double>(f.peak_rss_kb)}}});
  const PanelFigures panel = MeasurePanel(config);
  const auto panel_step = [&](const char* id, const char* label, const std::vector<double>& bytes,
                              const std::vector<double>& bound, const std::vector<double>& cells) {
    const double median = bench::Median(bytes), median_bound = bench::Median(bound);
    results.push_back({id,
                       label,
                       Format("%.0f B (%.0f-%.0f)", median, bench::Min(bytes), bench::Max(bytes)),
                       Format("<= 1.3x cells alone %.0f B, %.0f cells (now %.2fx)", median_bound,
                              bench::Median(cells), median / median_bound),
                       median <= 1.3 * median_bound,
                       {{"median_bytes", median},
                        {"min_bytes", bench::Min(bytes)},
                        {"max_bytes", bench::Max(bytes)},
                        {"median_cells_alone_bytes", median_bound},
                        {"median_changed_cells", bench::Median(cells)}}});
  };
  panel_step("bytes_down_panel", "bytes per Down, live sample (120 x 50)", panel.down_bytes,
             panel.down_bound, panel.down_cells);
  panel_step("bytes_edit_step_panel", "bytes per edit step, live sample (120 x 50)",
             panel.edit_bytes, panel.edit_bound, panel.edit_cells);
  const long large_kb = LargeTerminalPeakRssKb(config, 1000, 400);
  results.push_back({"peak_rss_1000x400",
                     "peak RSS on a 1000 x 400 terminal",
                     Format("%.2f MB", static_cast<double>(large_kb) / 1024.0),
                     "<= 6 MB",
                     large_kb <= 6 * 1024,
                     {{"kilobytes", static_cast<double>(large_kb)}}});
  return results;
}

void PrintTable(FILE* out, const Config& config, const std::vector<Result>& results) {
  std::fprintf(out, "Huecrafterium benchmarks: %s, 80 x 50, TERM=xterm-256color, C.UTF-8%s\n",
               CpuModel().c_str(), config.quick ? ", quick" : "");
  std::fprintf(out, "%-46s %-28s %-36s %s\n", "measure", "value", "target", "");
  for (const Result& r : results) {
    const char* verdict = !r.met ? "" : *r.met ? "ok" : "MISSED";
    std::fprintf(out, "%-46s %-28s %-36s %s\n", r.label.c_str(), r.value.c_str(), r.target.c_str(),
                 verdict);
  }
}

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

void PrintJson(const Config& config, const std::vector<Result>& results) {
  std::printf("{\n  \"cpu\": %s,\n  \"quick\": %s,\n  \"results\": {\n",
              JsonString(CpuModel()).c_str(), config.quick ? "true" : "false");
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Result& r = results[i];
    std::printf("    %s: {\"target\": %s, \"met\": %s", JsonString(r.id).c_str(),
                JsonString(r.target).c_str(),
                !r.met   ? "null"
                : *r.met ? "true"
                         : "false");
    for (const auto& [name, value] : r.numbers) {
      std::printf(", %s: %.6g", JsonString(name).c_str(), value);
    }
    std::printf("}%s\n", i + 1 < results.size() ? "," : "");
  }
  std::printf("  }\n}\n");
}

}  // namespace

int main(int argc, char** argv) {
  Config config;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick") {
      config.quick = true;
      config.startup_runs = 5;
      config.step_repetitions = 6;
      config.help_repetitions = 3;
      config.latency_keys = 100;
      config.esc_runs = 5;
      config.idle_seconds = 2;
    } else if (arg == "--json") {
      config.json = true;
    } else if (arg == "--program" && i + 1 < argc) {
      config.program = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--quick] [--json] [--program PATH]\n", argv[0]);
      return 1;
    }
  }
  if (access(config.program.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "huebench: cannot run %s: %s\n", config.program.c_str(),
                 std::strerror(errno));
    return 1;
  }
  try {
    const std::vector<Result> results = Measure(config);
    PrintTable(config.json ? stderr : stdout, config, results);
    if (config.json) PrintJson(config, results);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "huebench: cannot measure: %s\n", e.what());
    return 1;
  }
  return 0;
}

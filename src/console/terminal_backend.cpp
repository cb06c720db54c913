// The only file that talks to the terminal library. ncurses lays out the
// cells and diffs them against what the terminal shows; input never goes
// through it: keys are read with read(2) and decoded by KeyDecoder, so there
// is no keypad translation and no ESCDELAY wait.
#define NCURSES_WIDECHAR 1
#include "console/terminal_backend.h"

#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
// terminfo names its capabilities with macros; these two clash with ours.
#undef columns
#undef lines
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/glyph_fallback.h"
#include "console/key_decoder.h"
#include "console/pc_colors.h"
#include "console/session_signals.h"
#include "console/viewport.h"

namespace {

constexpr int kProgramRows = TextScreen::kMaxRows;
constexpr int kColumns = TextScreen::kColumns;

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes everything or gives up on the first real error: a terminal that
// has gone away must not stop the program from ending properly.
void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool LocaleIsUtf8() {
  std::string codeset = nl_langinfo(CODESET);
  for (char& c : codeset) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return codeset == "UTF-8" || codeset == "UTF8";
}

// The bytes of `c` in the locale's character set, or nothing when the
// locale cannot show it in one column.
std::optional<std::string> LocaleBytes(char32_t c) {
  const auto wide = static_cast<wchar_t>(c);
  if (wcwidth(wide) != 1) return std::nullopt;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, wide, &state);
  if (length == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(bytes, length);
}

// A terminfo string with its padding worked out, ready to write; empty when
// the terminal lacks the capability.
std::string* capture_target = nullptr;
int CaptureChar(int c) {
  capture_target->push_back(static_cast<char>(c));
  return c;
}
std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string bytes;
  capture_target = &bytes;
  tputs(value, 1, CaptureChar);
  capture_target = nullptr;
  return bytes;
}

const char* WhyClosed(int sig) {
  switch (sig) {
    case SIGTERM: return "terminated by SIGTERM";
    case SIGINT: return "interrupted by SIGINT";
    case SIGQUIT: return "quit by SIGQUIT";
    default: return "the terminal hung up";
  }
}

chtype LineDrawing(LineGlyph line) {
  switch (line) {
    case LineGlyph::kHLine: return ACS_HLINE;
    case LineGlyph::kVLine: return ACS_VLINE;
    case LineGlyph::kULCorner: return ACS_ULCORNER;
    case LineGlyph::kURCorner: return ACS_URCORNER;
    case LineGlyph::kLLCorner: return ACS_LLCORNER;
    case LineGlyph::kLRCorner: return ACS_LRCORNER;
    case LineGlyph::kLTee: return ACS_LTEE;
    case LineGlyph::kRTee: return ACS_RTEE;
    case LineGlyph::kBTee: return ACS_BTEE;
    case LineGlyph::kTTee: return ACS_TTEE;
    case LineGlyph::kPlus: return ACS_PLUS;
    case LineGlyph::kNone: break;
  }
  return ' ';
}

}  // namespace

struct TerminalBackend::Session {
  // How one CP437 code is put on the terminal.
  struct Glyph {
    wchar_t ch = L' ';
    attr_t attributes = A_NORMAL;  // A_ALTCHARSET for line drawing
  };
  // How one attribute byte is put on the terminal.
  struct Look {
    attr_t attributes = A_NORMAL;
    short pair = 0;
  };

  SCREEN* curses = nullptr;
  bool open = false;
  bool in_curses = false;  // newterm done and not ended: the alternate screen is (or will be) up
  bool finished = false;

  termios saved_modes{};  // standard input as found, given back at every end
  termios raw_modes{};
  bool raw_applied = false;

  std::string leave_alternate;  // rmcup; empty: the terminal has no alternate screen
  std::string clear_bytes;
  std::string reset_look;  // sgr0 and cnorm

  std::optional<KeyDecoder> decoder;
  std::deque<int> keys;
  int closed_by = 0;  // once set, every key wait ends at once

  ColourDepth depth = ColourDepth::kNone;
  std::array<std::optional<Look>, 256> looks;
  std::map<std::pair<int, int>, short> pairs;
  int next_pair = 1;

  std::array<Glyph, 256> glyphs{};
  std::array<std::string, 256> text_glyphs;  // for the closing text on the normal screen

  std::array<Cell, kColumns * kProgramRows> pushed{};  // what the curses window holds
  bool pushed_valid = false;
  Viewport view;

  bool tone_on = false;
  bool tone_rung = false;
  bool bell_pending = false;

  TerminalStatus Open();
  void Close();
  void UpdateCrashState();

  void ApplyRawInput();
  void GiveBackInput();
  void EnterCurses();
  void LeaveCurses(bool clear_normal_screen);
  void Resize();
  void Suspend(const TextScreen& screen);
  void Resume(const TextScreen& screen);
  void HandleSignals(const TextScreen& screen);
  void ReadInput();

  void ChooseColours();
  void BuildGlyphs();
  Look LookOf(std::uint8_t attribute);
  short PairFor(int foreground, int background);
  void PutCell(int line, int column, wchar_t ch, attr_t attributes, short pair);
  void Present(const TextScreen& screen);
  std::string ClosingText(const TextScreen& screen) const;
};

TerminalStatus TerminalBackend::Session::Open() {
  if (open) return {};
  if (!isatty(STDIN_FILENO)) {
    return {false, "standard input is not a terminal; run Huecrafterium in a terminal window."};
  }
  if (!isatty(STDOUT_FILENO)) {
    return {false, "standard output is not a terminal; run Huecrafterium in a terminal window."};
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    return {false, "TERM is not set; set it to your terminal's type (e.g. TERM=xterm-256color)."};
  }
  const std::string name = term;
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    if (error == -1) return {false, "no terminfo database found for TERM=" + name + "."};
    if (error == 1) return {false, "TERM=" + name + " is a hardcopy terminal; a screen is needed."};
    return {false, "unknown terminal type TERM=" + name +
                       "; set TERM to your terminal's type (e.g. TERM=xterm-256color)."};
  }
  const bool can_place_cursor = !Capability("cup").empty();
  leave_alternate = Capability("rmcup");
  clear_bytes = Capability("clear");
  reset_look = Capability("sgr0") + Capability("cnorm");
  del_curterm(cur_term);
  if (!can_place_cursor) {
    return {false, "TERM=" + name +
                       " cannot place the cursor; set TERM to your terminal's type (e.g. "
                       "TERM=xterm-256color)."};
  }
  if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) {
    return {false, std::string("cannot read the terminal's modes: ") + std::strerror(errno) + "."};
  }
  if (!session_signals::Install()) {
    return {false, std::string("cannot set up signal handling: ") + std::strerror(errno) + "."};
  }
  session_signals::SetCrashRestore(reset_look, leave_alternate, saved_modes);

  // The size comes from the terminal itself, also when LINES or COLUMNS
  // are exported with stale values.
  use_env(TRUE);
  use_tioctl(TRUE);
  curses = newterm(term, stdout, stdin);
  if (curses == nullptr) {
    session_signals::Uninstall();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
    return {false, "cannot start the terminal TERM=" + name + "."};
  }
  set_term(curses);
  in_curses = true;
  open = true;
  // The terminal library installs its own SIGINT, SIGTERM, SIGTSTP and
  // SIGWINCH handlers; the session's must win.
  session_signals::Install();
  raw();
  noecho();
  nonl();
  typeahead(-1);  // draw every frame in full, also while keys are waiting
  intrflush(stdscr, FALSE);

  raw_modes = saved_modes;
  raw_modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                               ICRNL | IXON);
  raw_modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw_modes.c_cflag |= CS8;
  raw_modes.c_cc[VMIN] = 1;
  raw_modes.c_cc[VTIME] = 0;
  ApplyRawInput();
  def_prog_mode();  // the library puts these modes back when it resumes

  decoder.emplace(LocaleIsUtf8());
  ChooseColours();
  BuildGlyphs();
  UpdateCrashState();
  return {};
}

void TerminalBackend::Session::Close() {
  if (!open) return;
  if (in_curses) LeaveCurses(false);
  if (curses != nullptr) {
    delscreen(curses);
    curses = nullptr;
  }
  GiveBackInput();
  session_signals::SetTerminalState(session_signals::TerminalState::kGivenBack);
  session_signals::Uninstall();
  open = false;
}

void TerminalBackend::Session::UpdateCrashState() {
  using session_signals::TerminalState;
  if (in_curses && !leave_alternate.empty()) {
    session_signals::SetTerminalState(TerminalState::kAlternateScreen);
  } else if (in_curses || raw_applied) {
    session_signals::SetTerminalState(TerminalState::kProgramMode);
  } else {
    session_signals::SetTerminalState(TerminalState::kGivenBack);
  }
}

void TerminalBackend::Session::ApplyRawInput() {
  tcsetattr(STDIN_FILENO, TCSANOW, &raw_modes);
  raw_applied = true;
  UpdateCrashState();
}

void TerminalBackend::Session::GiveBackInput() {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  raw_applied = false;
  UpdateCrashState();
}

void TerminalBackend::Session::EnterCurses() {
  in_curses = true;  // the library resumes, alternate screen and modes, at the next update
  Resize();
  clearok(curscr, TRUE);
  pushed_valid = false;
  UpdateCrashState();
}

void TerminalBackend::Session::LeaveCurses(bool clear_normal_screen) {
  endwin();
  in_curses = false;
  GiveBackInput();
  // Without an alternate screen the program's screen is still there; the
  // PC clears it on the way back to 25 rows.
  if (clear_normal_screen && leave_alternate.empty()) WriteAll(clear_bytes);
}

void TerminalBackend::Session::Resize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  resizeterm(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  pushed_valid = false;
}

void TerminalBackend::Session::Suspend(const TextScreen& screen) {
  const bool was_in_curses = in_curses;
  if (in_curses) LeaveCurses(false);
  if (raw_applied) GiveBackInput();
  struct sigaction stop {};
  struct sigaction ours {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
  ApplyRawInput();
  if (was_in_curses) {
    EnterCurses();
    Present(screen);
  }
}

void TerminalBackend::Session::Resume(const TextScreen& screen) {
  // After a stop the shell may have changed the modes and drawn over the
  // screen: take the terminal again and draw everything.
  if (raw_applied || in_curses) ApplyRawInput();
  if (!in_curses) return;
  Resize();
  Present(screen);
}

void TerminalBackend::Session::HandleSignals(const TextScreen& screen) {
  while (const int sig = session_signals::NextSignal()) {
    switch (sig) {
      case SIGWINCH:
        if (in_curses) {
          Resize();
          Present(screen);
        }
        break;
      case SIGTSTP:
        Suspend(screen);
        break;
      case SIGCONT:
        Resume(screen);
        break;
      default:
        if (closed_by == 0) closed_by = sig;
        break;
    }
  }
}

void TerminalBackend::Session::ReadInput() {
  unsigned char bytes[256];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (got <= 0) {  // end of file or EIO: the terminal is gone
    if (closed_by == 0) closed_by = SIGHUP;
    return;
  }
  const std::int64_t now = NowMs();
  std::vector<int> decoded;
  for (ssize_t i = 0; i < got; ++i) decoder->Feed(bytes[i], now, decoded);
  keys.insert(keys.end(), decoded.begin(), decoded.end());
}

void TerminalBackend::Session::ChooseColours() {
  depth = ColourDepth::kNone;
  if (has_colors() == FALSE || start_color() == ERR || COLOR_PAIRS < 2) return;
  use_default_colors();  // pair 0, for the size notice, is the terminal's own colours
  if (COLORS >= 0x1000000) {
    depth = ColourDepth::kDirect;  // the terminfo entry sends RGB (e.g. xterm-direct)
  } else if (COLORS >= 256) {
    depth = ColourDepth::k256;
  } else if (COLORS >= 16) {
    depth = ColourDepth::k16;
  } else if (COLORS >= 8) {
    depth = ColourDepth::k8;
  }
}

void TerminalBackend::Session::BuildGlyphs() {
  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = kCp437ToUnicode[code];
    const FallbackGlyph fallback = Cp437Fallback(static_cast<std::uint8_t>(code));
    Glyph& glyph = glyphs[code];
    std::string& text = text_glyphs[code];
    if (const auto bytes = LocaleBytes(unicode)) {
      glyph = {static_cast<wchar_t>(unicode), A_NORMAL};
      text = *bytes;
      continue;
    }
    text = std::string(1, fallback.ascii);
    if (fallback.line != LineGlyph::kNone) {
      const chtype line = LineDrawing(fallback.line);
      glyph = {static_cast<wchar_t>(line & A_CHARTEXT), static_cast<attr_t>(line & A_ATTRIBUTES)};
    } else {
      glyph = {static_cast<wchar_t>(fallback.ascii), A_NORMAL};
    }
  }
}

short TerminalBackend::Session::PairFor(int foreground, int background) {
  const auto key = std::make_pair(foreground, background);
  if (const auto found = pairs.find(key); found != pairs.end()) return found->second;
  short pair = 0;  // out of pairs: the terminal's default colours
  if (next_pair < COLOR_PAIRS && next_pair <= 0x7FFF &&
      init_extended_pair(next_pair, foreground, background) == OK) {
    pair = static_cast<short>(next_pair++);
  }
  pairs.emplace(key, pair);
  return pair;
}

TerminalBackend::Session::Look TerminalBackend::Session::LookOf(std::uint8_t attribute) {
  if (looks[attribute]) return *looks[attribute];
  Look look;
  if (depth == ColourDepth::kNone) {
    const MonochromeLook mono = LookWithoutColour(attribute);
    look.attributes = (mono.reverse ? A_REVERSE : A_NORMAL) | (mono.bold ? A_BOLD : A_NORMAL) |
                      (mono.underline ? A_UNDERLINE : A_NORMAL);
  } else {
    const TerminalColours colours = ColoursFor(depth, attribute);
    look.attributes = colours.bold ? A_BOLD : A_NORMAL;
    look.pair = PairFor(colours.foreground, colours.background);
  }
  looks[attribute] = look;
  return look;
}

void TerminalBackend::Session::PutCell(int line, int column, wchar_t ch, attr_t attributes,
                                       short pair) {
  const wchar_t text[2] = {ch, L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes, pair, nullptr);
  // The n-string form never moves the cursor, so the bottom-right corner
  // is written like any other cell.
  mvwadd_wchnstr(stdscr, line, column, &cell, 1);
}

void TerminalBackend::Session::Present(const TextScreen& screen) {
  if (!in_curses || screen.Rows() != kProgramRows) {
    if (bell_pending) WriteAll("\a");
    bell_pending = false;
    return;
  }
  const Viewport next = FitScreen(LINES, COLS, kProgramRows, SelectionRow(screen), view.top);
  const bool full = !pushed_valid || next != view;
  if (full) werase(stdscr);
  for (int line = 0; line < next.rows; ++line) {
    for (int column = 0; column < next.columns; ++column) {
      const int row = next.top + line + 1;
      const int screen_column = next.left + column + 1;
      const Cell& cell = screen.At(screen_column, row);
      Cell& last = pushed[(row - 1) * kColumns + (screen_column - 1)];
      if (!full && cell == last) continue;
      last = cell;
      const Glyph& glyph = glyphs[cell.ch];
      const Look look = LookOf(cell.attr);
      PutCell(line, column, glyph.ch, glyph.attributes | look.attributes, look.pair);
    }
  }
  if (full && next.notice && LINES > 0) {
    std::string notice = SizeNotice(LINES, COLS);
    notice.resize(static_cast<std::size_t>(COLS), ' ');
    for (int column = 0; column < COLS; ++column) {
      PutCell(LINES - 1, column, static_cast<wchar_t>(notice[column]), A_REVERSE, 0);
    }
  }
  view = next;
  pushed_valid = true;

  const int cursor_line = screen.CursorRow() - view.top - 1;
  const int cursor_column = screen.CursorColumn() - view.left - 1;
  const bool cursor_shown = screen.CursorVisible() && cursor_line >= 0 &&
                            cursor_line < view.rows && cursor_column >= 0 &&
                            cursor_column < view.columns;
  curs_set(cursor_shown ? 1 : 0);
  leaveok(stdscr, cursor_shown ? FALSE : TRUE);
  if (cursor_shown) wmove(stdscr, cursor_line, cursor_column);
  wnoutrefresh(stdscr);
  doupdate();
  if (bell_pending) beep();
  bell_pending = false;
}

std::string TerminalBackend::Session::ClosingText(const TextScreen& screen) const {
  // What the PC screen shows above the cursor, as lines of the normal
  // screen; the terminal's cursor ends where the PC cursor is.
  auto row_text = [&](int row, int last_column) {
    int end = last_column;
    while (end >= 1) {
      const std::uint8_t ch = screen.At(end, row).ch;
      if (ch != ' ' && ch != 0 && ch != 0xFF) break;  // the codes that show as blanks
      --end;
    }
    std::string text;
    for (int column = 1; column <= end; ++column) text += text_glyphs[screen.At(column, row).ch];
    return text;
  };
  std::string out;
  for (int row = 1; row < screen.CursorRow(); ++row) out += row_text(row, kColumns) + "\r\n";
  out += row_text(screen.CursorRow(), screen.CursorColumn() - 1);
  return out;
}

TerminalBackend::TerminalBackend() : session_(std::make_unique<Session>()) {}

TerminalBackend::~TerminalBackend() { Close(); }

TerminalStatus TerminalBackend::Open() { return session_->Open(); }

void TerminalBackend::Close() { session_->Close(); }

void TerminalBackend::ModeChanged(const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open || s.finished) return;
  if (screen.Rows() == kProgramRows) {
    if (!s.in_curses) s.EnterCurses();
  } else if (s.in_curses) {
    s.LeaveCurses(true);
  }
}

int TerminalBackend::ReadKeyCode(const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open) throw ConsoleClosed(SIGHUP, "the terminal is not open");
  if (s.closed_by != 0) throw ConsoleClosed(s.closed_by, WhyClosed(s.closed_by));
  if (!s.keys.empty()) {
    const int key = s.keys.front();
    s.keys.pop_front();
    return key;
  }
  s.Present(screen);
  if (!s.raw_applied) s.ApplyRawInput();
  std::vector<int> expired;
  while (true) {
    const std::int64_t now = NowMs();
    s.decoder->Expire(now, expired);
    s.keys.insert(s.keys.end(), expired.begin(), expired.end());
    expired.clear();
    if (!s.keys.empty()) break;

    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {session_signals::PipeFd(), POLLIN, 0}};
    const int ready = poll(waits, 2, s.decoder->MillisecondsUntilExpiry(now));
    if (ready < 0 && errno != EINTR && errno != EAGAIN) s.closed_by = SIGHUP;
    if (ready > 0 && (waits[1].revents & POLLIN) != 0) s.HandleSignals(screen);
    if (s.closed_by == 0 && ready > 0) {
      if ((waits[0].revents & POLLNVAL) != 0) {
        s.closed_by = SIGHUP;
      } else if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        s.ReadInput();
      }
    }
    if (s.closed_by != 0) throw ConsoleClosed(s.closed_by, WhyClosed(s.closed_by));
  }
  const int key = s.keys.front();
  s.keys.pop_front();
  return key;
}

void TerminalBackend::Delay(unsigned milliseconds, const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open) return;
  if (s.tone_on && !s.tone_rung) {
    s.bell_pending = true;  // a terminal has no speaker: the bell stands for the tone
    s.tone_rung = true;
  }
  s.Present(screen);
  const std::int64_t deadline = NowMs() + milliseconds;
  // A signal that ends the session cuts the delay short; the next key wait
  // reports it.
  while (s.closed_by == 0) {
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) break;
    pollfd wait = {session_signals::PipeFd(), POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(std::min<std::int64_t>(left, 60000))) > 0) {
      s.HandleSignals(screen);
    }
  }
}

void TerminalBackend::Tone(unsigned) {
  session_->tone_on = true;
  session_->tone_rung = false;
}

void TerminalBackend::NoTone() { session_->tone_on = false; }

void TerminalBackend::Bell() { session_->bell_pending = true; }

void TerminalBackend::Finish(const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open || s.finished) return;
  s.finished = true;
  if (s.in_curses) s.LeaveCurses(false);
  std::fflush(stdout);
  if (screen.Rows() != kProgramRows) WriteAll(s.ClosingText(screen));
  if (s.bell_pending) WriteAll("\a");
  s.bell_pending = false;
  s.GiveBackInput();
}

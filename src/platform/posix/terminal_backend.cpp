// The only file that talks to the terminal. The terminfo database (through
// ncurses' terminfo layer) says which bytes this terminal takes; the
// FrameWriter diffs the cells against what the terminal shows and each frame
// goes out whole, in one write(2) unless the terminal takes it in parts.
// Keys are read with read(2) and decoded by KeyDecoder: no keypad
// translation, and a lone Esc is told from the start of a sequence by the
// decoder's own timeouts, on the times the bytes arrived, not by ncurses'
// ESCDELAY.
#include "platform/posix/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
// terminfo names its capabilities with macros; these clash with ours.
#undef columns
#undef lines
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/glyph_fallback.h"
#include "console/mouse.h"
#include "console/pc_colors.h"
#include "console/side_area.h"
#include "console/viewport.h"
#include "platform/posix/key_decoder.h"
#include "platform/posix/palette_answers.h"
#include "platform/posix/session_signals.h"
#include "platform/posix/terminal_traits.h"
#include "platform/posix/vga_palette.h"
#include "platform/posix/width_probe.h"
#include "platform/posix/write_all.h"
#include "platform/vt/frame_writer.h"

namespace {

constexpr int kProgramRows = TextScreen::kMaxRows;

// The progressive keyboard enhancement: the question, the request sent
// behind it, and the push and pop of flag 1, "disambiguate escape codes".
constexpr std::string_view kKeyboardQuestion = "\033[?u";
constexpr std::string_view kDeviceAttributesRequest = "\033[c";
constexpr std::string_view kKeyboardPush = "\033[>1u";
constexpr std::string_view kKeyboardPop = "\033[<u";
constexpr int kColumns = TextScreen::kColumns;

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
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

// A terminfo string as the database holds it; empty when the terminal
// lacks it. Only valid between setupterm and del_curterm.
std::string RawCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

const char* WhyClosed(int sig) {
  switch (sig) {
    case SIGTERM:
      return "terminated by SIGTERM";
    case SIGINT:
      return "interrupted by SIGINT";
    case SIGQUIT:
      return "quit by SIGQUIT";
    case SIGHUP:
      return "the terminal hung up";
    default:
      return "ended by a signal";
  }
}

[[noreturn]] void ThrowClosed(int sig) {
  throw ConsoleClosed(sig, WhyClosed(sig), session_signals::SignalName(sig));
}

// The VT100 line-drawing character of `line`, as acsc names them.
char Vt100LineChar(LineGlyph line) {
  switch (line) {
    case LineGlyph::kHLine:
      return 'q';
    case LineGlyph::kVLine:
      return 'x';
    case LineGlyph::kULCorner:
      return 'l';
    case LineGlyph::kURCorner:
      return 'k';
    case LineGlyph::kLLCorner:
      return 'm';
    case LineGlyph::kLRCorner:
      return 'j';
    case LineGlyph::kLTee:
      return 't';
    case LineGlyph::kRTee:
      return 'u';
    case LineGlyph::kBTee:
      return 'v';
    case LineGlyph::kTTee:
      return 'w';
    case LineGlyph::kPlus:
      return 'n';
    case LineGlyph::kNone:
      break;
  }
  return '\0';
}

// The terminal's byte for a VT100 line-drawing character (acsc pairs), or
// nothing when it has none.
std::optional<char> AcscByte(std::string_view acsc, char vt100) {
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == vt100) return acsc[i + 1];
  }
  return std::nullopt;
}

// Whether the terminal switches its alternate screen with xterm's private
// modes: then it takes (or quietly ignores) xterm's other private modes,
// such as bracketed paste, which older terminfo entries do not list.
bool TakesXtermPrivateModes(std::string_view enter_alternate) {
  for (const std::string_view mode : {"\033[?1049h", "\033[?1047h", "\033[?47h"}) {
    if (enter_alternate.find(mode) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

struct TerminalBackend::Session {
  bool open = false;
  bool program_screen = false;  // in the 50-row mode, the terminal is (or will be) ours
  bool entered = false;         // the alternate screen and the look are set up
  bool finished = false;

  termios saved_modes{};  // standard input as found, given back at every end
  termios raw_modes{};
  bool raw_applied = false;

  std::string enter_alternate;  // smcup, and enacs: some terminals need it for line drawing
  std::string leave_alternate;  // rmcup; empty: the terminal has no alternate screen
  // Bracketed paste, on while the program's screen is up: a paste then
  // comes as one refused key, and its text cannot run commands.
  std::string paste_on;
  std::string paste_off;
  // With 8 or 16 colours, the terminal's palette set to the VGA colours
  // while the program's screen is up, and the terminal's own put back.
  std::string palette_on;
  std::string palette_off;
  // Where the palette is set with xterm's OSC 4, the terminal is first asked
  // for its own entries and then for its device attributes, which every
  // xterm-like terminal answers, after the entries it names. The VGA colours
  // go out only once that answer is in, and every end sets back the entries
  // as named (OSC 104 of its own for an entry not named). A terminal that
  // answers nothing keeps its palette.
  std::string vga_colours;  // the VGA entries, until the terminal has answered
  bool palette_unasked = false;
  bool palette_awaited = false;
  OwnPalette own_palette;
  std::string mouse_on;  // button and wheel reports in SGR form, where the terminal has a mouse
  std::string mouse_off;
  std::string clear_bytes;
  std::string hide_cursor;
  std::string show_cursor;
  std::string bell_bytes;
  std::string move_pattern;  // cup, for the last line on a terminal without rmcup
  int default_lines = 24;
  int default_columns = 80;

  std::optional<KeyDecoder> decoder;
  // The progressive keyboard enhancement. Asked about with the first frame,
  // never waited for; where the terminal answers that it has it, its
  // "disambiguate escape codes" flag is pushed while the program's screen
  // is up (Esc then comes as CSI 27 u, at once) and popped at every end.
  bool keyboard_asked = false;
  bool keyboard_protocol = false;  // the terminal said it has it
  bool keyboard_pushed = false;
  // What a crash writes to give the terminal back, less the pop, the
  // palette and the mouse.
  std::string crash_reset;
  // The input is watched while the program waits for a key and during its
  // delays and beeps, and each byte is given to the decoder with the time it
  // arrived. Bytes found waiting came some time after the input was last
  // looked at: the decoder is told both ends of that span.
  std::int64_t input_looked_ms = 0;
  std::deque<int> keys;
  int closed_by = 0;  // once set, every key wait ends at once

  std::optional<FrameWriter> writer;
  std::array<ShownCell, 256> looks;       // by attribute byte: colours and modes, no glyph
  std::array<ShownCell, 256> side_looks;  // the same for the side area's attributes
  bool shows_colours = true;
  std::array<ShownCell, 256> glyphs;         // by CP437 code: glyph and line-drawing flag
  std::array<std::string, 256> text_glyphs;  // for the closing text on the normal screen
  bool line_drawing = false;                 // smacs and rmacs, with acsc for the shapes
  std::string acsc;
  NarrowGlyphs narrow;  // until the terminal says otherwise
  ProbeStrings probe_strings;
  bool width_probed = false;
  std::optional<WidthProbe> width_probe;  // sent, answers still to come
  bool repaint = false;  // a frame is due before the next wait: the glyphs changed, or the view
  std::vector<ShownCell> wanted;

  int lines = 0;
  int columns = 0;
  Viewport view;  // as shown
  // The view as the focus alone places it, without the reader's scrolling:
  // the next focus moves from there, so a window scrolled and closed gives
  // back the view it opened over.
  Viewport fitted;
  ScreenFocus scrolled_focus;  // the focus that `scrolled` belongs to
  int scrolled = 0;            // rows the reader scrolled it down by, with the wheel
  bool side_was_shown = false;
  bool frame_valid = false;  // the terminal shows the last frame, in this size
  bool cursor_on = true;

  bool tone_on = false;
  bool tone_rung = false;
  bool bell_pending = false;

  TerminalStatus Open();
  void Close();
  void UpdateCrashState();

  void ApplyRawInput();
  void GiveBackInput();
  void EnterProgramScreen();
  void LeaveProgramScreen(bool clear_normal_screen);
  void Resize();
  void Suspend();
  void Resume();
  void HandleSignals(const TextScreen& screen);
  // Reads what is waiting on standard input, given to the decoder as having
  // arrived from `earliest_ms` to now.
  void ReadInput(std::int64_t earliest_ms);
  // Takes every byte already waiting; false when more is waiting still.
  bool TakeWaitingInput(const TextScreen& screen);
  // Waits up to `timeout_ms` (-1: no limit) for input, a signal or a lost
  // terminal, and takes what came.
  void WatchInput(int timeout_ms, const TextScreen& screen);
  std::optional<int> TakeKey();
  // Scrolls the view over its focus, not past either end, so that a turn
  // back moves it at once; the next frame shows it.
  void ScrollBy(int rows);
  // Writes `bytes` whole; if the terminal went away meanwhile, what it
  // shows is no longer known.
  void Send(std::string_view bytes);

  void ChooseLooks();
  void BuildGlyphs();
  // On the canvas of the frame just written, `lines` x `columns`.
  void SendWidthProbe(int lines, int columns, std::string& out);
  void TakeWidthAnswers();
  // Sends the keyboard question and a device-attributes request behind it:
  // a terminal without the protocol answers only the second.
  void AskAboutKeyboard(std::string& out);
  void TakeAnswers();
  void TakeKeyboardAnswer();
  void TakePaletteAnswer(const KeyDecoder::Answer& answer);
  // The answers still to come would reach the shell, which echoes them:
  // they are read first, for a short while at most.
  void AwaitPaletteAnswers();
  void UpdateCrashRestore();
  // `cell` in its look from `looks_of` (the screen's or the side area's)
  // with its glyph.
  ShownCell ShownAs(const std::array<ShownCell, 256>& looks_of, const Cell& cell) const;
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
  if (setupterm(term, STDOUT_FILENO, &error) != 0) {
    if (error == -1) return {false, "no terminfo database found for TERM=" + name + "."};
    if (error == 1) return {false, "TERM=" + name + " is a hardcopy terminal; a screen is needed."};
    return {false, "unknown terminal type TERM=" + name +
                       "; set TERM to your terminal's type (e.g. TERM=xterm-256color)."};
  }
  TerminalStrings strings;
  strings.cup = RawCapability("cup");
  strings.setaf = RawCapability("setaf");
  strings.setab = RawCapability("setab");
  strings.sgr0 = RawCapability("sgr0");
  strings.bold = RawCapability("bold");
  strings.rev = RawCapability("rev");
  strings.smul = RawCapability("smul");
  strings.smacs = RawCapability("smacs");
  strings.rmacs = RawCapability("rmacs");
  strings.clear = RawCapability("clear");
  strings.rep = RawCapability("rep");
  strings.ech = RawCapability("ech");
  strings.bce = tigetflag("bce") > 0;
  strings.cuf = RawCapability("cuf");
  strings.last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  acsc = RawCapability("acsc");
  line_drawing = !strings.smacs.empty() && !strings.rmacs.empty();
  if (AnswersInKnownForm(RawCapability("u7"), RawCapability("u6"))) {
    probe_strings = {strings.cup, strings.smacs, strings.rmacs, RawCapability("u7")};
  }
  const int colours = tigetnum("colors");
  const int pairs = tigetnum("pairs");
  if (tigetnum("lines") > 0) default_lines = tigetnum("lines");
  if (tigetnum("cols") > 0) default_columns = tigetnum("cols");
  enter_alternate = TerminfoBytes(RawCapability("smcup")) + TerminfoBytes(RawCapability("enacs"));
  leave_alternate = TerminfoBytes(RawCapability("rmcup"));
  hide_cursor = TerminfoBytes(RawCapability("civis"));
  show_cursor = TerminfoBytes(RawCapability("cnorm"));
  paste_on = TerminfoBytes(RawCapability("BE"));
  paste_off = TerminfoBytes(RawCapability("BD"));
  if (paste_on.empty() || paste_off.empty()) {
    paste_on.clear();
    paste_off.clear();
    if (TakesXtermPrivateModes(enter_alternate)) {
      paste_on = "\033[?2004h";
      paste_off = "\033[?2004l";
    }
  }
  // GNU screen keeps the palette of the terminal it runs in to itself, and
  // with mouse reports on it holds a lone Esc until the next byte comes: the
  // Esc key would end nothing. There the mouse stays off.
  const bool gnu_screen = IsGnuScreen(name, std::getenv("TMUX") != nullptr);
  PaletteCapabilities palette{.ccc = tigetflag("ccc") > 0 && !gnu_screen,
                              .initc = RawCapability("initc"),
                              .oc = RawCapability("oc"),
                              .xt = tigetflag("XT") > 0 && !gnu_screen};
  const ColourStrings colour_strings =
      ChooseColourStrings({.colours = colours,
                           .pairs = pairs,
                           .setaf = strings.setaf,
                           .setab = strings.setab,
                           .bright_sgr = tigetflag("XT") > 0 || gnu_screen});
  if (!RawCapability("kmous").empty() && !gnu_screen) {
    // 1000: presses, releases and the wheel, no motion; 1006: as SGR. A
    // terminal without 1006 sends the old form, which the decoder reads too.
    mouse_on = "\033[?1000h\033[?1006h";
    mouse_off = "\033[?1006l\033[?1000l";
  }
  bell_bytes = TerminfoBytes(RawCapability("bel"));
  if (bell_bytes.empty()) bell_bytes = TerminfoBytes(RawCapability("flash"));
  if (bell_bytes.empty()) bell_bytes = "\a";
  del_curterm(cur_term);
  cur_term = nullptr;

  if (strings.cup.empty()) {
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
  move_pattern = strings.cup;
  clear_bytes = TerminfoBytes(strings.clear);
  if (gnu_screen && !leave_alternate.empty()) {
    // Its default (altscreen off) ignores the switch back: the program's
    // screen would stay under the closing text and the shell.
    leave_alternate = TerminfoBytes(strings.sgr0) + clear_bytes + leave_alternate;
  }
  const ColourDepth depth = colour_strings.depth;
  strings.setaf = colour_strings.setaf;
  strings.setab = colour_strings.setab;
  shows_colours = depth != ColourDepth::kNone;
  palette.depth = depth;
  const PaletteSwitch vga_palette = VgaPaletteSwitch(palette);
  if (vga_palette.asks_first) {
    vga_colours = vga_palette.on;
    palette_unasked = true;
  } else {
    palette_on = vga_palette.on;
    palette_off = vga_palette.off;
  }
  crash_reset =
      TerminfoBytes(strings.rmacs) + TerminfoBytes(strings.sgr0) + show_cursor + paste_off;
  UpdateCrashRestore();
  open = true;

  raw_modes = saved_modes;
  raw_modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw_modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw_modes.c_cflag |= CS8;
  raw_modes.c_cc[VMIN] = 1;
  raw_modes.c_cc[VTIME] = 0;
  ApplyRawInput();

  decoder.emplace(LocaleIsUtf8());
  for (int attribute = 0; attribute < 256; ++attribute) {
    ShownCell& look = looks[attribute];
    ShownCell& side_look = side_looks[attribute];
    const auto byte = static_cast<std::uint8_t>(attribute);
    if (depth == ColourDepth::kNone) {
      const MonochromeLook mono = LookWithoutColour(byte);
      look.flags = static_cast<std::uint8_t>((mono.reverse ? kShownReverse : 0) |
                                             (mono.bold ? kShownBold : 0) |
                                             (mono.underline ? kShownUnderline : 0));
      // The side area stands on black, the screen on light grey: there
      // the light backgrounds are the ones shown reversed.
      side_look = look;
      side_look.flags ^= kShownReverse;
    } else {
      const auto colours_of = ColoursFor(depth, byte);
      look.foreground = colours_of.foreground;
      look.background = colours_of.background;
      look.flags = colours_of.bold ? kShownBold : 0;
      side_look = look;
      side_look.background = ColoursWithBrightBackground(depth, byte).background;
    }
  }
  BuildGlyphs();
  writer.emplace(std::move(strings));
  UpdateCrashState();
  return {};
}

void TerminalBackend::Session::BuildGlyphs() {
  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = kCp437ToUnicode[code];
    const FallbackGlyph fallback = Cp437Fallback(static_cast<std::uint8_t>(code));
    // Every glyph of the line-drawing set has ambiguous width.
    const bool may_be_wide = Cp437AmbiguousWidth(static_cast<std::uint8_t>(code));
    ShownCell& glyph = glyphs[code];
    glyph.flags = 0;
    std::string& text = text_glyphs[code];
    if (const auto bytes = LocaleBytes(unicode); bytes && (narrow.charset || !may_be_wide)) {
      glyph.glyph = *bytes;
      text = *bytes;
      continue;
    }
    text = std::string(1, fallback.ascii);
    glyph.glyph = text;
    if (fallback.line == LineGlyph::kNone || !line_drawing || !narrow.line_drawing) continue;
    if (const auto byte = AcscByte(acsc, Vt100LineChar(fallback.line))) {
      glyph.glyph = std::string(1, *byte);
      glyph.flags = kShownAltCharset;
    }
  }
}

void TerminalBackend::Session::SendWidthProbe(int canvas_lines, int canvas_columns,
                                              std::string& out) {
  if (probe_strings.u7.empty() || canvas_lines <= WidthProbe::kLine) return;
  width_probed = true;
  // Each glyph of ambiguous width that goes out as a character of the
  // locale, and the line-drawing characters that stand in for some of them.
  std::vector<std::string> charset;
  std::string line_bytes;
  const auto add_line_byte = [&](char byte) {
    if (line_bytes.find(byte) == std::string::npos) line_bytes += byte;
  };
  for (int code = 0; code < 256; ++code) {
    const auto pc_code = static_cast<std::uint8_t>(code);
    if (!Cp437AmbiguousWidth(pc_code)) continue;
    const ShownCell& glyph = glyphs[code];
    if ((glyph.flags & kShownAltCharset) != 0) {
      add_line_byte(glyph.glyph[0]);
    } else if (static_cast<unsigned char>(glyph.glyph[0]) >= 0x80) {
      charset.push_back(glyph.glyph);
    }
    const LineGlyph line = Cp437Fallback(pc_code).line;
    if (line == LineGlyph::kNone || !line_drawing) continue;
    if (const auto byte = AcscByte(acsc, Vt100LineChar(line))) add_line_byte(*byte);
  }
  // Within the canvas, so that drawing it again covers even a wide answer.
  WidthProbe probe(charset, line_bytes, canvas_columns, probe_strings);
  if (probe.bytes().empty()) return;
  writer->ResetLook(out);
  out += probe.bytes();
  writer->ForgetCursor();
  writer->ForgetLine(WidthProbe::kLine);
  writer->Write(wanted, out);
  for (int i = 0; i < probe.questions(); ++i)
    decoder->ExpectPositionReport(WidthProbe::kLine + 1, columns);
  width_probe = std::move(probe);
}

void TerminalBackend::Session::AskAboutKeyboard(std::string& out) {
  keyboard_asked = true;
  // Only a terminal that takes ECMA-48 control sequences is asked: any such
  // terminal passes over a request it does not know.
  if (!move_pattern.starts_with("\033[")) return;
  out += kKeyboardQuestion;
  out += kDeviceAttributesRequest;
  decoder->Expect(KeyDecoder::Question::kKeyboardFlags);
  decoder->Expect(KeyDecoder::Question::kDeviceAttributes);
}

void TerminalBackend::Session::TakeAnswers() {
  for (const KeyDecoder::Answer& answer : decoder->TakeAnswers()) {
    if (answer.question == KeyDecoder::Question::kKeyboardFlags) {
      TakeKeyboardAnswer();
    } else {
      TakePaletteAnswer(answer);
    }
  }
}

void TerminalBackend::Session::TakeKeyboardAnswer() {
  if (keyboard_protocol) return;
  keyboard_protocol = true;
  decoder->DecodeDisambiguatedKeys(true);
  UpdateCrashRestore();
  if (entered) {
    Send(kKeyboardPush);
    keyboard_pushed = true;
  }
}

void TerminalBackend::Session::TakePaletteAnswer(const KeyDecoder::Answer& answer) {
  if (!palette_awaited) return;
  if (answer.question == KeyDecoder::Question::kPaletteEntry) {
    if (const auto entry = ReadPaletteAnswer(answer.text)) own_palette.Take(*entry);
    return;
  }
  // The device attributes after the palette questions: every entry the
  // terminal names is in.
  if (answer.question != KeyDecoder::Question::kDeviceAttributes ||
      decoder->Awaits(KeyDecoder::Question::kPaletteEntry)) {
    return;
  }
  palette_awaited = false;
  palette_on = vga_colours;
  palette_off = own_palette.GiveBack();
  UpdateCrashRestore();
  if (program_screen && entered) Send(palette_on);
}

void TerminalBackend::Session::AwaitPaletteAnswers() {
  constexpr int kLongestWaitMs = 250;
  const std::int64_t deadline = NowMs() + kLongestWaitMs;
  while (palette_awaited && raw_applied) {
    const std::int64_t left = deadline - NowMs();
    pollfd wait = {STDIN_FILENO, POLLIN, 0};
    if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) return;
    // A terminal that is gone answers nothing more.
    if ((wait.revents & POLLIN) == 0 || (wait.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      return;
    }
    ReadInput(NowMs());
  }
}

void TerminalBackend::Session::UpdateCrashRestore() {
  // The flag was pushed on the program's screen: popped there, before the
  // alternate screen is left.
  const std::string pop(keyboard_protocol ? kKeyboardPop : std::string_view());
  const std::string reset = crash_reset + palette_off + mouse_off;
  if (leave_alternate.empty()) {
    session_signals::SetCrashRestore(pop + reset, leave_alternate, saved_modes);
  } else {
    session_signals::SetCrashRestore(reset, pop + leave_alternate, saved_modes);
  }
  UpdateCrashState();
}

void TerminalBackend::Session::TakeWidthAnswers() {
  for (const CursorPosition& at : decoder->TakePositionReports()) {
    if (!width_probe || !width_probe->Answer(at)) continue;
    narrow = width_probe->result();
    width_probe.reset();
    const auto before = glyphs;
    BuildGlyphs();
    if (glyphs != before) {
      frame_valid = false;  // the terminal's cells may have run over: draw all again
      repaint = true;
    }
  }
}

void TerminalBackend::Session::Close() {
  if (!open) return;
  if (program_screen) LeaveProgramScreen(false);
  GiveBackInput();
  session_signals::SetTerminalState(session_signals::TerminalState::kGivenBack);
  session_signals::EndSession();
  open = false;
}

void TerminalBackend::Session::UpdateCrashState() {
  using session_signals::TerminalState;
  if (program_screen && !leave_alternate.empty()) {
    session_signals::SetTerminalState(TerminalState::kAlternateScreen);
  } else if (program_screen || raw_applied) {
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

void TerminalBackend::Session::EnterProgramScreen() {
  program_screen = true;  // the alternate screen comes with the next frame
  entered = false;
  Resize();
  UpdateCrashState();
}

void TerminalBackend::Session::LeaveProgramScreen(bool clear_normal_screen) {
  program_screen = false;
  if (entered) AwaitPaletteAnswers();
  if (entered) {
    std::string out;
    writer->ResetLook(out);
    out += show_cursor;
    out += paste_off;
    out += palette_off;
    out += mouse_off;
    if (keyboard_pushed) out += kKeyboardPop;
    keyboard_pushed = false;
    if (!leave_alternate.empty()) {
      out += leave_alternate;
    } else {
      // The program's screen is still there: the shell goes on below it,
      // or, on the way back to 25 rows, the PC clears it.
      out += clear_normal_screen ? clear_bytes : TerminfoBytes(move_pattern, lines - 1, 0);
    }
    Send(out);
    entered = false;
  }
  GiveBackInput();
}

void TerminalBackend::Session::Resize() {
  // The size comes from the terminal itself, also when LINES or COLUMNS
  // are exported with stale values.
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    lines = size.ws_row;
    columns = size.ws_col;
  } else if (lines == 0 || columns == 0) {
    lines = default_lines;
    columns = default_columns;
  }
  frame_valid = false;
}

void TerminalBackend::Session::Suspend() {
  const bool was_on_program_screen = program_screen;
  if (program_screen) LeaveProgramScreen(false);
  if (raw_applied) GiveBackInput();
  struct sigaction stop {};
  struct sigaction ours {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
  ApplyRawInput();
  // Drawn whole once the signals that came meanwhile are handled: the
  // SIGCONT that woke us is among them.
  if (was_on_program_screen) EnterProgramScreen();
}

void TerminalBackend::Session::Resume() {
  // After a stop the shell may have changed the modes and drawn over the
  // screen: take the terminal again, and everything is drawn anew.
  if (raw_applied || program_screen) ApplyRawInput();
  if (program_screen) Resize();
}

void TerminalBackend::Session::HandleSignals(const TextScreen& screen) {
  // One frame for all of them: a stop and the continue after it, or a burst
  // of resizes, repaint the terminal once.
  bool repaint = false;
  while (const int sig = session_signals::NextSignal()) {
    switch (sig) {
      case SIGWINCH:
        if (program_screen) Resize();
        repaint = true;
        break;
      case SIGTSTP:
        Suspend();
        repaint = true;
        break;
      case SIGCONT:
        Resume();
        repaint = true;
        break;
      default:
        if (closed_by == 0) closed_by = sig;
        break;
    }
  }
  if (repaint && program_screen) Present(screen);
}

void TerminalBackend::Session::ReadInput(std::int64_t earliest_ms) {
  unsigned char bytes[256];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (got <= 0) {  // end of file or EIO: the terminal is gone
    if (closed_by == 0) closed_by = SIGHUP;
    return;
  }
  const std::int64_t now = NowMs();
  std::vector<int> decoded;
  for (ssize_t i = 0; i < got; ++i) decoder->Feed(bytes[i], earliest_ms, now, decoded);
  keys.insert(keys.end(), decoded.begin(), decoded.end());
  TakeWidthAnswers();
  TakeAnswers();
}

bool TerminalBackend::Session::TakeWaitingInput(const TextScreen& screen) {
  // Bounded, so that a flood of input still lets the program take its keys.
  for (int reads = 0; reads < 256 && closed_by == 0; ++reads) {
    pollfd wait = {STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&wait, 1, 0);
    if (ready <= 0) {
      if (ready < 0 && errno != EINTR && errno != EAGAIN) closed_by = SIGHUP;
      input_looked_ms = NowMs();
      return ready == 0;
    }
    if ((wait.revents & POLLNVAL) != 0) {
      closed_by = SIGHUP;
      return false;
    }
    ReadInput(input_looked_ms);
    if (repaint) Present(screen);  // new glyphs at once, key or not
  }
  return false;
}

void TerminalBackend::Session::WatchInput(int timeout_ms, const TextScreen& screen) {
  pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {session_signals::PipeFd(), POLLIN, 0}};
  const int ready = poll(waits, 2, timeout_ms);
  if (ready < 0 && errno != EINTR && errno != EAGAIN) closed_by = SIGHUP;
  if (ready > 0 && (waits[1].revents & POLLIN) != 0) HandleSignals(screen);
  if (closed_by == 0 && ready > 0) {
    if ((waits[0].revents & POLLNVAL) != 0) {
      closed_by = SIGHUP;
    } else if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      ReadInput(NowMs());  // watched: it came just now
      if (repaint) Present(screen);
    }
  }
  input_looked_ms = NowMs();
}

void TerminalBackend::Session::Send(std::string_view bytes) {
  if (posix_io::WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()) != 0) frame_valid = false;
}

// The next key for the program. A mouse report becomes the keys that the
// program makes of it where it landed on what is shown, at the moment the
// program is ready for them, so a click is read in the state it was aimed at.
// The wheel over a window taller than the terminal scrolls it instead: no
// key at all, so the window stays open.
std::optional<int> TerminalBackend::Session::TakeKey() {
  while (!keys.empty()) {
    const int code = keys.front();
    keys.pop_front();
    if (!IsMouseInput(code)) return code;
    const MouseReport report = MouseReportOf(code);
    if (const auto rows = WheelScroll(report, view)) {
      ScrollBy(*rows);
      continue;
    }
    if (const auto event = PointerEventAt(report, view, side_was_shown)) {
      const std::vector<int> translated = KeysForPointerEvent(*event);
      keys.insert(keys.begin(), translated.begin(), translated.end());
    }
  }
  return std::nullopt;
}

void TerminalBackend::Session::ScrollBy(int rows) {
  const Viewport moved =
      FitScreen(lines, columns, kProgramRows, scrolled_focus, fitted, scrolled + rows);
  scrolled = moved.top - fitted.top;
  repaint = true;
}

ShownCell TerminalBackend::Session::ShownAs(const std::array<ShownCell, 256>& looks_of,
                                            const Cell& cell) const {
  ShownCell shown = looks_of[cell.attr];
  shown.glyph = glyphs[cell.ch].glyph;
  shown.flags |= glyphs[cell.ch].flags;
  return shown;
}

void TerminalBackend::Session::Present(const TextScreen& screen) {
  if (!program_screen || screen.Rows() != kProgramRows) {
    if (bell_pending) Send(bell_bytes);
    bell_pending = false;
    return;
  }
  std::string out;
  if (!entered) {
    out += enter_alternate;
    out += paste_on;
    if (palette_unasked) {
      out += PaletteQuestions();
      out += kDeviceAttributesRequest;
      for (int entry = 0; entry < 16; ++entry) decoder->Expect(KeyDecoder::Question::kPaletteEntry);
      decoder->Expect(KeyDecoder::Question::kDeviceAttributes);
      palette_unasked = false;
      palette_awaited = true;
    }
    out += palette_on;
    out += mouse_on;
    if (keyboard_protocol) out += kKeyboardPush;
    keyboard_pushed = keyboard_protocol;
    entered = true;
    cursor_on = true;
    frame_valid = false;
  }
  if (screen.Focus() != scrolled_focus) {  // another window, or the bar: from the top
    scrolled_focus = screen.Focus();
    scrolled = 0;
  }
  fitted = FitScreen(lines, columns, kProgramRows, screen.Focus(), fitted);
  const Viewport next = fitted.scrolls && scrolled > 0 ? FitScreen(lines, columns, kProgramRows,
                                                                   screen.Focus(), fitted, scrolled)
                                                       : fitted;
  scrolled = next.top - fitted.top;  // as far as this size lets it
  const int cursor_line = next.LineOf(screen.CursorRow());
  const int cursor_column = screen.CursorColumn() - next.left - 1;
  const bool cursor_shown = screen.CursorVisible() && cursor_line >= 0 && cursor_column >= 0 &&
                            cursor_column < next.columns;
  if (cursor_on && !cursor_shown) {
    out += hide_cursor;  // before drawing, so it does not run along
    cursor_on = false;
  }
  // Only the lines and columns that show the screen are drawn on; the rest
  // of a larger terminal stays blank and costs nothing.
  const int canvas_lines = next.Lines();
  // The side area, where it fits, widens the canvas to its right.
  const bool side_shown = screen.SideInUse() && SideAreaFits(lines, columns, next);
  const int canvas_columns = next.columns + (side_shown ? kSideColumns : 0);
  if (!frame_valid || next != view || side_shown != side_was_shown) {
    writer->Clear(lines, columns, canvas_lines, canvas_columns, out);
  }
  wanted.assign(static_cast<std::size_t>(canvas_lines) * static_cast<std::size_t>(canvas_columns),
                ShownCell{});
  const auto show_row = [&](int line, int row) {
    for (int column = 0; column < next.columns; ++column) {
      const Cell& cell = screen.At(next.left + column + 1, row);
      wanted[static_cast<std::size_t>(line * canvas_columns + column)] = ShownAs(looks, cell);
    }
  };
  for (int line = 0; line < next.rows; ++line) show_row(line, next.top + line + 1);
  if (next.kept_row > 0) show_row(next.rows, next.kept_row);
  if (side_shown) {
    for (int line = 0; line < kSideRows; ++line) {
      for (int column = 0; column < kSideColumns; ++column) {
        const Cell& cell = screen.SideAt(column + 1, line + 1);
        wanted[static_cast<std::size_t>(line * canvas_columns + kColumns + column)] =
            ShownAs(side_looks, cell);
      }
    }
  }
  if (next.notice) {
    const std::string notice = SizeNotice(lines, columns, next.scrolls && !mouse_on.empty());
    const int line = canvas_lines - 1;
    for (int column = 0; column < canvas_columns; ++column) {
      ShownCell& shown = wanted[static_cast<std::size_t>(line * canvas_columns + column)];
      shown.glyph = column < static_cast<int>(notice.size()) ? notice.substr(column, 1) : " ";
      shown.flags = kShownReverse;
    }
  }
  writer->Write(wanted, out);
  view = next;
  side_was_shown = side_shown;
  frame_valid = true;
  repaint = false;
  if (!keyboard_asked) AskAboutKeyboard(out);
  if (!width_probed) SendWidthProbe(canvas_lines, canvas_columns, out);

  if (cursor_shown) {
    writer->MoveCursor(cursor_line, cursor_column, out);
    if (!cursor_on) out += show_cursor;
    cursor_on = true;
  }
  if (bell_pending) out += bell_bytes;
  bell_pending = false;
  Send(out);
}

std::string TerminalBackend::Session::ClosingText(const TextScreen& screen) const {
  // As lines of the normal screen; the terminal's cursor ends where the PC
  // cursor is.
  std::string out;
  const std::vector<std::string> rows = screen.TextAboveCursor();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += "\r\n";
    for (unsigned char ch : rows[i]) out += text_glyphs[ch];
  }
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
    if (!s.program_screen) s.EnterProgramScreen();
  } else if (s.program_screen) {
    s.LeaveProgramScreen(true);
  }
}

int TerminalBackend::ReadKeyCode(const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open) throw ConsoleClosed(SIGHUP, "the terminal is not open");
  if (s.closed_by != 0) ThrowClosed(s.closed_by);
  if (const auto key = s.TakeKey()) return *key;
  s.Present(screen);
  if (!s.raw_applied) s.ApplyRawInput();
  std::vector<int> expired;
  while (true) {
    // A pending sequence is judged only after the bytes already waiting
    // were read.
    if (s.TakeWaitingInput(screen)) {
      s.decoder->Expire(NowMs(), expired);
      s.keys.insert(s.keys.end(), expired.begin(), expired.end());
      expired.clear();
    }
    if (s.closed_by != 0) ThrowClosed(s.closed_by);
    if (const auto key = s.TakeKey()) return *key;
    if (s.repaint) s.Present(screen);  // scrolled by the wheel: no key for the program
    s.WatchInput(s.decoder->MillisecondsUntilExpiry(NowMs()), screen);
    if (s.closed_by != 0) ThrowClosed(s.closed_by);
  }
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
  // reports it. Input is read meanwhile, so that each byte is judged by
  // when it came, not by when the program was ready for it.
  // Keys read ahead are bounded: past that the rest waits in the terminal,
  // and is judged by both ends of its wait when it is read.
  constexpr std::size_t kKeysReadAhead = 4096;
  while (s.closed_by == 0) {
    const bool reading = s.raw_applied && s.keys.size() < kKeysReadAhead;
    if (reading) s.TakeWaitingInput(screen);
    const std::int64_t left = deadline - NowMs();
    if (left <= 0 || s.closed_by != 0) break;
    const int wait_ms = static_cast<int>(std::min<std::int64_t>(left, 60000));
    if (reading && s.keys.size() < kKeysReadAhead) {
      s.WatchInput(wait_ms, screen);
    } else {
      pollfd wait = {session_signals::PipeFd(), POLLIN, 0};
      if (poll(&wait, 1, wait_ms) > 0) s.HandleSignals(screen);
    }
  }
}

void TerminalBackend::Tone(unsigned) {
  session_->tone_on = true;
  session_->tone_rung = false;
}

void TerminalBackend::NoTone() { session_->tone_on = false; }

void TerminalBackend::Bell() { session_->bell_pending = true; }

// The terminal may show what another program wrote (a wall message, a
// background job): the next present clears it and draws every cell.
void TerminalBackend::Repaint() { session_->frame_valid = false; }

bool TerminalBackend::ShowsColours() const { return session_->shows_colours; }

void TerminalBackend::Finish(const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open || s.finished) return;
  s.finished = true;
  if (s.program_screen) s.LeaveProgramScreen(false);
  if (screen.Rows() != kProgramRows) s.Send(s.ClosingText(screen));
  if (s.bell_pending) s.Send(s.bell_bytes);
  s.bell_pending = false;
  s.GiveBackInput();
}

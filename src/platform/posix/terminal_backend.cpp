// The terminal back end's session: it takes the terminal over and gives it
// back, switches the program's screen in and out, handles the session's
// signals and the terminal's answers, and presents each frame, in one
// write(2) unless the terminal takes it in parts. Its parts, by job:
// terminal_profile (what the terminfo entry says), terminal_looks (the glyph
// of each code), tty_control (the modes, the size, the stop), terminal_input
// (bytes to keys, mouse routing), and the presenter of platform/vt/, which
// it shares with the Windows console (the look of each attribute, the
// canvas, the bytes of each frame, the cursor).
#include "platform/posix/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/closing_text.h"
#include "console/side_area.h"
#include "console/tone_once.h"
#include "console/viewport.h"
#include "platform/posix/key_decoder.h"
#include "platform/posix/palette_answers.h"
#include "platform/posix/palette_check.h"
#include "platform/posix/paste_note.h"
#include "platform/posix/repeat_probe.h"
#include "platform/posix/session_signals.h"
#include "platform/posix/terminal_input.h"
#include "platform/posix/terminal_looks.h"
#include "platform/posix/terminal_profile.h"
#include "platform/posix/tty_control.h"
#include "platform/posix/width_probe.h"
#include "platform/posix/write_all.h"
#include "platform/terminfo_bytes.h"
#include "platform/vt/frame_writer.h"
#include "platform/vt/vt_presenter.h"

namespace {

constexpr int kProgramRows = TextScreen::kMaxRows;
constexpr int kPaletteEntries = 16;  // the ones asked for and set

// The progressive keyboard enhancement: the question, the request sent
// behind it, and the push and pop of flag 1, "disambiguate escape codes".
constexpr std::string_view kKeyboardQuestion = "\033[?u";
constexpr std::string_view kDeviceAttributesRequest = "\033[c";
constexpr std::string_view kKeyboardPush = "\033[>1u";
constexpr std::string_view kKeyboardPop = "\033[<u";

bool LocaleIsUtf8() {
  std::string codeset = nl_langinfo(CODESET);
  for (char& c : codeset) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return codeset == "UTF-8" || codeset == "UTF8";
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

}  // namespace

struct TerminalBackend::Session {
  bool open = false;
  bool program_screen = false;  // in the 50-row mode, the terminal is (or will be) ours
  bool entered = false;         // the alternate screen and the look are set up
  bool finished = false;

  TerminalProfile profile;
  LineDrawing line_set;
  TtyModes tty;

  // With 8 or 16 colours, the terminal's palette set to the VGA colours
  // while the program's screen is up, and the terminal's own put back.
  std::string palette_on;
  std::string palette_off;
  // Where the palette is set with xterm's OSC 4, the terminal is first asked
  // for its own entries, each question followed by a request for its device
  // attributes, which every xterm-like terminal answers (PaletteQuestions). The VGA colours
  // go out only once that answer is in, and every end sets back the entries
  // as named (OSC 104 of its own for an entry not named). A terminal that
  // answers nothing keeps its palette.
  std::string vga_colours;  // the VGA entries, until the terminal has answered
  bool palette_unasked = false;
  bool palette_awaited = false;
  int palette_answered = 0;  // device-attributes answers among the palette questions
  OwnPalette own_palette;
  // Once the VGA colours are set, one changed entry asked for again: until
  // its answer shows the change, the looks assume the VGA colours; where it
  // does not, they change to looks readable in any palette.
  std::optional<PaletteCheck> palette_check;

  // The progressive keyboard enhancement. Asked about with the first frame,
  // never waited for; where the terminal answers that it has it, its
  // "disambiguate escape codes" flag is pushed while the program's screen
  // is up (Esc then comes as CSI 27 u, at once) and popped at every end.
  bool keyboard_asked = false;
  bool keyboard_protocol = false;  // the terminal said it has it
  bool keyboard_pushed = false;
  std::int64_t attributes_asked_ms = 0;  // the last device-attributes request
  // What a crash writes to give the terminal back, less the pop, the
  // palette and the mouse.
  std::string crash_reset;
  // The input is watched while the program waits for a key and during its
  // delays and beeps, and each byte is given to the decoder with the time it
  // arrived.
  std::optional<TerminalInput> input;
  int closed_by = 0;         // once set, every key wait ends at once
  bool paste_noted = false;  // the last frame says that a paste is being ignored

  std::optional<VtPresenter> presenter;
  bool shows_colours = true;
  GlyphTable glyphs;
  NarrowGlyphs narrow;  // until the terminal says otherwise
  bool width_probed = false;
  std::optional<WidthProbe> width_probe;  // sent, answers still to come
  // Sent before the width probe: rep is used only once its answer shows it.
  std::optional<RepeatProbe> repeat_probe;
  bool repaint = false;  // a frame is due before the next wait: the glyphs changed, or the view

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

  ToneOnce tone;
  bool bell_pending = false;

  TerminalStatus Open();
  void Close();
  void UpdateCrashState();

  // Both end the session as a hang-up where the terminal refuses its modes:
  // it is gone.
  bool ApplyRawInput();
  void GiveBackInput();
  void EnterProgramScreen();
  void LeaveProgramScreen(bool clear_normal_screen);
  void Resize();
  void Suspend();
  void Resume();
  void HandleSignals(const TextScreen& screen);
  // Gives the decoder what the input reader has read.
  void ReadInput();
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

  // On the canvas of the frame just written, `lines` x `columns`.
  void SendWidthProbe(int lines, int columns, std::string& out);
  void TakeWidthAnswers();
  // Sends the keyboard question and a device-attributes request behind it:
  // a terminal without the protocol answers only the second.
  void AskAboutKeyboard(std::string& out);
  void TakeAnswers();
  void TakeKeyboardAnswer();
  void TakePaletteAnswer(const KeyDecoder::Answer& answer, bool with_keys);
  // Appends the check of the change just sent, or changes the looks at once
  // where there is nothing to ask.
  void CheckPalette(std::string& out);
  // The answers still to come would reach the shell, which echoes them: at
  // every end everything up to the last device-attributes answer is read
  // (and dropped), for a second after it was asked at most.
  void AwaitLastAnswer();
  void UpdateCrashRestore();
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
  ProfileRead read = ReadTerminalProfile(std::getenv("TERM"), std::getenv("TMUX") != nullptr,
                                         std::getenv("STY") != nullptr);
  if (!read.ok) return {false, read.problem};
  profile = std::move(read.profile);
  line_set = {profile.line_drawing, profile.acsc};
  if (!tty.Save()) {
    return {false, std::string("cannot read the terminal's modes: ") + std::strerror(errno) + "."};
  }
  if (!session_signals::Install()) {
    return {false, std::string("cannot set up signal handling: ") + std::strerror(errno) + "."};
  }
  shows_colours = profile.depth != ColorDepth::kNone;
  if (profile.vga_palette.asks_first) {
    vga_colours = profile.vga_palette.on;
    palette_unasked = true;
  } else {
    palette_on = profile.vga_palette.on;
    palette_off = profile.vga_palette.off;
  }
  crash_reset = TerminfoBytes(profile.strings.rmacs) + TerminfoBytes(profile.strings.sgr0) +
                profile.show_cursor + profile.paste_off;
  UpdateCrashRestore();
  open = true;

  if (!ApplyRawInput()) {
    const std::string why = std::strerror(errno);
    Close();
    return {false, "cannot set the terminal's modes: " + why + "."};
  }
  input.emplace(LocaleIsUtf8());
  if (!input->reader().Start()) {
    const std::string why = std::strerror(errno);
    Close();
    return {false, "cannot read the terminal: " + why + "."};
  }
  input->reader().SetReading(tty.raw());
  glyphs = GlyphsFor(narrow, line_set);
  presenter.emplace(
      VtTerminal{profile.strings, profile.hide_cursor, profile.show_cursor, CanvasRules{}},
      LooksFor(profile.depth), glyphs.cells);
  presenter->writer().AllowRepeat(false);  // until the repeat probe shows it
  UpdateCrashState();
  return {};
}

void TerminalBackend::Session::SendWidthProbe(int canvas_lines, int canvas_columns,
                                              std::string& out) {
  if (profile.probe_strings.u7.empty() || canvas_lines <= WidthProbe::kLine) return;
  width_probed = true;
  const AmbiguousGlyphs ambiguous = AmbiguousGlyphsOf(glyphs, line_set);
  // Within the canvas, so that drawing it again covers even a wide answer.
  WidthProbe probe(ambiguous.charset, ambiguous.line_bytes, canvas_columns, profile.probe_strings);
  RepeatProbe repeat(profile.strings.rep, profile.probe_strings.cup, profile.probe_strings.u7,
                     WidthProbe::kLine);
  if (probe.bytes().empty() && repeat.bytes().empty()) return;
  FrameWriter& writer = presenter->writer();
  writer.ResetLook(out);
  out += repeat.bytes();
  out += probe.bytes();
  writer.ForgetCursor();
  writer.ForgetLine(WidthProbe::kLine);
  writer.Write(presenter->cells(), out);
  if (!repeat.bytes().empty()) {
    input->decoder().ExpectPositionReport(WidthProbe::kLine + 1, columns);
    repeat_probe = std::move(repeat);
  }
  for (int i = 0; i < probe.questions(); ++i)
    input->decoder().ExpectPositionReport(WidthProbe::kLine + 1, columns);
  if (!probe.bytes().empty()) width_probe = std::move(probe);
  // Their answers come after the keyboard question's: the device attributes
  // asked once more, so that an end that reads up to the last of those
  // reads the cursor positions too.
  out += kDeviceAttributesRequest;
  attributes_asked_ms = NowMs();
  input->decoder().Expect(KeyDecoder::Question::kDeviceAttributes);
}

void TerminalBackend::Session::AskAboutKeyboard(std::string& out) {
  keyboard_asked = true;
  // Only a terminal that takes ECMA-48 control sequences is asked: any such
  // terminal passes over a request it does not know.
  if (!profile.move_pattern.starts_with("\033[")) return;
  out += kKeyboardQuestion;
  out += kDeviceAttributesRequest;
  attributes_asked_ms = NowMs();
  input->decoder().Expect(KeyDecoder::Question::kKeyboardFlags);
  input->decoder().Expect(KeyDecoder::Question::kDeviceAttributes);
}

void TerminalBackend::Session::TakeAnswers() {
  for (const TerminalInput::TakenAnswer& taken : input->TakeAnswers()) {
    if (taken.answer.question == KeyDecoder::Question::kKeyboardFlags) {
      TakeKeyboardAnswer();
    } else {
      TakePaletteAnswer(taken.answer, taken.with_keys);
    }
  }
}

void TerminalBackend::Session::TakeKeyboardAnswer() {
  if (keyboard_protocol) return;
  keyboard_protocol = true;
  input->decoder().DecodeDisambiguatedKeys(true);
  UpdateCrashRestore();
  if (entered) {
    Send(kKeyboardPush);
    keyboard_pushed = true;
  }
}

void TerminalBackend::Session::TakePaletteAnswer(const KeyDecoder::Answer& answer, bool with_keys) {
  if (!palette_awaited) {
    if (palette_check && answer.question == KeyDecoder::Question::kPaletteEntry) {
      if (!palette_check->Shown(answer.text)) {
        presenter->SetLooks(LooksApartInFamily(presenter->looks()));
        repaint = true;
      }
      palette_check.reset();
    }
    return;
  }
  if (answer.question == KeyDecoder::Question::kPaletteEntry) {
    // One that came with typed keys may have been typed: that entry is
    // given back as one the terminal did not name.
    if (const auto entry = ReadPaletteAnswer(answer.text, palette_answered); entry && !with_keys) {
      own_palette.Take(*entry);
    }
    return;
  }
  // The device attributes after each palette question; after the last, every
  // entry the terminal names is in. Counted, not told by what the decoder
  // still awaits: it may have read the answers that follow already.
  if (answer.question != KeyDecoder::Question::kDeviceAttributes) return;
  if (++palette_answered < kPaletteEntries) return;
  palette_awaited = false;
  palette_on = vga_colours;
  palette_off = own_palette.GiveBack();
  UpdateCrashRestore();
  // xterm draws a palette change only with the output after it: the cursor's
  // state, sent again, changes nothing else.
  if (program_screen && entered) {
    std::string out = palette_on;
    CheckPalette(out);
    out += presenter->cursor_shown() ? profile.show_cursor : profile.hide_cursor;
    Send(out);
  }
}

void TerminalBackend::Session::CheckPalette(std::string& out) {
  const PaletteCheck check(own_palette);
  if (check.can_ask()) {
    // Followed by the device attributes, as every question is, so that an
    // end reads its answer too (AwaitLastAnswer), and one that comes after
    // them answers nothing.
    out += check.Question();
    out += kDeviceAttributesRequest;
    attributes_asked_ms = NowMs();
    input->decoder().Expect(KeyDecoder::Question::kPaletteEntry);
    input->decoder().Expect(KeyDecoder::Question::kDeviceAttributes);
    palette_check = check;
  } else if (!check.needs_no_check()) {  // nothing named: nothing shows the change
    presenter->SetLooks(LooksApartInFamily(presenter->looks()));
    repaint = true;
  }
}

void TerminalBackend::Session::AwaitLastAnswer() {
  // Every terminal answers the device attributes, and after the questions
  // asked before them; one that never does costs this once, right after
  // the start.
  constexpr int kLongestWaitMs = 1000;
  const std::int64_t deadline = attributes_asked_ms + kLongestWaitMs;
  while (tty.raw() && !input->reader().Gone() &&
         input->decoder().Awaits(KeyDecoder::Question::kDeviceAttributes)) {
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) return;
    pollfd wait = {input->reader().ReadyFd(), POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left)) < 0 && errno != EINTR) return;
    ReadInput();
  }
}

void TerminalBackend::Session::UpdateCrashRestore() {
  // The flag was pushed on the program's screen: popped there, before the
  // alternate screen is left.
  const std::string pop(keyboard_protocol ? kKeyboardPop : std::string_view());
  const std::string reset = crash_reset + palette_off + profile.mouse_off;
  if (profile.leave_alternate.empty()) {
    session_signals::SetCrashRestore(pop + reset, profile.leave_alternate, tty.saved());
  } else {
    session_signals::SetCrashRestore(reset, pop + profile.leave_alternate, tty.saved());
  }
  UpdateCrashState();
}

void TerminalBackend::Session::TakeWidthAnswers() {
  for (const CursorPosition& at : input->decoder().TakePositionReports()) {
    if (repeat_probe) {  // asked first
      presenter->writer().AllowRepeat(repeat_probe->Repeats(at));
      repeat_probe.reset();
      continue;
    }
    if (!width_probe || !width_probe->Answer(at)) continue;
    narrow = width_probe->result();
    width_probe.reset();
    const auto before = glyphs.cells;
    glyphs = GlyphsFor(narrow, line_set);
    presenter->SetGlyphs(glyphs.cells);
    if (glyphs.cells != before) {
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
  if (program_screen && !profile.leave_alternate.empty()) {
    session_signals::SetTerminalState(TerminalState::kAlternateScreen);
  } else if (program_screen || tty.raw()) {
    session_signals::SetTerminalState(TerminalState::kProgramMode);
  } else {
    session_signals::SetTerminalState(TerminalState::kGivenBack);
  }
}

bool TerminalBackend::Session::ApplyRawInput() {
  const bool applied = tty.ApplyRaw();
  if (applied && input) input->reader().SetReading(true);
  if (!applied && closed_by == 0) closed_by = SIGHUP;
  UpdateCrashState();
  return applied;
}

void TerminalBackend::Session::GiveBackInput() {
  if (input) input->reader().SetReading(false);  // what is typed now is the shell's
  if (!tty.GiveBack() && closed_by == 0) closed_by = SIGHUP;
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
  if (entered) AwaitLastAnswer();
  if (entered) {
    std::string out;
    presenter->writer().ResetLook(out);
    out += profile.show_cursor;
    out += profile.paste_off;
    out += palette_off;
    out += profile.mouse_off;
    if (keyboard_pushed) out += kKeyboardPop;
    keyboard_pushed = false;
    if (!profile.leave_alternate.empty()) {
      out += profile.leave_alternate;
    } else {
      // The program's screen is still there: the shell goes on below it,
      // or, on the way back to 25 rows, the PC clears it.
      out += clear_normal_screen ? profile.clear_bytes
                                 : TerminfoBytes(profile.move_pattern, lines - 1, 0);
    }
    Send(out);
    entered = false;
  }
  GiveBackInput();
}

void TerminalBackend::Session::Resize() {
  if (const auto size = AskTerminalSize()) {
    lines = size->lines;
    columns = size->columns;
  } else if (lines == 0 || columns == 0) {
    lines = profile.default_lines;
    columns = profile.default_columns;
  }
  frame_valid = false;
}

void TerminalBackend::Session::Suspend() {
  const bool was_on_program_screen = program_screen;
  if (program_screen) LeaveProgramScreen(false);
  if (tty.raw()) GiveBackInput();
  StopUntilContinued();
  ApplyRawInput();
  // Drawn whole once the signals that came meanwhile are handled: the
  // SIGCONT that woke us is among them.
  if (was_on_program_screen) EnterProgramScreen();
}

void TerminalBackend::Session::Resume() {
  // After a stop the shell may have changed the modes and drawn over the
  // screen: take the terminal again, and everything is drawn anew.
  if (tty.raw() || program_screen) ApplyRawInput();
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

void TerminalBackend::Session::ReadInput() {
  switch (input->TakeRead()) {
    case TerminalInput::Read::kNothing:
      return;
    case TerminalInput::Read::kGone:  // the terminal is gone
      if (closed_by == 0) closed_by = SIGHUP;
      return;
    case TerminalInput::Read::kBytes:
      TakeWidthAnswers();
      TakeAnswers();
      return;
  }
}

bool TerminalBackend::Session::TakeWaitingInput(const TextScreen& screen) {
  // Bounded, so that a flood of input still lets the program take its keys.
  for (int reads = 0; reads < 256 && closed_by == 0; ++reads) {
    pollfd wait = {input->reader().ReadyFd(), POLLIN, 0};
    const int ready = poll(&wait, 1, 0);
    if (ready <= 0) {
      if (ready < 0 && errno != EINTR && errno != EAGAIN) closed_by = SIGHUP;
      return ready == 0;
    }
    ReadInput();
    if (repaint) Present(screen);  // new glyphs at once, key or not
  }
  return false;
}

void TerminalBackend::Session::WatchInput(int timeout_ms, const TextScreen& screen) {
  pollfd waits[2] = {{input->reader().ReadyFd(), POLLIN, 0},
                     {session_signals::PipeFd(), POLLIN, 0}};
  const int ready = poll(waits, 2, timeout_ms);
  if (ready < 0 && errno != EINTR && errno != EAGAIN) closed_by = SIGHUP;
  if (ready > 0 && (waits[1].revents & POLLIN) != 0) HandleSignals(screen);
  if (closed_by == 0 && ready > 0 && (waits[0].revents & POLLIN) != 0) {
    ReadInput();
    if (repaint) Present(screen);
  }
}

void TerminalBackend::Session::Send(std::string_view bytes) {
  if (posix_io::WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()) != 0) frame_valid = false;
}

std::optional<int> TerminalBackend::Session::TakeKey() {
  const std::optional<int> key =
      input->TakeKey(view, side_was_shown, [this](int rows) { ScrollBy(rows); });
  // Only a terminal that has reported the mouse is said to scroll with the
  // wheel: one may take the request for reports and send none.
  if (input->mouse_reported() && !presenter->mouse_reported()) {
    presenter->MouseReported();
    repaint = true;
  }
  return key;
}

void TerminalBackend::Session::ScrollBy(int rows) {
  const Viewport moved =
      FitScreen(lines, columns, kProgramRows, scrolled_focus, fitted, scrolled + rows);
  scrolled = moved.top - fitted.top;
  repaint = true;
}

void TerminalBackend::Session::Present(const TextScreen& screen) {
  paste_noted = input->decoder().InPaste();
  if (!program_screen || screen.Rows() != kProgramRows) {
    if (bell_pending) Send(profile.bell_bytes);
    bell_pending = false;
    return;
  }
  std::string out;
  if (!entered) {
    out += profile.enter_alternate;
    out += profile.paste_on;
    if (palette_unasked) {
      out += PaletteQuestions();
      attributes_asked_ms = NowMs();
      for (int entry = 0; entry < kPaletteEntries; ++entry) {
        input->decoder().Expect(KeyDecoder::Question::kPaletteEntry);
        input->decoder().Expect(KeyDecoder::Question::kDeviceAttributes);
      }
      palette_unasked = false;
      palette_awaited = true;
    }
    out += palette_on;
    out += profile.mouse_on;
    if (keyboard_protocol) out += kKeyboardPush;
    keyboard_pushed = keyboard_protocol;
    entered = true;
    presenter->Restart();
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
  if (!frame_valid) presenter->Repaint();
  presenter->Draw(paste_noted ? WithPasteNote(screen) : screen, next, lines, columns, out);
  view = next;
  side_was_shown = presenter->side_shown();
  frame_valid = true;
  repaint = false;
  if (!keyboard_asked) AskAboutKeyboard(out);
  if (!width_probed) SendWidthProbe(presenter->canvas().rows, presenter->canvas().columns, out);
  presenter->PlaceCursor(out);
  if (bell_pending) out += profile.bell_bytes;
  bell_pending = false;
  Send(out);
}

std::string TerminalBackend::Session::ClosingText(const TextScreen& screen) const {
  return ClosingTextOf(screen, std::string("\r\n"),
                       [this](unsigned char ch) -> const std::string& { return glyphs.text[ch]; });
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
  if (!s.tty.raw()) s.ApplyRawInput();
  std::vector<int> expired;
  while (true) {
    // A pending sequence is judged only after the bytes already waiting
    // were read.
    if (s.TakeWaitingInput(screen)) {
      s.input->decoder().Expire(s.input->reader().DeliveredUpToMs(), expired);
      s.input->keys().insert(s.input->keys().end(), expired.begin(), expired.end());
      expired.clear();
    }
    if (s.closed_by != 0) ThrowClosed(s.closed_by);
    if (const auto key = s.TakeKey()) return *key;
    if (s.input->decoder().InPaste() != s.paste_noted) s.repaint = true;
    // Scrolled by the wheel, the first mouse report (the notice may now name
    // the wheel), a paste began or ended, or a click changed the sample: no
    // key for the program.
    if (s.input->TakePointerHandled()) s.repaint = true;
    if (s.repaint) {
      s.Present(screen);
      continue;  // what came meanwhile is found waiting, not taken as just come
    }
    s.WatchInput(s.input->decoder().MillisecondsUntilExpiry(NowMs()), screen);
    if (s.closed_by != 0) ThrowClosed(s.closed_by);
  }
}

void TerminalBackend::Delay(unsigned milliseconds, const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open) return;
  if (s.tone.TakeForDelay()) s.bell_pending = true;  // a terminal has no speaker: the bell stands for the tone
  s.Present(screen);
  const std::int64_t deadline = NowMs() + milliseconds;
  // A signal that ends the session cuts the delay short; the next key wait
  // reports it. Input is read meanwhile, so that each byte is judged by
  // when it came, not by when the program was ready for it.
  // Keys read ahead are bounded: past that the rest waits in the terminal,
  // and is judged by both ends of its wait when it is read.
  constexpr std::size_t kKeysReadAhead = 4096;
  while (s.closed_by == 0) {
    const bool reading = s.tty.raw() && s.input->keys().size() < kKeysReadAhead;
    if (reading) s.TakeWaitingInput(screen);
    const std::int64_t left = deadline - NowMs();
    if (left <= 0 || s.closed_by != 0) break;
    const int wait_ms = static_cast<int>(std::min<std::int64_t>(left, 60000));
    if (reading && s.input->keys().size() < kKeysReadAhead) {
      s.WatchInput(wait_ms, screen);
    } else {
      pollfd wait = {session_signals::PipeFd(), POLLIN, 0};
      if (poll(&wait, 1, wait_ms) > 0) s.HandleSignals(screen);
    }
  }
}

void TerminalBackend::Tone(unsigned frequency) {
  session_->tone.Start(frequency);
}

void TerminalBackend::NoTone() { session_->tone.Stop(); }

void TerminalBackend::Bell() { session_->bell_pending = true; }

// The terminal may show what another program wrote (a wall message, a
// background job): the next present clears it and draws every cell.
void TerminalBackend::Repaint() { session_->frame_valid = false; }

bool TerminalBackend::ShowsColours() const { return session_->shows_colours; }

bool TerminalBackend::ShowsExactColours() const { return ExactColoursAt(session_->profile.depth); }

void TerminalBackend::Finish(const TextScreen& screen) {
  Session& s = *session_;
  if (!s.open || s.finished) return;
  s.finished = true;
  if (s.program_screen) s.LeaveProgramScreen(false);
  if (screen.Rows() != kProgramRows) s.Send(s.ClosingText(screen));
  if (s.bell_pending) s.Send(s.profile.bell_bytes);
  s.bell_pending = false;
  s.GiveBackInput();
}

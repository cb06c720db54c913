// The terminal back end's session: it takes the terminal over and gives it
// back, switches the program's screen in and out, handles the session's
// signals and the terminal's answers, and presents each frame, in one
// write(2) unless the terminal takes it in parts. Its parts, by job:
// terminal_profile (what the terminfo entry says), terminal_looks (the glyph
// of each code), tty_control (the modes, the size, the stop), terminal_input
// (bytes to keys, mouse routing), the negotiations with the terminal, each
// adding its questions and reading its answers (palette_negotiation,
// keyboard_protocol, terminal_probes), view_scroll (the reader's scrolling
// of a tall window), and the presenter of platform/vt/, which it shares
// with the Windows console (the look of each attribute, the canvas, the
// bytes of each frame, the cursor).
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
#include "os/posix/write_all.h"
#include "platform/posix/key_decoder.h"
#include "platform/posix/keyboard_protocol.h"
#include "platform/posix/palette_check.h"
#include "platform/posix/palette_negotiation.h"
#include "platform/posix/paste_note.h"
#include "platform/posix/session_signals.h"
#include "platform/posix/terminal_input.h"
#include "platform/posix/terminal_looks.h"
#include "platform/posix/terminal_probes.h"
#include "platform/posix/terminal_profile.h"
#include "platform/posix/terminal_questions.h"
#include "platform/posix/tty_control.h"
#include "platform/posix/view_scroll.h"
#include "platform/vt/frame_writer.h"
#include "platform/vt/terminfo_bytes.h"
#include "platform/vt/vt_presenter.h"

namespace {

constexpr int kProgramRows = TextScreen::kMaxRows;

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

  PaletteNegotiation palette;            // the VGA colours while the program's screen is up
  KeyboardProtocol keyboard;             // Esc at once, where the terminal has the protocol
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
  // rep is used only once the repeat probe's answer shows it.
  TerminalProbes probes;
  bool repaint = false;  // a frame is due before the next wait: the glyphs changed, or the view

  int lines = 0;
  int columns = 0;
  Viewport view;      // as shown
  ViewScroll scroll;  // the view as the focus and the wheel place it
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
  void SendProbes(int lines, int columns, std::string& out);
  void TakeProbeAnswers();
  // Appends what a negotiation asks, and has the decoder await its answers.
  void Ask(const TerminalQuestions& questions, std::string& out);
  void TakeAnswers();
  void TakeKeyboardAnswer();
  void TakePaletteAnswer(const KeyDecoder::Answer& answer, bool with_keys);
  // The looks readable in any palette, as the VGA colours do not show.
  void SetLooksApart();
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
  palette = PaletteNegotiation(profile.vga_palette);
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

void TerminalBackend::Session::SendProbes(int canvas_lines, int canvas_columns, std::string& out) {
  const TerminalProbes::Sent sent = probes.Send(glyphs, line_set, canvas_lines, canvas_columns,
                                                profile.strings.rep, profile.probe_strings);
  if (sent.bytes.empty()) return;
  FrameWriter& writer = presenter->writer();
  writer.ResetLook(out);
  out += sent.bytes;
  writer.ForgetCursor();
  writer.ForgetLine(TerminalProbes::kLine);
  writer.Write(presenter->cells(), out);
  for (int i = 0; i < sent.position_reports; ++i)
    input->decoder().ExpectPositionReport(TerminalProbes::kLine + 1, columns);
  // Their answers come after the keyboard question's: the device attributes
  // asked once more, so that an end that reads up to the last of those
  // reads the cursor positions too.
  out += kDeviceAttributesRequest;
  attributes_asked_ms = NowMs();
  input->decoder().Expect(KeyDecoder::Question::kDeviceAttributes);
}

void TerminalBackend::Session::Ask(const TerminalQuestions& questions, std::string& out) {
  out += questions.bytes;
  if (questions.awaited.empty()) return;
  attributes_asked_ms = NowMs();
  for (const KeyDecoder::Question question : questions.awaited) input->decoder().Expect(question);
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
  if (!keyboard.TakeAnswer()) return;
  input->decoder().DecodeDisambiguatedKeys(true);
  UpdateCrashRestore();
  if (entered) Send(keyboard.PushNow());
}

void TerminalBackend::Session::TakePaletteAnswer(const KeyDecoder::Answer& answer, bool with_keys) {
  switch (palette.TakeAnswer(answer, with_keys)) {
    case PaletteNegotiation::Outcome::kNothing:
      return;
    case PaletteNegotiation::Outcome::kLooksApart:
      SetLooksApart();
      return;
    case PaletteNegotiation::Outcome::kSettled:
      break;
  }
  UpdateCrashRestore();
  // xterm draws a palette change only with the output after it: the cursor's
  // state, sent again, changes nothing else.
  if (program_screen && entered) {
    const PaletteNegotiation::ColoursSet set = palette.SetColours();
    std::string out;
    Ask(set.sent, out);
    if (set.looks_apart) SetLooksApart();
    out += presenter->cursor_shown() ? profile.show_cursor : profile.hide_cursor;
    Send(out);
  }
}

void TerminalBackend::Session::SetLooksApart() {
  presenter->SetLooks(LooksApartInFamily(presenter->looks()));
  repaint = true;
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
  const std::string pop(keyboard.CrashPop());
  const std::string reset = crash_reset + palette.off() + profile.mouse_off;
  if (profile.leave_alternate.empty()) {
    session_signals::SetCrashRestore(pop + reset, profile.leave_alternate, tty.saved());
  } else {
    session_signals::SetCrashRestore(reset, pop + profile.leave_alternate, tty.saved());
  }
  UpdateCrashState();
}

void TerminalBackend::Session::TakeProbeAnswers() {
  for (const CursorPosition& at : input->decoder().TakePositionReports()) {
    const TerminalProbes::Answer answer = probes.Take(at);
    if (answer.repeats) presenter->writer().AllowRepeat(*answer.repeats);
    if (!answer.narrow) continue;
    narrow = *answer.narrow;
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
    out += palette.off();
    out += profile.mouse_off;
    out += keyboard.Leave();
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
      TakeProbeAnswers();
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
  scroll.ScrollBy(rows, lines, columns);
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
    Ask(palette.Enter(), out);
    out += profile.mouse_on;
    out += keyboard.Enter();
    entered = true;
    presenter->Restart();
    frame_valid = false;
  }
  const Viewport next = scroll.Fit(lines, columns, screen.Focus());
  if (!frame_valid) presenter->Repaint();
  presenter->Draw(paste_noted ? WithPasteNote(screen) : screen, next, lines, columns, out);
  view = next;
  side_was_shown = presenter->side_shown();
  frame_valid = true;
  repaint = false;
  if (!keyboard.asked()) Ask(keyboard.Ask(profile.move_pattern), out);
  if (!probes.sent()) SendProbes(presenter->canvas().rows, presenter->canvas().columns, out);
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
  if (s.tone.TakeForDelay())
    s.bell_pending = true;  // a terminal has no speaker: the bell stands for the tone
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

void TerminalBackend::Tone(unsigned frequency) { session_->tone.Start(frequency); }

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

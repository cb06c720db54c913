// Terminal input bytes -> PC key codes, as getch gives them: a character key
// is its code, an extended key is 0 followed by its scan code. A mouse
// report (xterm's SGR form, or the old X10 one) is one code of its own among
// them (console/mouse.h). Pure: time is fed in, so the decoder can be tested
// without sleeping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "console/pc_keys.h"
#include "console/utf8.h"

// A cursor position report, CSI row ; column R: 1-based.
struct CursorPosition {
  int row = 0;
  int column = 0;
  bool operator==(const CursorPosition&) const = default;
};

class KeyDecoder {
 public:
  // How soon an ESC with nothing after it counts as the Esc key (and rxvt's
  // CSI number $ as its Shift key).
  static constexpr int kEscTimeoutMs = 50;
  // How long a sequence may take, from the byte that began it (its ESC, C1
  // introducer or UTF-8 lead byte) to its end: over ssh, a serial line or a
  // loaded machine a key's bytes do arrive in parts. A second, as ncurses
  // waits. It bounds every sequence and every control string alike: what
  // came within the second is one refused input, and what comes after it is
  // keys again. A terminal sends its own strings in one burst; an Alt key
  // with an introducer's letter (Alt-O, Alt-P, Alt-X, Alt-[, Alt-], Alt-^,
  // Alt-_) costs what is typed within that second.
  static constexpr int kSequenceTimeoutMs = 1000;
  // A bracketed paste has no bound: its text is inert until its end marker,
  // whatever the pauses inside it. Where the marker is lost, the Esc key
  // ends the paste (and only the paste): an ESC that comes after at least
  // kPasteQuietMs of silence in the paste and stands alone for
  // kEscTimeoutMs (or, with disambiguated keys, CSI 27 u whole).
  static constexpr int kPasteQuietMs = 2000;

  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // One input byte that arrived at `now_ms`; keys it completes are appended
  // to `keys` as PC key codes.
  void Feed(std::uint8_t byte, std::int64_t now_ms, std::vector<int>& keys) {
    Feed(byte, now_ms, now_ms, keys);
  }
  // A byte found waiting, which arrived at some time from `earliest_ms` to
  // `latest_ms`: the silence before it is judged from the earliest, the
  // silence after it from the latest, so that not knowing when it came
  // never splits a sequence.
  void Feed(std::uint8_t byte, std::int64_t earliest_ms, std::int64_t latest_ms,
            std::vector<int>& keys);

  // No byte arrived up to `now_ms`: a pending sequence begun at least
  // kSequenceTimeoutMs ago (whose last byte is kEscTimeoutMs old, for a lone
  // ESC and after rxvt's CSI number $) is resolved (a lone Esc becomes 27);
  // a paste ends only as said at kPasteQuietMs. Times are when the bytes
  // arrived, not when they were read.
  void Expire(std::int64_t now_ms, std::vector<int>& keys);

  // Milliseconds from `now_ms` until Expire has work to do, or -1 when
  // nothing would change by time alone (nothing pending, or a paste).
  int MillisecondsUntilExpiry(std::int64_t now_ms) const;

  // Inside a bracketed paste, whose text is being ignored until it ends.
  bool InPaste() const { return state_ == State::kPaste; }

  // The terminal has been asked for its cursor position once more, with the
  // cursor on `row` of a terminal `columns` wide. Until it answers, CSI
  // row;column R is that answer and no key, but only when it is whole and
  // exactly what was asked: that row, a column from 1 to `columns`. Anything
  // else is read as the key it looks like. A row of 1 would be a modified F3
  // (CSI 1;mod R): ask only where the cursor is below the first row.
  void ExpectPositionReport(int row, int columns) { reports_expected_.push_back({row, columns}); }
  int PositionReportsExpected() const { return static_cast<int>(reports_expected_.size()); }
  // The answers decoded so far, oldest first; each is handed out once.
  std::vector<CursorPosition> TakePositionReports();

  // Other questions asked of the terminal, whose answers are taken out of
  // the input while they are awaited and are no keys. A terminal answers in
  // the order asked: an answer to a later question means that the earlier
  // ones will not be answered, and they are awaited no more. Unawaited, an
  // answer is read as it always was (one refused key). A new kind of answer
  // (an OSC reply, say) is a new Question, matched where its sequence ends.
  enum class Question : std::uint8_t {
    kKeyboardFlags,     // CSI ? u: the progressive keyboard flags, CSI ? flags u
    kDeviceAttributes,  // CSI c (primary device attributes): CSI ? attributes c
    // OSC 4 ; n ; ? (a palette entry): an OSC string that begins "4;", whole
    // and of at most kMaxAnswerText bytes
    kPaletteEntry,
  };
  static constexpr std::size_t kMaxAnswerText = 64;
  struct Answer {
    Question question;
    int value = 0;          // kKeyboardFlags: the flags
    std::string text = {};  // kPaletteEntry: the string, without ESC ] and its terminator
    bool operator==(const Answer&) const = default;
  };
  void Expect(Question question) { questions_.push_back(question); }
  bool Awaits(Question question) const;
  std::vector<Answer> TakeAnswers() { return std::exchange(answers_, {}); }

  // The terminal disambiguates its keys (the progressive keyboard
  // enhancement, flag 1): CSI code ; modifiers u is a key, CSI 27 u the Esc
  // key at once. Off, such a sequence is one refused key, as always.
  void DecodeDisambiguatedKeys(bool on) { disambiguated_ = on; }

 private:
  // What the bytes received so far, and not yet given as keys, have begun.
  enum class State : std::uint8_t {
    kGround,     // nothing pending
    kEsc,        // ESC, or ESC ESC (alt_ set)
    kCsi,        // ESC [ or C1 CSI, then parameters and intermediates
    kLinuxFKey,  // ESC [ [ (Linux console F1-F5)
    kSs3,        // ESC O or C1 SS3, then modifier digits
    kString,     // OSC, DCS, SOS, PM or APC, up to its terminator
    kX10Mouse,   // ESC [ M, then three report bytes
    kSgrMouse,   // ESC [ <, then button;column;row and M or m
    kUtf8,       // a UTF-8 lead byte, waiting for its continuation bytes
    kUtf8Junk,   // a broken UTF-8 character, already refused, swallowing its tail
    kPaste,      // between the bracketed-paste markers
  };
  static constexpr int kMaxParams = 2;  // no key sequence has more

  // When the pending sequence is resolved by time, or -1: never by time.
  std::int64_t DeadlineMs() const;
  bool Consume(std::uint8_t byte, std::vector<int>& keys);
  void ConsumeGround(std::uint8_t byte, std::vector<int>& keys);
  bool ConsumeEsc(std::uint8_t byte, std::vector<int>& keys);
  bool ConsumeCsi(std::uint8_t byte, std::vector<int>& keys);
  bool TakeAsPositionReport(std::uint8_t final_byte, std::vector<int>& keys);
  bool TakeAsAnswer(std::uint8_t final_byte, std::vector<int>& keys);
  bool TakeStringAsAnswer(std::vector<int>& keys);
  // Once an answer is matched: it is no key, and the questions asked
  // before `asked` will not be answered.
  void Answered(std::deque<Question>::iterator asked, Answer answer, std::vector<int>& keys);
  bool ConsumeLinuxFKey(std::uint8_t byte, std::vector<int>& keys);
  bool ConsumeSs3(std::uint8_t byte, std::vector<int>& keys);
  bool ConsumeString(std::uint8_t byte, std::vector<int>& keys);
  bool ConsumeX10Mouse(std::uint8_t byte, std::vector<int>& keys);
  bool ConsumeSgrMouse(std::uint8_t byte, std::vector<int>& keys);
  void FinishMouse(bool release, std::vector<int>& keys);
  bool ConsumeUtf8(std::uint8_t byte, std::vector<int>& keys);
  bool ConsumeUtf8Junk(std::uint8_t byte);
  bool ConsumePaste(std::uint8_t byte, std::vector<int>& keys);
  void BeginUtf8(std::uint8_t lead, std::vector<int>& keys);
  void RefuseBrokenCharacter(std::vector<int>& keys);
  bool BeginC1(char32_t control);
  void Begin(State state, int fallback);
  void Finish(int code, std::vector<int>& keys);
  void Resolve(std::vector<int>& keys);
  void AddParameterByte(std::uint8_t byte);
  // One more byte after the introducer: only whether there were any, and
  // how many up to a bound, is kept.
  void CountByte() {
    if (length_ < kMaxCountedLength) ++length_;
  }
  int CsiKey(std::uint8_t final_byte) const;
  int Ss3Key(std::uint8_t final_byte) const;

  bool utf8_;
  State state_ = State::kGround;
  std::int64_t last_byte_ms_ = 0;
  std::int64_t begun_ms_ = 0;  // when the pending sequence's first byte came
  std::int64_t quiet_ms_ = 0;  // the silence before the byte being consumed
  bool alt_ = false;           // an ESC prefix (meta) applies to the key being read
  int fallback_ = 0;           // the key when the introducer stands alone (ESC O is Alt-O)
  static constexpr int kMaxCountedLength = 1 << 20;
  int length_ = 0;  // bytes after the introducer, counted up to kMaxCountedLength
  int params_[kMaxParams] = {};
  int param_count_ = 0;
  bool plain_params_ = true;   // only digits and ';' so far: a possible key
  std::uint8_t marker_ = 0;    // CSI's private marker ('?', '>', '='), or 0
  bool numeric_ = true;        // only digits and ';' after the marker, however many
  bool rxvt_dollar_ = false;   // CSI number $: rxvt's Shift key, unless more follows
  std::uint8_t previous_ = 0;  // string: the byte before (ESC of ESC \, C2 of U+009C)
  int remaining_ = 0;          // mouse report bytes, or a broken character's tail, still to come
  int mouse_[3] = {};          // a mouse report's button, column and row
  int mouse_count_ = 0;        // SGR: numbers begun so far; 4 or more is no report
  Utf8Decoder character_;      // the UTF-8 character being read
  int paste_matched_ = 0;      // bytes of the end marker seen so far
  int paste_way_out_ = 0;      // bytes of an Esc key after a quiet paste, 0: none
  struct ExpectedReport {
    int row, columns;
  };
  std::deque<ExpectedReport> reports_expected_;  // in the order asked
  std::vector<CursorPosition> reports_;
  std::deque<Question> questions_;  // awaited, in the order asked
  bool osc_ = false;                // the string is an OSC
  std::string text_;                // its first bytes, while a palette entry is awaited
  bool text_cut_ = false;           // it has more than kMaxAnswerText
  std::vector<Answer> answers_;
  bool disambiguated_ = false;
};

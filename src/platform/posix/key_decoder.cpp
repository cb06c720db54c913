// How terminal input becomes PC keys, and the choices behind it:
//
// - Only one ESC byte followed by kEscTimeoutMs of silence is the Esc key
//   (27): everything else that starts with ESC is a key of its own or refused,
//   so a sequence the decoder does not know can never end the program.
// - Only that lone ESC is judged by the short timeout. Once the byte after
//   ESC shows that a sequence has begun, it may take up to
//   kSequenceTimeoutMs from its first byte: a key split in transit is still
//   that key.
// - ESC before a key is Alt (meta): ESC q is Alt-Q, ESC ESC [ A is Alt-Up.
//   ESC before a string (ESC ESC ] ...) is the Esc key: no terminal sends
//   Alt with one, and the string stays one foreign input.
//   ESC ESC alone is Alt-Esc, which the PC does not have: one refused key.
//   ESC before anything with no Alt code on the PC (punctuation, controls, a
//   non-ASCII character) is one refused key for both.
// - An introducer left alone is the Alt key it also is: ESC O, ESC P, ESC X
//   timed out or cut short are Alt-O, Alt-P, Alt-X; ESC [ is refused.
// - Every other complete sequence, and every sequence cut short by silence or
//   by a byte that cannot continue it, is one refused key. A cutting byte is
//   then read as a key of its own (it cannot be a letter inside CSI, where
//   every printable byte belongs to the sequence).
// - kSequenceTimeoutMs after its first byte a sequence (and a UTF-8
//   character, and a control string) ends, complete or not: an Alt key with
//   an introducer's letter, or digits that trickle in, never hold the keys
//   after it for longer.
// - rxvt's Shift keys end in '$' (CSI 2 $), which is otherwise an
//   intermediate byte of a longer control sequence: such a key is known by
//   kEscTimeoutMs of silence after it, or by a byte that no control sequence
//   holds, and whatever comes with the '$' belongs to that one sequence.
// - A control string is one foreign input whatever its length: a CSI (or
//   SS3, or SGR mouse report) up to its final byte, an OSC up to BEL or ST,
//   DCS, SOS, PM and APC up to ST, all within kSequenceTimeoutMs. What is
//   stored is bounded (parameters saturate), what is consumed is not: no
//   byte inside it, however far in, is read as a key, and it costs one
//   refused key at most.
// - Mouse reports, SGR (CSI < b;x;y M, m for a release) and X10 (CSI M and
//   three bytes), are one mouse code each; a malformed or Alt-prefixed one is
//   one refused key. The program only ever asks for the mouse in SGR form;
//   X10 is what a terminal without it may send instead.
// - Bracketed paste: the whole paste, markers and text, is one refused key,
//   given at the start marker; the text is dropped, since pasted text typed as
//   commands could load over the edits. A paste is inert whatever comes
//   before it: an ESC just before its start marker is the Esc key (no
//   terminal sends Alt with a paste), and the paste is still a paste. No
//   pause ends a paste: a paste that stalls on a slow link stays inert until
//   its end marker. Only where that is lost does the Esc key end it: an ESC
//   after kPasteQuietMs of silence that stands alone for kEscTimeoutMs (or
//   CSI 27 u, with disambiguated keys); it ends the paste and is no key.
// - Modifiers resolve as the PC keyboard does: Alt before Ctrl before Shift,
//   and Shift leaves the grey keys unchanged.
// - LF is Enter like CR, so Enter works whether or not the terminal maps CR;
//   DEL and BS are Backspace; NUL (Ctrl-@, Ctrl-Space) is the PC's 0, 3.
// - A character whose CP437 code is one of the control-code pictures (♪ is
//   13, ← is 27) is refused: typing ♪ must not press Enter.
// - A broken UTF-8 character (bad lead, overlong, surrogate, out of range,
//   cut short) is one refused key, with up to kMaxUtf8Tail continuation bytes
//   after the bad byte swallowed into it.
// - A cursor position report (CSI row;column R) is taken as such only while
//   one is expected, and only when it is exactly what was asked: the row the
//   cursor was on (2 or more: CSI 1;m R is also F3 with modifiers, and stays
//   that) and a column of the terminal. Otherwise it is decoded as before (a
//   refused key, or that F3). An Esc typed just before the report arrives
//   (ESC ESC [ ... R) is still the Esc key: no terminal sends Alt with one.
#include "platform/posix/key_decoder.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "console/cp437.h"
#include "console/mouse.h"
#include "console/pc_keys.h"

namespace {

// A key code is a character code 1-255, or kExtended | scan code.
constexpr int kExtended = 0x100;
constexpr int Ext(int scan) { return kExtended | scan; }
constexpr int kRefused = Ext(kRefusedScanCode);

constexpr int kMaxUtf8Tail = 5;  // the old six-byte forms

// Modifier bits as xterm's modifier parameter minus one carries them; meta
// (8) counts as Alt.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

// The largest modifier parameter a terminal sends: 1 + every modifier bit,
// the lock keys' included. Anything larger is no key.
constexpr int kMaxModifierParameter = 256;
// Where a parameter stops growing: past every key number (Unicode's last
// code point included), short of overflow.
constexpr int kMaxParameter = 99999999;

int ModifierBits(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return (bits & (kShift | kAlt | kCtrl)) | ((bits & kMeta) ? kAlt : 0);
}

// What a key gives alone and with each modifier on the PC.
struct KeyCodes {
  int plain, shift, ctrl, alt;
};

constexpr KeyCodes Ext(const PcKeyScans& scans) {
  return {Ext(scans.plain), Ext(scans.shift), Ext(scans.ctrl), Ext(scans.alt)};
}

constexpr KeyCodes kUp = Ext(kPcUp);
constexpr KeyCodes kDown = Ext(kPcDown);
constexpr KeyCodes kLeft = Ext(kPcLeft);
constexpr KeyCodes kRight = Ext(kPcRight);
constexpr KeyCodes kHome = Ext(kPcHome);
constexpr KeyCodes kEnd = Ext(kPcEnd);
constexpr KeyCodes kPgUp = Ext(kPcPgUp);
constexpr KeyCodes kPgDn = Ext(kPcPgDn);
constexpr KeyCodes kIns = Ext(kPcIns);
constexpr KeyCodes kDel = Ext(kPcDel);
constexpr KeyCodes kBackTab = Ext(kPcBackTab);
constexpr std::array<KeyCodes, 12> kF = {{
    Ext(kPcF[0]),
    Ext(kPcF[1]),
    Ext(kPcF[2]),
    Ext(kPcF[3]),
    Ext(kPcF[4]),
    Ext(kPcF[5]),
    Ext(kPcF[6]),
    Ext(kPcF[7]),
    Ext(kPcF[8]),
    Ext(kPcF[9]),
    Ext(kPcF[10]),
    Ext(kPcF[11]),
}};
// Keypad keys in application keypad mode give their characters.
constexpr KeyCodes Pad(int c) { return {c, c, kRefused, kRefused}; }

int Pick(const KeyCodes& key, int modifiers) {
  if (modifiers & kAlt) return key.alt;
  if (modifiers & kCtrl) return key.ctrl;
  if (modifiers & kShift) return key.shift;
  return key.plain;
}

// CSI or SS3 [1;modifier] <final>. rxvt's shifted arrows are CSI a-d and its
// Ctrl arrows SS3 a-d. CSI 1;m R (modified F3) looks like a cursor position
// report for row 1; the program never asks for one there.
struct FinalKey {
  char final_byte;
  KeyCodes key;
  int implied;
};

constexpr FinalKey kCsiFinals[] = {
    {'A', kUp, 0},        {'B', kDown, 0},       {'C', kRight, 0},     {'D', kLeft, 0},
    {'H', kHome, 0},      {'F', kEnd, 0},        {'P', kF[0], 0},      {'Q', kF[1], 0},
    {'R', kF[2], 0},      {'S', kF[3], 0},       {'Z', kBackTab, 0},   {'a', kUp, kShift},
    {'b', kDown, kShift}, {'c', kRight, kShift}, {'d', kLeft, kShift},
};

constexpr FinalKey kSs3Finals[] = {
    {'A', kUp, 0},        {'B', kDown, 0},     {'C', kRight, 0},         {'D', kLeft, 0},
    {'H', kHome, 0},      {'F', kEnd, 0},      {'P', kF[0], 0},          {'Q', kF[1], 0},
    {'R', kF[2], 0},      {'S', kF[3], 0},     {'a', kUp, kCtrl},        {'b', kDown, kCtrl},
    {'c', kRight, kCtrl}, {'d', kLeft, kCtrl}, {'M', Pad(kKeyEnter), 0}, {'X', Pad('='), 0},
    {'j', Pad('*'), 0},   {'k', Pad('+'), 0},  {'l', Pad(','), 0},       {'m', Pad('-'), 0},
    {'n', Pad('.'), 0},   {'o', Pad('/'), 0},  {'p', Pad('0'), 0},       {'q', Pad('1'), 0},
    {'r', Pad('2'), 0},   {'s', Pad('3'), 0},  {'t', Pad('4'), 0},       {'u', Pad('5'), 0},
    {'v', Pad('6'), 0},   {'w', Pad('7'), 0},  {'x', Pad('8'), 0},       {'y', Pad('9'), 0},
};

// CSI <number>[;modifier] ~, or rxvt's CSI <number> $ (Shift), ^ (Ctrl),
// @ (Ctrl-Shift). 1/4 are Home/End on the Linux console, screen and tmux, 7/8
// on rxvt. 25-34 are F13-F20, which rxvt and the Linux console send for
// Shift-F3..F10 (their Shift-F1/F2 collide with F11/F12).
struct TildeKeyEntry {
  int number;
  KeyCodes key;
  int implied;
};

constexpr TildeKeyEntry kTildeKeys[] = {
    {1, kHome, 0},       {2, kIns, 0},        {3, kDel, 0},        {4, kEnd, 0},
    {5, kPgUp, 0},       {6, kPgDn, 0},       {7, kHome, 0},       {8, kEnd, 0},
    {11, kF[0], 0},      {12, kF[1], 0},      {13, kF[2], 0},      {14, kF[3], 0},
    {15, kF[4], 0},      {17, kF[5], 0},      {18, kF[6], 0},      {19, kF[7], 0},
    {20, kF[8], 0},      {21, kF[9], 0},      {23, kF[10], 0},     {24, kF[11], 0},
    {25, kF[2], kShift}, {26, kF[3], kShift}, {28, kF[4], kShift}, {29, kF[5], kShift},
    {31, kF[6], kShift}, {32, kF[7], kShift}, {33, kF[8], kShift}, {34, kF[9], kShift},
};
constexpr int kPasteStart = 200;
constexpr std::string_view kPasteEnd = "\033[201~";
// The Esc key where keys are disambiguated.
constexpr std::string_view kDisambiguatedEsc = "\033[27u";

// The Linux console's F1-F5: CSI [ A .. CSI [ E.
constexpr std::string_view kLinuxFKeyFinals = "ABCDE";

// ESC <char>: the PC's Alt codes, by the rows of the keyboard; letters in
// either case.
constexpr std::array<int, 128> MakeAltCodes() {
  std::array<int, 128> codes{};
  for (int& code : codes) code = kRefused;
  const auto row = [&codes](std::string_view keys, int first_scan) {
    for (char c : keys) {
      codes[static_cast<unsigned char>(c)] = Ext(first_scan);
      if (c >= 'a' && c <= 'z') codes[static_cast<unsigned char>(c - 'a' + 'A')] = Ext(first_scan);
      ++first_scan;
    }
  };
  row("qwertyuiop", 0x10);
  row("asdfghjkl", 0x1E);
  row("zxcvbnm", 0x2C);
  row("1234567890-=", 0x78);
  return codes;
}
constexpr std::array<int, 128> kAltCodes = MakeAltCodes();

int AltKey(std::uint8_t byte) { return byte < 0x80 ? kAltCodes[byte] : kRefused; }

// ESC and one of these begins a string: DCS, SOS, OSC, PM, APC.
bool IsStringIntroducer(std::uint8_t byte) {
  return byte == 'P' || byte == 'X' || byte == ']' || byte == '^' || byte == '_';
}

// A byte below 0x80 outside any sequence.
int AsciiKey(std::uint8_t byte) {
  switch (byte) {
    case 0x00:
      return Ext(0x03);  // the PC's Ctrl-@
    case '\n':
      return kKeyEnter;
    case 0x7F:
      return kKeyBackspace;
    default:
      return byte;
  }
}

// A character from UTF-8 or Latin-1, at or above U+0080.
int CharacterKey(char32_t c) {
  const int code = UnicodeToCp437(c);
  if (code < 0x20 || code == 0x7F) return kRefused;  // none, or a control code's picture
  return code;
}

void Emit(int code, std::vector<int>& keys) {
  if (code & kExtended) {
    keys.push_back(kExtendedKey);
    keys.push_back(code & 0xFF);
  } else {
    keys.push_back(code);
  }
}

// The parameters of CSI/SS3 that key sequences use: CSI a;b <final>.
struct Parameters {
  int first, second, count;
};

struct KeyMatch {
  const KeyCodes* key = nullptr;  // none: refused
  int modifiers = 0;
};

KeyMatch TildeMatch(const Parameters& p, int implied, bool modifier_parameter_allowed) {
  if (p.count == 0 || (p.count == 2 && !modifier_parameter_allowed)) return {};
  if (p.count == 2 && p.second > kMaxModifierParameter) return {};
  const int modifiers = implied | (p.count == 2 ? ModifierBits(p.second) : 0);
  for (const TildeKeyEntry& entry : kTildeKeys) {
    if (entry.number == p.first) return {&entry.key, entry.implied | modifiers};
  }
  return {};
}

// Letter finals take the modifier as CSI 1;m A, or alone as CSI m A / SS3 m A
// (older xterm, konsole).
template <std::size_t N>
KeyMatch LetterMatch(const FinalKey (&table)[N], std::uint8_t final_byte, const Parameters& p) {
  int modifiers = 0;
  if (p.count == 2) {
    if (p.first > 1) return {};  // e.g. a cursor position report
    if (p.second > kMaxModifierParameter) return {};
    modifiers = ModifierBits(p.second);
  } else if (p.count == 1) {
    if (p.first > kMaxModifierParameter) return {};
    modifiers = ModifierBits(p.first);
  }
  for (const FinalKey& entry : table) {
    if (entry.final_byte == final_byte) return {&entry.key, entry.implied | modifiers};
  }
  return {};
}

// The keypad's own codes in the disambiguated form, from 57399.
constexpr int kKeypadFirst = 57399;
constexpr char kKeypadText[] = "0123456789./*-+\r=,";  // KP_0 .. KP_SEPARATOR
constexpr const KeyCodes* kKeypadMoves[] = {&kLeft, &kRight, &kUp,  &kDown, &kPgUp,
                                            &kPgDn, &kHome,  &kEnd, &kIns,  &kDel};

// CSI code ; modifiers u, with `code` the key's own (unshifted) character or
// a function key's number: the PC key that the same key with the same
// modifiers gives, or refused. Lock keys count for nothing; Super and Hyper,
// which the PC lacks, make any key refused.
int DisambiguatedKey(const Parameters& p, bool alt_prefix) {
  if (p.count == 0 || p.count > 2 || p.first < 1) return kRefused;
  const int parameter = p.count == 2 ? p.second : 1;
  if (parameter < 1 || parameter > kMaxModifierParameter) return kRefused;
  const int bits = parameter - 1;
  if ((bits & (8 | 16)) != 0) return kRefused;  // Super, Hyper
  const bool shift = (bits & 1) != 0;
  const bool alt = (bits & (2 | 32)) != 0 || alt_prefix;  // Alt, Meta
  const bool ctrl = (bits & 4) != 0;
  const int code = p.first;
  switch (code) {
    case kKeyEsc:
      return alt || ctrl ? kRefused : kKeyEsc;
    case kKeyEnter:
      return alt ? kRefused : kKeyEnter;
    case kKeyTab:  // Shift-Tab is the PC's back tab, with its own Ctrl and Alt forms
      if (alt) return kBackTab.alt;
      if (ctrl) return kBackTab.ctrl;
      return shift ? kBackTab.shift : kKeyTab;
    case 0x7F:
      return alt ? kRefused : kKeyBackspace;
    default:
      break;
  }
  if (code >= kKeypadFirst && code < kKeypadFirst + static_cast<int>(sizeof kKeypadText - 1)) {
    if (alt || ctrl) return kRefused;
    const char c = kKeypadText[code - kKeypadFirst];
    return c == '\r' ? kKeyEnter : c;
  }
  const int move = code - kKeypadFirst - static_cast<int>(sizeof kKeypadText - 1);
  if (move >= 0 && move < static_cast<int>(std::size(kKeypadMoves))) {
    return Pick(*kKeypadMoves[move], (alt ? kAlt : 0) | (ctrl ? kCtrl : 0) | (shift ? kShift : 0));
  }
  if (code < 0x20 || code > 0x7E) return kRefused;  // no PC key of that name
  if (alt) return AltKey(static_cast<std::uint8_t>(code));
  if (ctrl) {
    if (code >= 'a' && code <= 'z') return code & 0x1F;
    switch (code) {
      case '@':
      case ' ':
      case '2':
        return Ext(0x03);  // NUL, as the PC gives it
      case '[':
        return kKeyEsc;  // Ctrl-[ is Esc on the PC too
      case '\\':
        return 0x1C;
      case ']':
        return 0x1D;
      case '6':
        return 0x1E;
      case '-':
        return 0x1F;
      default:
        return kRefused;
    }
  }
  if (shift && code >= 'a' && code <= 'z') return code - 'a' + 'A';
  return code;
}

}  // namespace

void KeyDecoder::Feed(std::uint8_t byte, std::int64_t earliest_ms, std::int64_t latest_ms,
                      std::vector<int>& keys) {
  Expire(earliest_ms, keys);
  quiet_ms_ = earliest_ms - last_byte_ms_;
  last_byte_ms_ = std::max(latest_ms, earliest_ms);
  // A state that cannot use the byte resolves itself and hands it on; the
  // ground state uses every byte, so this ends.
  while (!Consume(byte, keys)) {
  }
}

void KeyDecoder::Expire(std::int64_t now_ms, std::vector<int>& keys) {
  const std::int64_t deadline = DeadlineMs();
  if (deadline < 0 || now_ms < deadline) return;
  if (state_ == State::kUtf8Junk) {
    state_ = State::kGround;
  } else {
    Resolve(keys);
  }
}

int KeyDecoder::MillisecondsUntilExpiry(std::int64_t now_ms) const {
  const std::int64_t deadline = DeadlineMs();
  if (deadline < 0 || state_ == State::kUtf8Junk) return -1;  // the tail goes silently
  return now_ms >= deadline ? 0 : static_cast<int>(deadline - now_ms);
}

std::int64_t KeyDecoder::DeadlineMs() const {
  const std::int64_t bound = begun_ms_ + kSequenceTimeoutMs;
  switch (state_) {
    case State::kGround:
      return -1;
    case State::kEsc:  // a lone ESC, or ESC ESC: the second may be the Esc key
      return last_byte_ms_ + kEscTimeoutMs;
    case State::kCsi:  // after rxvt's '$', only as long as after a lone ESC
      return rxvt_dollar_ ? std::min(bound, last_byte_ms_ + kEscTimeoutMs) : bound;
    case State::kPaste:  // only an Esc that ends a stalled paste is timed
      return paste_way_out_ == 1 ? last_byte_ms_ + kEscTimeoutMs : -1;
    default:
      return bound;
  }
}

void KeyDecoder::Resolve(std::vector<int>& keys) {
  switch (state_) {
    case State::kEsc:
      Finish(alt_ ? kRefused : kKeyEsc, keys);
      return;
    case State::kCsi:
      Finish(rxvt_dollar_ ? CsiKey('$') : length_ == 0 ? fallback_ : kRefused, keys);
      return;
    case State::kSs3:
      Finish(length_ == 0 ? fallback_ : kRefused, keys);
      return;
    case State::kString:
      Finish(length_ == 0 && previous_ != 0x1B ? fallback_ : kRefused, keys);
      return;
    case State::kPaste:  // the Esc that ends a paste whose end marker was lost
      state_ = State::kGround;
      paste_way_out_ = 0;
      return;
    default:
      Finish(kRefused, keys);
      return;
  }
}

void KeyDecoder::Begin(State state, int fallback) {
  state_ = state;
  fallback_ = alt_ ? kRefused : fallback;
  length_ = 0;
  params_[0] = params_[1] = 0;
  param_count_ = 0;
  plain_params_ = true;
  marker_ = 0;
  numeric_ = true;
  rxvt_dollar_ = false;
  previous_ = 0;
  osc_ = false;
  text_.clear();
  text_cut_ = false;
}

void KeyDecoder::Finish(int code, std::vector<int>& keys) {
  Emit(code, keys);
  state_ = State::kGround;
  alt_ = false;
}

bool KeyDecoder::Consume(std::uint8_t byte, std::vector<int>& keys) {
  switch (state_) {
    case State::kGround:
      ConsumeGround(byte, keys);
      return true;
    case State::kEsc:
      return ConsumeEsc(byte, keys);
    case State::kCsi:
      return ConsumeCsi(byte, keys);
    case State::kLinuxFKey:
      return ConsumeLinuxFKey(byte, keys);
    case State::kSs3:
      return ConsumeSs3(byte, keys);
    case State::kString:
      return ConsumeString(byte, keys);
    case State::kX10Mouse:
      return ConsumeX10Mouse(byte, keys);
    case State::kSgrMouse:
      return ConsumeSgrMouse(byte, keys);
    case State::kUtf8:
      return ConsumeUtf8(byte, keys);
    case State::kUtf8Junk:
      return ConsumeUtf8Junk(byte);
    case State::kPaste:
      return ConsumePaste(byte, keys);
  }
  return true;
}

void KeyDecoder::ConsumeGround(std::uint8_t byte, std::vector<int>& keys) {
  begun_ms_ = last_byte_ms_;  // whatever it begins is bounded from here
  if (byte == 0x1B) {
    alt_ = false;
    Begin(State::kEsc, kRefused);
  } else if (byte < 0x80) {
    Emit(AsciiKey(byte), keys);
  } else if (utf8_) {
    BeginUtf8(byte, keys);
  } else if (byte >= 0xA0) {
    Emit(CharacterKey(byte), keys);  // Latin-1 is the first 256 code points
  } else if (!BeginC1(byte)) {
    Emit(kRefused, keys);
  }
}

bool KeyDecoder::ConsumeEsc(std::uint8_t byte, std::vector<int>& keys) {
  if (alt_) {  // ESC ESC: only a key sequence, or an awaited answer, can follow
    if (byte == '[') {
      Begin(State::kCsi, kRefused);
    } else if (byte == 'O') {
      Begin(State::kSs3, kRefused);
    } else if (IsStringIntroducer(byte)) {
      // No terminal sends Alt with a string: the first ESC was the Esc
      // key, and the string is one foreign input all the same.
      Finish(kKeyEsc, keys);
      Begin(State::kString, AltKey(byte));
      osc_ = byte == ']';
    } else {
      Finish(kRefused, keys);
      return false;
    }
    return true;
  }
  switch (byte) {
    case 0x1B:
      alt_ = true;
      return true;
    case '[':
      Begin(State::kCsi, kRefused);
      return true;
    case 'O':
      Begin(State::kSs3, AltKey(byte));
      return true;
    default:
      break;
  }
  if (IsStringIntroducer(byte)) {
    Begin(State::kString, AltKey(byte));
    osc_ = byte == ']';
    return true;
  }
  if (byte >= 0x80 && utf8_) {
    alt_ = true;  // Alt with a character: the whole character is refused
    BeginUtf8(byte, keys);
    return true;
  }
  Finish(AltKey(byte), keys);
  return true;
}

void KeyDecoder::AddParameterByte(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    if (param_count_ == 0) param_count_ = 1;
    if (param_count_ <= kMaxParams) {
      int& value = params_[param_count_ - 1];
      value = value > kMaxParameter / 10 ? kMaxParameter : value * 10 + (byte - '0');
    }
  } else if (byte == ';') {
    param_count_ = param_count_ == 0 ? 2 : std::min(param_count_ + 1, kMaxParams + 1);
    if (param_count_ > kMaxParams) plain_params_ = false;
  } else {
    plain_params_ = false;  // private marker, ':' sub-parameter, intermediate
    numeric_ = false;
  }
}

bool KeyDecoder::ConsumeCsi(std::uint8_t byte, std::vector<int>& keys) {
  if (byte < 0x20 || byte > 0x7E) {  // cannot be part of a control sequence
    Finish(rxvt_dollar_ ? CsiKey('$') : length_ == 0 ? fallback_ : kRefused, keys);
    return false;
  }
  if (rxvt_dollar_) {  // more came with it: the '$' was an intermediate byte
    rxvt_dollar_ = false;
    AddParameterByte('$');
  }
  CountByte();
  if (length_ == 1 && byte == '[') {
    state_ = State::kLinuxFKey;
    return true;
  }
  if (length_ == 1 && byte == 'M') {  // X10 mouse: three raw bytes follow
    state_ = State::kX10Mouse;
    remaining_ = 3;
    return true;
  }
  if (length_ == 1 && byte == '<') {
    state_ = State::kSgrMouse;
    mouse_[0] = mouse_[1] = mouse_[2] = 0;
    mouse_count_ = 1;
    return true;
  }
  if (length_ == 1 && (byte == '?' || byte == '>' || byte == '=')) {
    marker_ = byte;  // an answer to a question, never a key
    plain_params_ = false;
    return true;
  }
  // rxvt's '$' suffix (CSI 2 $ is Shift-Ins) is otherwise an intermediate
  // byte: it is the key only when nothing follows within the Esc timeout.
  if (byte == '$' && plain_params_ && param_count_ == 1) {
    rxvt_dollar_ = true;
    return true;
  }
  if (byte < 0x40) {
    AddParameterByte(byte);
    return true;
  }
  if (byte == '~' && plain_params_ && param_count_ == 1 && params_[0] == kPasteStart) {
    if (alt_) Emit(kKeyEsc, keys);
    alt_ = false;
    Emit(kRefused, keys);
    state_ = State::kPaste;
    paste_matched_ = 0;
    paste_way_out_ = 0;
    return true;
  }
  if (TakeAsPositionReport(byte, keys) || TakeAsAnswer(byte, keys)) return true;
  Finish(CsiKey(byte), keys);
  return true;
}

bool KeyDecoder::TakeAsPositionReport(std::uint8_t final_byte, std::vector<int>& keys) {
  if (final_byte != 'R' || reports_expected_.empty() || !plain_params_ || param_count_ != 2) {
    return false;
  }
  const ExpectedReport& asked = reports_expected_.front();
  if (asked.row < 2 || params_[0] != asked.row || params_[1] < 1 || params_[1] > asked.columns) {
    return false;
  }
  if (alt_) Emit(kKeyEsc, keys);
  reports_.push_back({params_[0], params_[1]});
  reports_expected_.pop_front();
  state_ = State::kGround;
  alt_ = false;
  return true;
}

bool KeyDecoder::Awaits(Question question) const {
  return std::find(questions_.begin(), questions_.end(), question) != questions_.end();
}

bool KeyDecoder::TakeAsAnswer(std::uint8_t final_byte, std::vector<int>& keys) {
  if (marker_ != '?' || !numeric_) return false;
  Question question;
  if (final_byte == 'u' && param_count_ <= 1) {
    question = Question::kKeyboardFlags;
  } else if (final_byte == 'c' && param_count_ >= 1) {
    question = Question::kDeviceAttributes;
  } else {
    return false;
  }
  const auto asked = std::find(questions_.begin(), questions_.end(), question);
  if (asked == questions_.end()) return false;
  Answered(asked, {question, question == Question::kKeyboardFlags ? params_[0] : 0, {}}, keys);
  return true;
}

bool KeyDecoder::TakeStringAsAnswer(std::vector<int>& keys) {
  if (!osc_ || text_cut_ || !text_.starts_with("4;")) return false;
  const auto asked = std::find(questions_.begin(), questions_.end(), Question::kPaletteEntry);
  if (asked == questions_.end()) return false;
  Answered(asked, {Question::kPaletteEntry, 0, std::exchange(text_, {})}, keys);
  return true;
}

void KeyDecoder::Answered(std::deque<Question>::iterator asked, Answer answer,
                          std::vector<int>& keys) {
  questions_.erase(questions_.begin(), asked + 1);
  if (alt_) Emit(kKeyEsc, keys);  // typed just before the answer came
  answers_.push_back(std::move(answer));
  state_ = State::kGround;
  alt_ = false;
}

std::vector<CursorPosition> KeyDecoder::TakePositionReports() {
  return std::exchange(reports_, {});
}

int KeyDecoder::CsiKey(std::uint8_t final_byte) const {
  if (!plain_params_) return kRefused;
  const Parameters p{params_[0], params_[1], param_count_};
  KeyMatch match;
  switch (final_byte) {
    case '~':
      match = TildeMatch(p, 0, true);
      break;
    case '$':
      match = TildeMatch(p, kShift, false);
      break;
    case '^':
      match = TildeMatch(p, kCtrl, false);
      break;
    case '@':
      match = TildeMatch(p, kCtrl | kShift, false);
      break;
    case 'u':
      return disambiguated_ ? DisambiguatedKey(p, alt_) : kRefused;
    default:
      match = LetterMatch(kCsiFinals, final_byte, p);
      break;
  }
  return match.key ? Pick(*match.key, alt_ ? match.modifiers | kAlt : match.modifiers) : kRefused;
}

int KeyDecoder::Ss3Key(std::uint8_t final_byte) const {
  if (!plain_params_) return kRefused;
  const KeyMatch match =
      LetterMatch(kSs3Finals, final_byte, {params_[0], params_[1], param_count_});
  return match.key ? Pick(*match.key, alt_ ? match.modifiers | kAlt : match.modifiers) : kRefused;
}

bool KeyDecoder::ConsumeLinuxFKey(std::uint8_t byte, std::vector<int>& keys) {
  if (byte < 0x20 || byte > 0x7E) {
    Finish(kRefused, keys);
    return false;
  }
  const std::size_t index = kLinuxFKeyFinals.find(static_cast<char>(byte));
  Finish(index == std::string_view::npos ? kRefused : Pick(kF[index], alt_ ? kAlt : 0), keys);
  return true;
}

bool KeyDecoder::ConsumeSs3(std::uint8_t byte, std::vector<int>& keys) {
  if (byte >= 0x40 && byte <= 0x7E) {
    Finish(Ss3Key(byte), keys);
    return true;
  }
  if ((byte < '0' || byte > '9') && byte != ';') {  // SS3 carries at most a modifier
    Finish(length_ == 0 ? fallback_ : kRefused, keys);
    return false;
  }
  CountByte();
  AddParameterByte(byte);
  return true;
}

bool KeyDecoder::ConsumeString(std::uint8_t byte, std::vector<int>& keys) {
  if (previous_ == 0x1B) {
    if (byte == '\\') {  // ST
      if (!TakeStringAsAnswer(keys)) Finish(kRefused, keys);
      return true;
    }
    // Any other ESC cuts the string short and starts a sequence of its own.
    Finish(length_ == 0 ? fallback_ : kRefused, keys);
    Begin(State::kEsc, kRefused);
    begun_ms_ = last_byte_ms_;
    return false;
  }
  const bool c1_terminator = utf8_ ? previous_ == 0xC2 && byte == 0x9C : byte == 0x9C;
  if (byte == 0x07 || c1_terminator) {                               // BEL, ST
    if (c1_terminator && utf8_ && !text_.empty()) text_.pop_back();  // the C2 of U+009C
    if (!TakeStringAsAnswer(keys)) Finish(kRefused, keys);
    return true;
  }
  if (byte == 0x18 || byte == 0x1A) {  // CAN, SUB cancel
    Finish(kRefused, keys);
    return true;
  }
  previous_ = byte;
  if (byte == 0x1B) return true;
  CountByte();
  // Only what an awaited answer may hold is kept, and only so much of it.
  if (osc_ && !text_cut_ && Awaits(Question::kPaletteEntry)) {
    if (text_.size() < kMaxAnswerText) {
      text_ += static_cast<char>(byte);
    } else {
      text_cut_ = true;
    }
  }
  return true;
}

bool KeyDecoder::ConsumeX10Mouse(std::uint8_t byte, std::vector<int>& keys) {
  if (byte < 0x20) {  // every report byte is 32 + a value: the report was cut short
    Finish(kRefused, keys);
    return false;
  }
  mouse_[3 - remaining_] = byte - 32;
  if (--remaining_ == 0) FinishMouse(mouse_[0] == 3, keys);
  return true;
}

bool KeyDecoder::ConsumeSgrMouse(std::uint8_t byte, std::vector<int>& keys) {
  if (byte < 0x20 || byte > 0x7E) {
    Finish(kRefused, keys);
    return false;
  }
  CountByte();
  if (byte >= '0' && byte <= '9') {
    if (mouse_count_ <= 3) {
      int& value = mouse_[mouse_count_ - 1];
      value = value >= 10000 ? 99999 : value * 10 + (byte - '0');
    }
  } else if (byte == ';') {
    if (mouse_count_ <= 3) ++mouse_count_;
  } else if (byte < 0x40) {
    mouse_count_ = 4;  // sub-parameters, intermediates: no report of ours
  } else if ((byte == 'M' || byte == 'm') && mouse_count_ == 3) {
    FinishMouse(byte == 'm', keys);
  } else {
    Finish(kRefused, keys);
  }
  return true;
}

void KeyDecoder::FinishMouse(bool release, std::vector<int>& keys) {
  if (alt_) {
    Finish(kRefused, keys);
    return;
  }
  keys.push_back(MouseInput({mouse_[0], mouse_[1], mouse_[2], release}));
  state_ = State::kGround;
}

bool KeyDecoder::ConsumePaste(std::uint8_t byte, std::vector<int>& keys) {
  // The start marker already gave the paste's one key; nothing else in it
  // is a key, its end and the Esc that ends a stalled one included.
  if (byte == static_cast<std::uint8_t>(kPasteEnd[paste_matched_])) {
    if (++paste_matched_ == static_cast<int>(kPasteEnd.size())) {
      state_ = State::kGround;
      return true;
    }
  } else {
    paste_matched_ = byte == 0x1B ? 1 : 0;
  }
  if (paste_way_out_ > 0) {
    if (disambiguated_ && byte == static_cast<std::uint8_t>(kDisambiguatedEsc[paste_way_out_])) {
      if (++paste_way_out_ == static_cast<int>(kDisambiguatedEsc.size())) Resolve(keys);
      return true;
    }
    paste_way_out_ = 0;  // pasted text after all
  }
  if (byte == 0x1B && quiet_ms_ >= kPasteQuietMs) paste_way_out_ = 1;
  return true;
}

bool KeyDecoder::BeginC1(char32_t control) {
  switch (control) {
    case 0x9B:
      Begin(State::kCsi, kRefused);
      return true;
    case 0x8F:
      Begin(State::kSs3, kRefused);
      return true;
    case 0x90:  // DCS
    case 0x98:  // SOS
    case 0x9D:  // OSC
    case 0x9E:  // PM
    case 0x9F:  // APC
      Begin(State::kString, kRefused);
      osc_ = control == 0x9D;
      return true;
    default:
      return false;
  }
}

void KeyDecoder::BeginUtf8(std::uint8_t lead, std::vector<int>& keys) {
  character_ = {};
  if (character_.Feed(lead) == Utf8Decoder::Result::kMore) {
    state_ = State::kUtf8;
    return;
  }
  RefuseBrokenCharacter(keys);
}

void KeyDecoder::RefuseBrokenCharacter(std::vector<int>& keys) {
  Emit(kRefused, keys);
  alt_ = false;
  state_ = State::kUtf8Junk;
  remaining_ = kMaxUtf8Tail;
}

bool KeyDecoder::ConsumeUtf8(std::uint8_t byte, std::vector<int>& keys) {
  switch (character_.Feed(byte)) {
    case Utf8Decoder::Result::kMore:
      return true;
    case Utf8Decoder::Result::kCharacter: {
      const char32_t c = character_.Character();
      if (!alt_ && BeginC1(c)) return true;
      Finish(alt_ ? kRefused : CharacterKey(c), keys);
      return true;
    }
    case Utf8Decoder::Result::kInvalid:  // still the broken character's tail
      RefuseBrokenCharacter(keys);
      return true;
    case Utf8Decoder::Result::kCutShort:
      Emit(kRefused, keys);
      alt_ = false;
      state_ = State::kGround;
      return false;
  }
  return true;
}

bool KeyDecoder::ConsumeUtf8Junk(std::uint8_t byte) {
  if (Utf8Decoder::IsContinuation(byte) && remaining_-- > 0) return true;
  state_ = State::kGround;
  return false;
}

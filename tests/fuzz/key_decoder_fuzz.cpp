// Any bytes at any arrival times, long runs included: the decoder gives only
// PC key codes and mouse codes, a 0 always with its scan code in the same
// batch, an Esc from the timeout only after a lone ESC and silence, and
// nothing stays pending once time has passed.
//
// Half the inputs are built instead of raw: a control string or a paste of
// any length, with bodies from the fuzzer, split anywhere with pauses of
// any length, maybe behind an Esc, then a key. A paste is exactly one
// refused key whatever its pauses: nothing pasted ever comes out as a key.
// A CSI or string that ends within a second of its first byte is one key
// (a string one refused key); one that takes longer is one key for what
// came within that second, and the rest is read as new input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/mouse.h"
#include "platform/posix/key_decoder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckBatch(const std::vector<int>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (IsMouseInput(keys[i])) {
      Check(MouseInput(MouseReportOf(keys[i])) == keys[i]);
      continue;
    }
    Check(keys[i] >= 0 && keys[i] <= 255);
    if (keys[i] == 0) {
      Check(i + 1 < keys.size());
      ++i;  // the scan code may be any byte, 0 included
    }
  }
}

// Reads the fuzzer's bytes, 0 once they run out.
struct Source {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool Empty() const { return at >= size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  int Number(int below) { return (Byte() << 8 | Byte()) % below; }
};

// Gaps that matter: around the Esc timeout, the sequence wait and a
// paste's end, and small ones.
std::int64_t Gap(Source& in) {
  static constexpr int kGaps[] = {0,
                                  1,
                                  KeyDecoder::kEscTimeoutMs - 1,
                                  KeyDecoder::kEscTimeoutMs,
                                  KeyDecoder::kEscTimeoutMs + 1,
                                  KeyDecoder::kSequenceTimeoutMs - 1,
                                  KeyDecoder::kSequenceTimeoutMs,
                                  KeyDecoder::kSequenceTimeoutMs + 1,
                                  KeyDecoder::kPasteQuietMs + 1,
                                  3000};
  const std::uint8_t b = in.Byte();
  return b < 0xC0 ? b % 80 : kGaps[b % std::size(kGaps)];
}

// One raw run: what holds after each step and at the end, however the
// bytes were fed.
struct RawRun {
  KeyDecoder& decoder;
  int awaited;
  std::int64_t now = 0;
  std::vector<int> keys;
  bool esc_pending = false;  // the last byte fed was ESC

  // Time passes: only an Esc from the timeout may come, after a lone ESC.
  void Wait(std::int64_t gap) {
    now += gap;
    keys.clear();
    decoder.Expire(now, keys);
    CheckBatch(keys);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] == 0) {
        ++k;
      } else if (keys[k] == 27) {
        Check(esc_pending);
      }
    }
    keys.clear();
  }

  void Fed(std::uint8_t last) {
    CheckBatch(keys);
    keys.clear();
    esc_pending = last == 0x1B;
  }

  void Finish() {
    now += KeyDecoder::kPasteQuietMs + KeyDecoder::kSequenceTimeoutMs;
    decoder.Expire(now, keys);
    CheckBatch(keys);
    Check(decoder.MillisecondsUntilExpiry(now) == -1);
    // Reports only as many as were awaited, and only what was asked.
    const std::vector<CursorPosition> reports = decoder.TakePositionReports();
    Check(static_cast<int>(reports.size()) + decoder.PositionReportsExpected() == awaited);
    for (const CursorPosition& at : reports) {
      Check(at.row == 2 && at.column >= 1 && at.column <= 80);
    }
    // A palette answer holds only what one may, and never more than is kept.
    for (const KeyDecoder::Answer& answer : decoder.TakeAnswers()) {
      if (answer.question != KeyDecoder::Question::kPaletteEntry) continue;
      Check(answer.text.starts_with("4;") && answer.text.size() <= KeyDecoder::kMaxAnswerText);
    }
  }
};

// Raw input as ops of a gap and a byte, a byte repeated up to 10,000 times
// at one instant, or bytes found waiting (two ends to their arrival).
void FuzzOps(Source& in, RawRun& run) {
  while (!in.Empty()) {
    const std::uint8_t op = in.Byte();
    run.Wait(Gap(in));
    const std::uint8_t byte = in.Byte();
    switch (op % 4) {
      case 0: {  // a long run at one instant
        const int count = 1 + in.Number(10000);
        for (int i = 0; i < count; ++i) run.decoder.Feed(byte, run.now, run.keys);
        break;
      }
      case 1: {  // found waiting: it came some time in the last gap
        const std::int64_t earlier = run.now - Gap(in);
        run.decoder.Feed(byte, std::max<std::int64_t>(earlier, 0), run.now, run.keys);
        break;
      }
      default:
        run.decoder.Feed(byte, run.now, run.keys);
        break;
    }
    run.Fed(byte);
  }
}

// Raw input as the terminal's bytes themselves, so that whole sequences
// (the dictionary's, the seed files' answers) reach the decoder as they
// would come; a generator seeded by `pace` puts a pause of a gap that
// matters before one byte in eight, or none.
void FuzzStream(Source& in, RawRun& run, std::uint8_t pace) {
  std::uint32_t state = 0x9E3779B9u ^ pace;
  while (!in.Empty()) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    if (pace != 0 && (state & 7) == 0) {
      const std::uint8_t gap_byte = static_cast<std::uint8_t>(0xC0 | (state >> 8));
      Source gap{&gap_byte, 1};
      run.Wait(Gap(gap));
    }
    const std::uint8_t byte = in.Byte();
    run.decoder.Feed(byte, run.now, run.keys);
    run.Fed(byte);
  }
}

// Raw input: the byte after the set-up picks the stream a quarter of the
// time (its low bits the pauses), else the ops.
void FuzzRaw(Source& in, KeyDecoder& decoder, int awaited) {
  RawRun run{.decoder = decoder, .awaited = awaited};
  const std::uint8_t shape = in.Byte();
  if (shape >= 0xC0) {
    FuzzStream(in, run, shape & 0x3F);
  } else {
    FuzzOps(in, run);
  }
  run.Finish();
}

// The number of keys in a batch: a 0 and its scan code are one.
int KeyCount(const std::vector<int>& keys) {
  int count = 0;
  for (std::size_t i = 0; i < keys.size(); ++i, ++count) {
    if (keys[i] == 0) ++i;
  }
  return count;
}

// Built input: one foreign input, split anywhere, then the key 'x'.
void FuzzForeign(Source& in, bool utf8) {
  enum Kind { kCsi, kString, kPaste, kKinds };
  const int kind = in.Byte() % kKinds;
  const bool esc_before = (in.Byte() & 1) != 0;
  const int length = in.Number(12000);
  std::string bytes = esc_before ? "\x1b" : "";
  switch (kind) {
    case kCsi: {
      bytes += "\x1b[";
      // Parameter and intermediate bytes only, then a final byte.
      // Not '$' either: after digits it ends rxvt's shifted keys (CSI 2 $).
      for (int i = 0; i < length; ++i) {
        const char c = static_cast<char>(0x20 + in.Byte() % 0x20);
        bytes += c == '$' ? '!' : c;
      }
      // No '~': CSI 200 ~ would begin a paste, which the key after it joins.
      // Right after CSI, '[' and 'M' begin the Linux console's F keys and
      // an X10 mouse report, whose bytes are not a CSI's.
      char final_byte = static_cast<char>(0x40 + in.Byte() % 0x3E);
      if (length == 0 && (final_byte == '[' || final_byte == 'M')) final_byte = 'A';
      bytes += final_byte;
      break;
    }
    case kString: {
      static constexpr char kIntroducers[] = "]P^_X";
      bytes += '\x1b';
      bytes += kIntroducers[in.Byte() % 5];
      // Printable bytes only: nothing inside may end or cut it.
      for (int i = 0; i < length; ++i) bytes += static_cast<char>(0x20 + in.Byte() % 0x5F);
      bytes += (in.Byte() & 1) != 0 ? "\a" : "\x1b\\";
      break;
    }
    default: {
      bytes += "\x1b[200~";
      // Anything but the end marker: any byte, ESC included, then the marker.
      std::string text;
      for (int i = 0; i < length; ++i) text += static_cast<char>(in.Byte());
      for (std::size_t at; (at = text.find("\x1b[201~")) != std::string::npos;) text.erase(at, 1);
      bytes += text + "\x1b[201~";
      break;
    }
  }
  // Arrival times. Within the introducer (or the paste's start marker),
  // pauses under the Esc timeout; after it, pauses of any length at times,
  // strings that outlast the sequence wait and pastes that stall included.
  // In a paste, an ESC after a quiet of kPasteQuietMs is followed sooner
  // than the Esc timeout: standing alone it is the way out of a paste whose
  // end was lost, which is no pasted text.
  const std::size_t head = (esc_before ? 1 : 0) + (kind == kPaste ? 6 : 2);
  std::vector<std::int64_t> times(bytes.size(), 0);
  std::int64_t now = 0;
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    const std::uint8_t pause = in.Byte();
    if (i < head) {
      if ((pause & 7) == 0) now += in.Number(KeyDecoder::kEscTimeoutMs);
    } else if ((pause & 7) == 0) {
      now += in.Number(4 * KeyDecoder::kPasteQuietMs);
    }
    const bool quiet_esc = kind == kPaste && i >= head + 1 && bytes[i - 1] == '\x1b' &&
                           times[i - 1] - (i >= 2 ? times[i - 2] : 0) >= KeyDecoder::kPasteQuietMs;
    if (quiet_esc) now = std::min(now, times[i - 1] + KeyDecoder::kEscTimeoutMs - 1);
    times[i] = now;
  }
  KeyDecoder decoder(utf8);
  std::vector<int> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    decoder.Feed(static_cast<std::uint8_t>(bytes[i]), times[i], keys);
  }
  now += KeyDecoder::kEscTimeoutMs - 1;
  decoder.Feed('x', now, keys);
  decoder.Expire(now + KeyDecoder::kPasteQuietMs + KeyDecoder::kSequenceTimeoutMs, keys);
  CheckBatch(keys);
  Check(!keys.empty() && keys.back() == 'x');
  keys.pop_back();
  std::size_t first = 0;
  if (esc_before && kind != kCsi) {
    Check(!keys.empty() && keys[0] == 27);  // the Esc key, not lost
    first = 1;
  }
  const std::vector<int> rest(keys.begin() + static_cast<std::ptrdiff_t>(first), keys.end());
  if (kind == kPaste) {
    Check(rest == std::vector<int>({0, 0xFF}));  // one refused key: nothing pasted is a key
    return;
  }
  // A CSI or string ends a second after its first byte at the latest: what
  // came by then is one key, and what comes after is read as new input.
  std::size_t cut = head;
  while (cut < bytes.size() && times[cut] < times[0] + KeyDecoder::kSequenceTimeoutMs) ++cut;
  if (cut == bytes.size()) {
    if (kind == kCsi) {
      Check(KeyCount(rest) == 1);  // one key, whatever it is
    } else {
      Check(rest == std::vector<int>({0, 0xFF}));  // one refused key
    }
    return;
  }
  KeyDecoder after(utf8);
  std::vector<int> expected;
  for (std::size_t i = cut; i < bytes.size(); ++i) {
    after.Feed(static_cast<std::uint8_t>(bytes[i]), times[i], expected);
  }
  after.Expire(now + KeyDecoder::kPasteQuietMs + KeyDecoder::kSequenceTimeoutMs, expected);
  Check(KeyCount(rest) == 1 + KeyCount(expected));
  const std::vector<int> tail(rest.end() - static_cast<std::ptrdiff_t>(expected.size()),
                              rest.end());
  Check(tail == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Source in{data, size};
  // The first byte picks the locale, built or raw input, whether the keys
  // come disambiguated, how many cursor position reports and which other
  // answers (palette entries among them) are awaited.
  const std::uint8_t setup = in.Byte();
  const bool utf8 = (setup & 1) != 0;
  if ((setup & 2) != 0) {
    FuzzForeign(in, utf8);
    return 0;
  }
  KeyDecoder decoder(utf8);
  decoder.DecodeDisambiguatedKeys((setup & 4) != 0);
  const int awaited = (setup >> 3) & 3;
  for (int i = 0; i < awaited; ++i) decoder.ExpectPositionReport(2, 80);
  if ((setup & 0x20) != 0) decoder.Expect(KeyDecoder::Question::kKeyboardFlags);
  if ((setup & 0x80) != 0) {
    for (int i = 0; i < 2; ++i) decoder.Expect(KeyDecoder::Question::kPaletteEntry);
  }
  if ((setup & 0x40) != 0) decoder.Expect(KeyDecoder::Question::kDeviceAttributes);
  FuzzRaw(in, decoder, awaited);
  return 0;
}

// Any bytes at any times: the decoder gives only PC key codes and mouse
// codes, a 0 always with its scan code in the same batch, an Esc only after
// a lone ESC byte and silence, and nothing stays pending once time has passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the locale and how many cursor position reports
  // are awaited; then bytes come in pairs: a gap in milliseconds before the
  // byte, and the byte.
  KeyDecoder decoder(data[0] & 1);
  const int awaited = (data[0] >> 1) & 3;
  for (int i = 0; i < awaited; ++i) decoder.ExpectPositionReport(2, 80);
  std::int64_t now = 0;
  std::vector<int> keys;
  bool esc_pending = false;  // the last byte fed was ESC
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    now += data[i] % 80;
    keys.clear();
    decoder.Expire(now, keys);
    CheckBatch(keys);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] == 0) {
        ++k;
      } else if (keys[k] == 27) {
        Check(esc_pending);  // an Esc key only for a lone ESC that timed out
      }
    }
    keys.clear();
    decoder.Feed(data[i + 1], now, keys);
    CheckBatch(keys);
    esc_pending = data[i + 1] == 0x1B;
  }
  keys.clear();
  now += KeyDecoder::kPasteTimeoutMs;
  decoder.Expire(now, keys);
  CheckBatch(keys);
  Check(decoder.MillisecondsUntilExpiry(now) == -1);
  // Reports only as many as were awaited, never for row 1 (a modified F3).
  const std::vector<CursorPosition> reports = decoder.TakePositionReports();
  Check(static_cast<int>(reports.size()) + decoder.PositionReportsExpected() == awaited);
  for (const CursorPosition& at : reports) Check(at.row == 2 && at.column >= 1 && at.column <= 80);
  return 0;
}

#include "platform/posix/terminal_input.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "console/mouse.h"

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TerminalInput::Read TerminalInput::ReadWaiting(std::int64_t earliest_ms) {
  unsigned char bytes[256];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Read::kNothing;
  if (got <= 0) return Read::kGone;  // end of file or EIO
  const std::int64_t now = NowMs();
  std::vector<int> decoded;
  for (ssize_t i = 0; i < got; ++i) decoder_.Feed(bytes[i], earliest_ms, now, decoded);
  keys_.insert(keys_.end(), decoded.begin(), decoded.end());
  return Read::kBytes;
}

std::optional<int> TerminalInput::TakeKey(const Viewport& view, bool side_shown,
                                          const std::function<void(int rows)>& scroll) {
  while (!keys_.empty()) {
    const int code = keys_.front();
    keys_.pop_front();
    if (!IsMouseInput(code)) return code;
    mouse_reported_ = true;
    const MouseReport report = MouseReportOf(code);
    if (const auto rows = WheelScroll(report, view)) {
      scroll(*rows);
      continue;
    }
    if (const auto event = PointerEventAt(report, view, side_shown)) {
      const std::vector<int> translated = KeysForPointerEvent(*event);
      keys_.insert(keys_.begin(), translated.begin(), translated.end());
    }
  }
  return std::nullopt;
}

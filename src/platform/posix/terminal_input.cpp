/*
 * Decodes terminal bytes into a queue of codes, which TakeKey empties from the front. Mouse
 * reports wait there untranslated until TakeKey reaches them, and are judged against the view
 * passed then. The decoder's answers go to a separate list.
 */
#include "platform/posix/terminal_input.h"

#include <vector>

#include "console/mouse.h"

TerminalInput::Read TerminalInput::TakeRead() {
  const std::vector<InputReader::Chunk> chunks = reader_.Take();
  // Chunks still waiting come before the end: kGone is told only once none is left.
  if (chunks.empty()) return reader_.Gone() ? Read::kGone : Read::kNothing;
  std::vector<int> decoded;
  for (const InputReader::Chunk& chunk : chunks) {
    // What was pending before this read is resolved apart: its key is no
    // key of this read.
    decoder_.Expire(chunk.earliest_ms, decoded);
    const std::size_t before = decoded.size();
    for (const char byte : chunk.bytes) {
      decoder_.Feed(static_cast<std::uint8_t>(byte), chunk.earliest_ms, chunk.latest_ms, decoded);
    }
    // One flag serves all answers of the chunk, whether the key came before or after them.
    const bool with_keys = decoded.size() > before;
    for (KeyDecoder::Answer& answer : decoder_.TakeAnswers()) {
      answers_.push_back({std::move(answer), with_keys});
    }
  }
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
      pointer_handled_ = true;
      // At the front and in order, so a click's keys precede whatever was typed after it.
      keys_.insert(keys_.begin(), translated.begin(), translated.end());
    }
  }
  return std::nullopt;
}

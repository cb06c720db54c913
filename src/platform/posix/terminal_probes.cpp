/*
 * Sends both probes in one string, keeps those that ask something, and then hands each reported
 * cursor position to one of them purely by order of arrival.
 */
#include "platform/posix/terminal_probes.h"

#include <utility>

TerminalProbes::Sent TerminalProbes::Send(const GlyphTable& glyphs, const LineDrawing& line_set,
                                          int lines, int columns, std::string_view rep,
                                          const ProbeStrings& strings) {
  if (strings.u7.empty() || lines <= kLine) return {};
  sent_ = true;
  const AmbiguousGlyphs ambiguous = AmbiguousGlyphsOf(glyphs, line_set);
  // Within the canvas, so that drawing it again covers even a wide answer.
  WidthProbe width(ambiguous.charset, ambiguous.line_bytes, columns, strings);
  RepeatProbe repeat(rep, strings.cup, strings.u7, kLine);
  Sent sent;
  sent.bytes = repeat.bytes() + width.bytes();
  // A repeat probe without bytes is not kept, or Take would spend the width probe's first position
  // on it.
  if (!repeat.bytes().empty()) {
    ++sent.position_reports;
    repeat_ = std::move(repeat);
  }
  sent.position_reports += width.questions();
  if (!width.bytes().empty()) width_ = std::move(width);
  return sent;
}

TerminalProbes::Answer TerminalProbes::Take(CursorPosition at) {
  if (repeat_) {  // asked first
    const bool repeats = repeat_->Repeats(at);
    repeat_.reset();
    return {repeats, std::nullopt};
  }
  // The answer stays empty while the width probe still lacks positions, or when nothing is
  // awaited.
  if (!width_ || !width_->Answer(at)) return {};
  const NarrowGlyphs narrow = width_->result();
  width_.reset();
  return {std::nullopt, narrow};
}

/*
 * Builds one byte string in which each run of glyphs is drawn from the start of the same line and
 * followed by a cursor request. The replies carry nothing that names their run, so Answer matches
 * them to the recorded runs by order alone. One wrong position rules out that run's whole glyph
 * set.
 */
#include "platform/posix/width_probe.h"

#include <algorithm>

#include "platform/vt/frame_writer.h"

bool AnswersInKnownForm(std::string_view u7, std::string_view u6) {
  return !u7.empty() && u6 == "\x1b[%i%d;%dR";
}

WidthProbe::WidthProbe(const std::vector<std::string>& charset_glyphs,
                       std::string_view line_drawing, int columns, const ProbeStrings& strings) {
  // n glyphs from column 1 end in column n + 1, or 2n + 1 when wide.
  const int per_run = (columns - 1) / 2;
  // At 80 columns a run is 39 glyphs, and wide ones end in column 79. Below 3 columns per_run is
  // 0, with which AddRuns would never advance.
  if (strings.u7.empty() || strings.cup.empty() || per_run < 1) return;
  AddRuns(charset_glyphs, false, per_run, strings);
  if (!strings.smacs.empty() && !strings.rmacs.empty()) {
    std::vector<std::string> lines;
    for (char byte : line_drawing) lines.emplace_back(1, byte);
    AddRuns(lines, true, per_run, strings);
  }
}

void WidthProbe::AddRuns(const std::vector<std::string>& glyphs, bool line_drawing, int per_run,
                         const ProbeStrings& strings) {
  const std::string request = TerminfoBytes(strings.u7);
  for (std::size_t first = 0; first < glyphs.size(); first += static_cast<std::size_t>(per_run)) {
    const std::size_t end = std::min(glyphs.size(), first + static_cast<std::size_t>(per_run));
    bytes_ += TerminfoBytes(strings.cup, kLine, 0);
    if (line_drawing) bytes_ += TerminfoBytes(strings.smacs);
    for (std::size_t i = first; i < end; ++i) bytes_ += glyphs[i];
    if (line_drawing) bytes_ += TerminfoBytes(strings.rmacs);
    bytes_ += request;
    runs_.push_back({line_drawing, static_cast<int>(end - first)});
  }
}

bool WidthProbe::Answer(CursorPosition at) {
  // An answer beyond the last run changes nothing.
  if (answered_ >= runs_.size()) return true;
  // A run of 39 narrow glyphs must answer row 2, column 40.
  const Run& run = runs_[answered_++];
  // Anything but one cell a glyph (wider, or not where it should be) keeps
  // the glyphs out: the fallbacks are one cell everywhere.
  if (at != CursorPosition{kLine + 1, 1 + run.glyphs}) {
    (run.line_drawing ? result_.line_drawing : result_.charset) = false;
  }
  return answered_ == runs_.size();
}

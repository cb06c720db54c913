#include "platform/posix/repeat_probe.h"

#include "platform/terminfo_bytes.h"

RepeatProbe::RepeatProbe(std::string_view rep, std::string_view cup, std::string_view u7, int line)
    : line_(line) {
  if (rep.empty() || cup.empty() || u7.empty()) return;
  bytes_ = TerminfoBytes(cup, line, 0) + TerminfoBytes(rep, 'x', kCells) + TerminfoBytes(u7);
}

bool RepeatProbe::Repeats(CursorPosition at) const {
  // From column 1, the four cells end in column 5; a terminal that ignores
  // the repeat leaves the cursor in column 2.
  return at == CursorPosition{line_ + 1, 1 + kCells};
}

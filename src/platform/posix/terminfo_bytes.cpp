// The frame writer's capability strings come from the terminfo database
// here; ncurses works out their parameters.
#include <term.h>  // tiparm, the terminfo parameter interpreter
// terminfo names its capabilities with macros; these clash with ours.
#undef columns
#undef lines

#include "platform/vt/terminfo_bytes.h"

std::string TerminfoBytes(std::string_view capability, int p1, int p2, int p3, int p4) {
  if (capability.empty()) return {};
  const std::string pattern(capability);
  const char* expanded = tiparm(pattern.c_str(), p1, p2, p3, p4);
  if (expanded == nullptr) return {};
  std::string bytes = expanded;
  for (std::size_t at = bytes.find("$<"); at != std::string::npos; at = bytes.find("$<", at)) {
    const std::size_t end = bytes.find('>', at);
    if (end == std::string::npos) break;
    bytes.erase(at, end - at + 1);
  }
  return bytes;
}

#include "platform/colour_depth.h"

#include <cstdlib>
#include <string_view>

namespace {

// The match is exact and case-sensitive; an unset variable or another value leaves the choice to
// the count.
bool AnnouncesTrueColour() {
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm == nullptr) return false;
  const std::string_view value = colorterm;
  return value == "truecolor" || value == "24bit";
}

}  // namespace

ColourDepth TerminalColourDepth(int colours) {
  if (AnnouncesTrueColour()) return ColourDepth::kRgb;
  if (colours >= 0x1000000) return ColourDepth::kDirect;  // e.g. xterm-direct
  // The order matters: 256 also passes the tests below, so the largest must come first.
  if (colours >= 256) return ColourDepth::k256;
  if (colours >= 16) return ColourDepth::k16;
  if (colours >= 8) return ColourDepth::k8;
  return ColourDepth::kNone;
}

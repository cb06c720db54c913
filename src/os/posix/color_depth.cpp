/*
 * Settles the depth from the environment first; the terminfo count matters only when that
 * announces nothing.
 */
#include "os/color_depth.h"

#include <cstdlib>
#include <string_view>

namespace {

bool AnnouncesTrueColour() {
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm == nullptr) return false;
  const std::string_view value = colorterm;
  return value == "truecolor" || value == "24bit";
}

}  // namespace

ColorDepth TerminalColorDepth(int colours) {
  if (AnnouncesTrueColour()) return ColorDepth::kRgb;
  // Tested from the largest down, so 88 colours miss 256 and give k16.
  if (colours >= 0x1000000) return ColorDepth::kDirect;  // e.g. xterm-direct
  if (colours >= 256) return ColorDepth::k256;
  if (colours >= 16) return ColorDepth::k16;
  if (colours >= 8) return ColorDepth::k8;
  return ColorDepth::kNone;
}

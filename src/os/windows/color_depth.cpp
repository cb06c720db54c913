#include "os/color_depth.h"

// A Windows console that takes virtual-terminal sequences counts as 16
// colours (tool_files.cpp): the ANSI ones, which it shows in its palette.
ColorDepth TerminalColorDepth(int colours) {
  if (colours >= 16) return ColorDepth::k16;
  if (colours >= 8) return ColorDepth::k8;
  return ColorDepth::kNone;
}

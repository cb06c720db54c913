#include "platform/colour_depth.h"

// A Windows console that takes virtual-terminal sequences counts as 16
// colours (tool_files.cpp): the ANSI ones, which it shows in its palette.
ColourDepth TerminalColourDepth(int colours) {
  if (colours >= 16) return ColourDepth::k16;
  if (colours >= 8) return ColourDepth::k8;
  return ColourDepth::kNone;
}

// The colour depth a terminal takes, chosen the same way by the editor's
// terminal back end and by the tools that colour their output. Only
// platforms that drive a terminal through terminfo implement this.
#pragma once

#include "console/pc_colors.h"

// The ECMA-48 RGB form where COLORTERM announces 24-bit colour (most such
// terminals keep a 256-colour terminfo entry), else the depth of the
// `colours` that the terminfo entry counts; kNone below 8.
ColorDepth TerminalColorDepth(int colours);

// Fixed xterm strings in terminfo's notation, for a terminal whose type is
// known without a database (the Windows console with virtual-terminal
// processing), and a built-in expansion of the little of terminfo's
// parameter language they use.
#pragma once

#include <string>
#include <string_view>

#include "platform/vt/frame_writer.h"

// 24-bit colour as 0xRRGGBB in one parameter, as direct-colour terminfo
// entries take it.
inline constexpr char kRgbForeground[] =
    "\033[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm";
inline constexpr char kRgbBackground[] =
    "\033[48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm";

// Cursor moves, 24-bit colours, attributes off and clear, as xterm takes
// them; no modes and no line-drawing set (not needed where every glyph is
// sent as Unicode). The bottom-right cell is safe to write: the cursor
// waits there as on xterm.
TerminalStrings XtermRgbStrings();

// `pattern` with up to four parameters worked out, padding dropped: %%, %i,
// %p1-%p9, %{n}, %d and the arithmetic %+ %- %* %/ %m %&. Empty for any
// other code: such a string is not one of the fixed ones.
std::string ExpandXtermString(std::string_view pattern, int p1 = 0, int p2 = 0, int p3 = 0,
                              int p4 = 0);

// The one thing the terminal renderer of platform/vt/ asks of the platform
// that builds it: a terminfo string with its parameters worked out. Each
// platform that speaks virtual-terminal sequences implements this in its
// own folder (terminfo_bytes.cpp).
#pragma once

#include <string>
#include <string_view>

// `capability` with up to four parameters worked out and padding dropped
// (a pseudo-terminal needs none); empty for an empty `capability`. Through
// ncurses for the terminfo database on POSIX, with the built-in expansion of
// the few fixed xterm strings it sends on Windows (see
// platform/vt/xterm_strings.h).
std::string TerminfoBytes(std::string_view capability, int p1 = 0, int p2 = 0, int p3 = 0,
                          int p4 = 0);

// Turns a failure reason (which may come from the C library, in the user's
// locale) into text the PC screen can show.
#pragma once

#include <string>
#include <string_view>

// UTF-8 in, CP437 codes out: control characters and bytes of no valid UTF-8
// character are shown escaped ("\x1b", as EscapeControls does), and
// characters the PC font lacks become '?', so the text can never move the
// cursor.
std::string ToScreenCodes(std::string_view utf8);

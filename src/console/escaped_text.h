// Text from outside (file names and contents, values typed by the user, the
// system's error texts) made safe to quote on a terminal.
#pragma once

#include <string>
#include <string_view>

// Valid UTF-8 stays as it is; control characters (C0, DEL and C1) and every
// byte that belongs to no valid UTF-8 character become "\xHH", one per byte,
// so that nothing quoted can move the cursor, clear the screen, set the
// window title or cut a message short at a NUL. Text without them comes
// back unchanged.
std::string EscapeControls(std::string_view text);

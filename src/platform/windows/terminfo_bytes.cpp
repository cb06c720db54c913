// No terminfo database on Windows: the console's virtual-terminal mode takes
// the fixed xterm strings, and these are worked out here.
#include "platform/vt/terminfo_bytes.h"
#include "platform/vt/xterm_strings.h"

std::string TerminfoBytes(std::string_view capability, int p1, int p2, int p3, int p4) {
  return ExpandXtermString(capability, p1, p2, p3, p4);
}

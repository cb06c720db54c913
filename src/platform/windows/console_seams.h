// What the tests of the Windows console back end put in place of the
// console's virtual-terminal mode and output (console_backend.h says how).
#pragma once

#include <functional>
#include <string>

// `set_mode` stands in for switching the program's buffer to
// virtual-terminal sequences (true: the console took the mode; Wine is then
// not asked about), `write` for writing them (false: the console refused
// them).
struct ConsoleVirtualTerminalSeam {
  std::function<bool()> set_mode;
  std::function<bool(const std::string& bytes)> write;
};

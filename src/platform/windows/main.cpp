// The process entry of the Windows console program: takes over the console,
// runs the editor on it, and gives the console back on every way out.
// Arguments change nothing.
#include <cstdio>

#include "console/backend.h"
#include "console/escaped_text.h"
#include "interaction/startup.h"
#include "platform/windows/console_backend.h"

int main() {
  WindowsConsoleBackend console;
  // Checked before the editor runs: a program that cannot show its screen
  // must not write any file either.
  if (const ConsoleStatus status = console.Open(); !status.ok) {
    std::fprintf(stderr, "huecrafterium: %s\n", EscapeControls(status.problem).c_str());
    return huecrafterium::kExitCannotStart;
  }
  InstallConsoleBackend(&console);
  const int status = huecrafterium::RunGuarded([&console] { console.Close(); });
  console.Close();
  InstallConsoleBackend(nullptr);
  return status;
}

// The process entry of the Windows console program: takes over the console,
// runs the editor on it, and gives the console back on every way out.
// Arguments change nothing.
#include "platform/windows/console_backend.h"
#include "platform/windows/program.h"

int main() {
  WindowsConsoleBackend console;
  return RunEditorOnConsole(console);
}

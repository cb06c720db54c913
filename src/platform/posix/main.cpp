// The process entry: takes over the terminal, runs the editor on it, and
// gives the terminal back on every way out. Arguments change nothing.
#include <clocale>

#include "platform/posix/program.h"
#include "platform/posix/terminal_backend.h"

int main() {
  std::setlocale(LC_ALL, "");
  TerminalBackend terminal;
  return RunEditorOnTerminal(terminal);
}

// The process entry: takes over the terminal, runs the editor on it, and
// gives the terminal back on every way out. Arguments change nothing.
#include <clocale>
#include <cstdio>
#include <exception>

#include "console/backend.h"
#include "console/terminal_backend.h"
#include "interaction/startup.h"

int main() {
  std::setlocale(LC_ALL, "");
  TerminalBackend terminal;
  // Checked before the editor runs: a program that cannot show its screen
  // must not write any file either.
  if (const TerminalStatus status = terminal.Open(); !status.ok) {
    std::fprintf(stderr, "huecrafterium: %s\n", status.problem.c_str());
    return huecrafterium::kExitCannotStart;
  }
  InstallConsoleBackend(&terminal);
  int status = huecrafterium::kExitOk;
  try {
    status = huecrafterium::main();
  } catch (const ConsoleClosed& closed) {
    status = 128 + closed.signal;
  } catch (const std::exception& error) {
    terminal.Close();
    std::fprintf(stderr, "huecrafterium: %s\n", error.what());
    status = huecrafterium::kExitAutoSaveFailed;
  }
  terminal.Close();
  InstallConsoleBackend(nullptr);
  return status;
}

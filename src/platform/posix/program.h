// The terminal program's run: the process entry's whole work, apart so that
// a test build can run it with a fault planted (a save whose flush is held).
// Inline, for the programs alone: the platform's library has no part of the
// editor's run.
#pragma once

#include <cstdio>

#include "colorset/color_codec.h"
#include "colorset/color_file.h"
#include "colorset/color_image.h"
#include "console/backend.h"
#include "console/escaped_text.h"
#include "interaction/startup.h"
#include "platform/posix/session_signals.h"
#include "platform/posix/terminal_backend.h"

// Takes over the terminal, runs the editor on it, and gives the terminal
// back on every way out; the exit status. Call setlocale first.
inline int RunEditorOnTerminal(TerminalBackend& terminal) {
  // Checked before the editor runs: a program that cannot show its screen
  // must not write any file either.
  if (const TerminalStatus status = terminal.Open(); !status.ok) {
    std::fprintf(stderr, "huecrafterium: %s\n", EscapeControls(status.problem).c_str());
    return huecrafterium::kExitCannotStart;
  }
  session_signals::SaveOnCrash(kAutoSaveFileName, ColorSetImage, kColorFileSize);
  InstallConsoleBackend(&terminal);
  const int status = huecrafterium::RunGuarded([&terminal] { terminal.Close(); });
  terminal.Close();
  InstallConsoleBackend(nullptr);
  return status;
}

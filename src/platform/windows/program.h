// The Windows program's run on a console back end: the process entry's
// whole work, apart so that a test build can run it on a back end of its
// own. Inline, for the programs alone: the platform's library has no part
// of the editor's run.
#pragma once

#include <cstdio>

#include "colorset/color_codec.h"
#include "colorset/color_file.h"
#include "colorset/color_image.h"
#include "console/backend.h"
#include "interaction/startup.h"
#include "platform/windows/console_backend.h"
#include "platform/windows/crash_save.h"

// Takes over the console, installs the crash autosave, runs the editor and
// gives the console back on every way out; the exit status.
inline int RunEditorOnConsole(WindowsConsoleBackend& console) {
  // Checked before the editor runs: a program that cannot show its screen
  // must not write any file either.
  if (const ConsoleStatus status = console.Open(); !status.ok) {
    std::fprintf(stderr, "huecrafterium: %s\n", status.problem.c_str());
    return huecrafterium::kExitCannotStart;
  }
  crash_save::Install(kAutoSaveFileName, ColorSetImage, kColorFileSize);
  InstallConsoleBackend(&console);
  const int status = huecrafterium::RunGuarded([&console] { console.Close(); });
  console.Close();
  InstallConsoleBackend(nullptr);
  return status;
}

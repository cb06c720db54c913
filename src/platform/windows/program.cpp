#include "platform/windows/program.h"

#include <cstdio>

#include "colorset/color_codec.h"
#include "colorset/color_file.h"
#include "colorset/color_image.h"
#include "console/backend.h"
#include "interaction/startup.h"
#include "platform/windows/crash_save.h"

int RunEditorOnConsole(WindowsConsoleBackend& console) {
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

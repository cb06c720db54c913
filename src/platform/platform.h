// What a platform supplies: start reading a port here. A platform is one
// folder, src/platform/<name>/ (posix, windows, web), and nothing above this
// seam knows which one is built.
//
// Two mechanisms, each for a reason:
// - The console back end is a virtual class (ConsoleBackend,
//   console/backend.h), because one program swaps it at run time: the tests
//   run the editor on the headless and recording back ends, the program on
//   the platform's own. Each platform's main.cpp constructs its back end,
//   installs it (InstallConsoleBackend) and runs the editor
//   (huecrafterium::RunGuarded, interaction/startup.h), giving the terminal
//   or console back on every way out:
//     posix    TerminalBackend       platform/posix/terminal_backend.h
//     windows  WindowsConsoleBackend platform/windows/console_backend.h
//     web      WebPageBackend        platform/web/web_backend.h
// - Everything else is a set of free functions bound at link time, since a
//   build holds exactly one platform. Each set has its header directly in
//   src/platform/ and a source file of the same name in each platform's
//   folder that supplies it (files.h -> <name>/files.cpp, and so on).
//   Every header of src/platform/ is listed here; the build's layer check
//   refuses one that is not.
#pragma once

#include "console/backend.h"

// Every platform: reading and replacing the colour file.
#include "platform/files.h"

// Platforms that build the command-line tools (posix, windows): files and
// standard streams as the tools use them.
#include "platform/tool_files.h"

// Platforms whose tools colour a terminal's output (posix, windows): the
// colour depth a terminal takes.
#include "platform/color_depth.h"

// Platforms that speak virtual-terminal sequences through the renderer of
// platform/vt/ (posix, windows): a terminfo string worked out.
#include "platform/terminfo_bytes.h"

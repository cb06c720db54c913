// What the system supplies to every layer: start reading a port here. The
// headers directly in src/os/ are the seam; each system's side of it is one
// folder, src/os/<name>/ (posix, windows, web), built as the library hue_os
// that the layers calling it link, and nothing above the seam knows which
// one is built. The back end that drives a terminal, console or page is the
// platform's, one folder above: src/platform/<name>/.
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
//   build holds exactly one system. Each set has its header directly in
//   src/os/ and a source file of the same name in each system's folder that
//   supplies it (files.h -> <name>/files.cpp, and so on). Every header of
//   src/os/ is listed here; the build's layer check refuses one that is not.
//   The renderer of platform/vt/ asks one more thing of the platforms that
//   build it: platform/vt/terminfo_bytes.h.
#pragma once

#include "console/backend.h"

// Every system: reading and replacing the colour file.
#include "os/files.h"

// Systems that build the command-line tools (posix, windows): files and
// standard streams as the tools use them.
#include "os/tool_files.h"

// Systems whose tools colour a terminal's output (posix, windows): the
// colour depth a terminal takes.
#include "os/color_depth.h"

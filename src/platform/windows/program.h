// The Windows program's run on a console back end: the process entry's
// whole work, apart so that a test build can run it on a back end of its
// own.
#pragma once

#include "platform/windows/console_backend.h"

// Takes over the console, installs the crash autosave, runs the editor and
// gives the console back on every way out; the exit status.
int RunEditorOnConsole(WindowsConsoleBackend& console);

// A Windows error code in the words the POSIX build uses for the same cause
// ("Permission denied", "No such file or directory", "Is a directory", ...),
// so that the editor's hints and the tools' messages read alike on both; the
// system's own English text for anything else.
#pragma once

#include <windows.h>

#include <string>

std::string SystemErrorWords(DWORD error);

// Files and standard streams as the command-line tools use them: whole files
// of any kind, standard input for "-", and whether standard output is a
// terminal. Only platforms that build the tools implement this seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FileContent {
  bool ok = true;
  bool missing = false;  // there is no file of that name
  std::string why;       // when !ok: the system's words for the cause
  std::vector<std::uint8_t> bytes;
};

// Reads the whole file, or standard input for "-", failing beyond `limit`
// bytes. A FIFO without a writer reads as empty instead of waiting for one;
// a pipe with a writer is read to its end.
FileContent ReadWholeFile(const char* path, std::size_t limit);

bool StandardOutputIsTerminal();

// How many colours the terminal that TERM names shows, by the terminfo
// database: 0 for one without colours, and for a TERM that is unset or
// names no terminal it knows.
int TerminalColours();

// Writes all of `bytes` to standard output; false when it could not.
bool WriteStandardOutput(const void* bytes, std::size_t size);

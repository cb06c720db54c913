// Files and standard streams as the command-line tools use them: the start
// of a file of any kind, standard input for "-", whether two names are one
// file, outputs of every kind, and whether standard output is a terminal.
// Only platforms that build the tools implement this seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

struct FileContent {
  bool ok = true;
  bool missing = false;  // there is no file of that name
  std::string why;       // when !ok: the system's words for the cause
  std::vector<std::uint8_t> bytes;
  bool longer = false;      // the file goes on past `bytes`
  bool size_known = false;  // a regular file: `size` is its whole size
  std::uint64_t size = 0;
};

// Reads at most `count` bytes from the start of the file, or of standard
// input for "-", and whether there is more: nothing past the first byte
// beyond them is read, whatever the size. A FIFO is opened once it has a
// writer, as cat opens it; a pipe or FIFO with a writer is read until
// `count` bytes and one more have come, or its end.
FileContent ReadFileHead(const char* path, std::size_t count);

// Whether writing `output` would overwrite the regular file `input`: the
// same file by device and inode, whatever the names (hard and symbolic
// links, other spellings). "-" is standard input as `input`, standard
// output as `output`.
bool IsSameRegularFile(const char* input, const char* output);

// Whether `path` names a terminal (such as /dev/tty or /dev/stdout on one).
// Opens nothing but a character device to find out.
bool NamesTerminal(const char* path);

// Writes a tool's output file: a regular file (or a new one) with the
// editor's atomic replacement (ReplaceFileAtomically); anything else that
// can be written (a pipe, a FIFO, a character device, a terminal, or the
// file that standard output or error already writes) straight through,
// once and whole.
SaveResult WriteToolFile(const char* path, const std::uint8_t* bytes, std::size_t size);

bool StandardOutputIsTerminal();

// How the system's own text files end their lines: "\r\n" on Windows, as
// Notepad and the system's tools write them, else "\n".
const char* TextFileLineEnd();

// How many colours the terminal that TERM names shows, by the terminfo
// database: 0 for one without colours, and for a TERM that is unset or
// names no terminal it knows.
int TerminalColors();

// Writes all of `bytes` to standard output; false when it could not.
bool WriteStandardOutput(const void* bytes, std::size_t size);

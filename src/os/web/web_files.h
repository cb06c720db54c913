// The files of the page (files.h's seam on the web): there is no folder, so
// "Kelvar.Col" is the file that the user opened in the page, and what the
// program writes is handed to the page's script, which writes it back to
// the opened file or gives it as a download.
#pragma once

#include <cstddef>
#include <cstdint>

namespace web_files {

// How the page tells a colour file, as Load would take it; the program hands
// it in before it runs, since decoding one is the colour set's, a layer above
// these files. Until then no file is taken for a colour file.
struct ColourFileTest {
  std::size_t size = 0;  // the bytes of a colour file
  bool (*holds)(const std::uint8_t* bytes, std::size_t count) = nullptr;
};
void UseColourFileTest(ColourFileTest test);

// True once after the colour file was written: the colours then match a
// file, so there is nothing to lose.
bool TakeWritten();

// True once after the colour file was read. Only a read that loaded it
// makes the colours match a file: no file, or one that is no colour file,
// leaves them as they were.
bool TakeRead();

}  // namespace web_files

// The files of the page (files.h's seam on the web): there is no folder, so
// "Kelvar.Col" is the file that the user opened in the page, and what the
// program writes is handed to the page's script, which writes it back to
// the opened file or gives it as a download.
#pragma once

namespace web_files {

// True once after the colour file was written: the colours then match a
// file, so there is nothing to lose.
bool TakeWritten();

// True once after the colour file was read. Only a read that loaded it
// makes the colours match a file: no file, or one that is no colour file,
// leaves them as they were.
bool TakeRead();

}  // namespace web_files

// Replacing a file so that a crash, a full disk or a size limit at any
// moment leaves either the old content or the new, never a mixture or no
// file at all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "colorset/color_file.h"

// Writes `size` bytes to a new file beside `path` (".<name>.XXXXXX"),
// flushes it to the disk and renames it over `path`. A symbolic link stays
// a link: the file it finally points to gets the content. An existing file
// keeps its permission bits (and its owner where the system allows). On
// failure the temporary file is removed and `path` is untouched; `why` is a
// few words from the system's error text.
SaveResult ReplaceFileAtomically(const char* path, const std::uint8_t* bytes, std::size_t size);

// Reading and replacing files: the one place where the colour file meets
// the operating system. Each platform implements these in its own folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The most of a failed save's reason that is kept: the editor shows it after
// "S= SAVE FAILED: " on its 58-column hint line.
inline constexpr std::size_t kSaveReasonLength = 36;

// What a save did: ok, or why not.
struct SaveResult {
  bool ok = true;
  // When !ok, the system's words for the cause ("No space left on device",
  // "File too large", "Is a directory"), at most kSaveReasonLength characters.
  std::string why;
};

// A failed save for the system's words `why`, cut to kSaveReasonLength.
inline SaveResult SaveFailed(std::string_view why) {
  return {false, std::string(why.substr(0, kSaveReasonLength))};
}

// Reads up to `size` bytes from the start of the file; 0 when it cannot be
// opened or read (a directory, say). A FIFO or device of that name must not
// stall the editor: no writer simply means no bytes.
std::size_t ReadFileStart(const char* path, std::uint8_t* bytes, std::size_t size);

// The name under which the file `path` is found: `path` itself when that
// name exists; else the one regular file of its folder whose name equals it
// without regard to letter case ("KELVAR.COL" for "Kelvar.Col", as a user
// who renamed the autosave by the closing advice wrote it); else, with none
// or with more than one, `path` again. Where the file system ignores case,
// simply `path`.
std::string FindFileIgnoringCase(const char* path);

// Writes `size` bytes to a new file beside `path`, flushes it to the disk and
// renames it over `path`, so that a crash, a full disk or a size limit at any
// moment leaves either the old content or the new, never a mixture or no file
// at all. On POSIX a kill leaves no temporary file for good, a symbolic link
// stays a link: the file it finally points to gets the content, and an existing
// file keeps its permission bits, extended attributes and ACLs (and its owner
// where the system allows). Two cases are written in place instead, without
// that guarantee: a file with other hard links, which stays one file under all
// its names, and a writable file in a folder where no new file may be created.
// On Windows names are case-insensitive and an existing file keeps the spelling
// of its name, its attributes and its security; a read-only file or one that
// another program holds open is refused. On failure the temporary file is
// removed and `path` is untouched; `why` is a few words from the system's error
// text.
SaveResult ReplaceFileAtomically(const char* path, const std::uint8_t* bytes, std::size_t size);

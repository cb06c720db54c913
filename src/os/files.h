// Reading and replacing files: the one place where the colour file meets
// the operating system. Each platform implements these in its own folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The colour file's name, in the folder the editor starts in.
inline constexpr char kColorFileName[] = "Kelvar.Col";

// The most of a failed save's reason that is kept: the editor shows it after
// "S= SAVE FAILED: " on its 58-column hint line.
inline constexpr std::size_t kSaveReasonLength = 36;

// What a save did: ok, or why not.
struct SaveResult {
  bool ok = true;
  // When !ok, the system's words for the cause ("No space left on device",
  // "File too large", "Is a directory"), at most kSaveReasonLength characters;
  // when the name is a symbolic link, "link to <its target>: " comes first.
  std::string why;
  // When another program held the file's FileLock all the while: its process
  // id, 0 when unknown or when the save failed for another cause.
  unsigned long changed_by = 0;
};

// A failed save for the system's words `why`, cut to kSaveReasonLength.
inline SaveResult SaveFailed(std::string_view why) {
  return {false, std::string(why.substr(0, kSaveReasonLength))};
}

// What ReadFileStart found.
struct FileStart {
  std::size_t count = 0;  // the bytes read
  // Empty when the file was read, when there is none, and when the name is
  // no file (a folder, a FIFO, a device). For a file that exists and could
  // not be read (no permission, an I/O error, another program holding it
  // open without sharing): why, in a failed save's words.
  std::string unread_why;
};

// Reads up to `size` bytes from the start of the file; no bytes when it
// cannot be opened or read (a directory, say). A FIFO or device of that name
// must not stall the editor: no writer simply means no bytes.
FileStart ReadFileStart(const char* path, std::uint8_t* bytes, std::size_t size);

// The name under which the file `path` is found: `path` itself when that
// name exists; else the one regular file of its folder whose name equals it
// without regard to letter case ("KELVAR.COL" for "Kelvar.Col", as a user
// who renamed the autosave by the closing advice wrote it); else, with none
// or with more than one, `path` again. Where the file system ignores case,
// simply `path`.
std::string FindFileIgnoringCase(const char* path);

// The names (without their folder) of the regular files of `path`'s folder
// that equal its name but for letter case, when no file has that exact
// name and there are two or more of them: the clash that makes
// FindFileIgnoringCase find none. Else, and where the file system ignores
// case, none.
std::vector<std::string> ClashingSpellings(const char* path);

// How long a FileLock waits for another program to finish its change.
inline constexpr int kFileLockWaitMs = 2000;

// A program's turn to change a file: taken before the file is read and
// held until its replacement is in place, so that programs that change one
// file (huecol set, the editor's S and autosave) never lose each other's
// changes. It lives beside the file that `path` finally names, as
// ".<name>.lock", which the holder removes when it is done; a holder that
// was killed holds nothing, and the next program takes the lock over. On
// POSIX an fcntl(2) lock on that file, on Windows its share mode.
class FileLock {
 public:
  FileLock() = default;  // locks nothing
  // Waits at most kFileLockWaitMs for another holder. Where no lock can be
  // made (a folder where no new file may be created, a file system without
  // locks, a name that is no regular file) the change goes ahead unguarded,
  // as before.
  explicit FileLock(const char* path);
  FileLock(FileLock&& other) noexcept
      : handle_(std::exchange(other.handle_, -1)),
        name_(std::move(other.name_)),
        refusal_(std::move(other.refusal_)) {}
  FileLock& operator=(FileLock&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, -1);
      name_ = std::move(other.name_);
      refusal_ = std::move(other.refusal_);
    }
    return *this;
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  // Whether the change may go ahead; when not, refusal() says so as a
  // failed save: "being changed by process N", with `changed_by`.
  bool ok() const { return refusal_.ok; }
  const SaveResult& refusal() const { return refusal_; }

 private:
  void Release();
  std::intptr_t handle_ = -1;
  std::string name_;  // the lock file
  SaveResult refusal_;
};

// The refusal for a file that process `holder` (0: unknown) keeps changing.
inline SaveResult ChangedByAnotherProgram(unsigned long holder) {
  SaveResult refused =
      SaveFailed(holder == 0 ? std::string("being changed by another program")
                             : "being changed by process " + std::to_string(holder));
  refused.changed_by = holder;
  return refused;
}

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

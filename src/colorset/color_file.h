// The colour data file: a 32-character header and the 42 colours as signed
// 16-bit little-endian words, 116 bytes, the layout the finance product reads.
#pragma once

#include <string>

#include "colorset/color_set.h"
#include "platform/files.h"

inline constexpr char kColorFileName[] = "Kelvar.Col";
inline constexpr char kAutoSaveFileName[] = "AutoSave.Col";

// Writes `set` to `path` the way Save does.
SaveResult SaveColorSet(const ColorSet& set, const char* path);

// Writes gColorSet to Path, replacing the file only once the new one is
// complete and on the disk; on failure the old file stays as it was. A
// symbolic link stays a link and the file it points to gets the content; an
// existing file keeps its permission bits. A Path that the last Load found
// under another spelling goes to the file that Load read. Holds the file's
// FileLock meanwhile: while another program changes the file, it fails
// with that reason.
SaveResult Save(const char* Path);

// Replaces gColorSet with the file's colours when it begins with the header.
// With no file of that exact name, the one file of the folder whose name
// matches it without regard to letter case is read instead. The caller
// shows the set (the value cells) and refreshes the crash image. Sets
// gUnreadFile.
void Load(const char* Path);

// A colour file that is there but that the last Load could not read: a
// save would replace it unseen. Cleared by a Load that reads it or finds
// none, and by a Save of that name.
struct UnreadFile {
  bool unread = false;
  std::string asked;  // the name Load was given
  std::string name;   // the name it is found under ("KELVAR.COL")
  // The cause in a failed save's words ("Permission denied"), or the names
  // that clash ("KELVAR.COL and kelvar.col clash").
  std::string why;
  bool clash = false;  // several spellings, none of them the exact name
};
extern UnreadFile gUnreadFile;

// The file that the last Load read for a name: "KELVAR.COL" when it looked
// for "Kelvar.Col" and found only that spelling.
struct LoadedFileName {
  std::string asked;
  std::string found;
};
extern LoadedFileName gLoadedFileName;

// Where the colour set of this run came from: the colours of the last Load
// that found a colour file, or the built-in defaults while none has.
struct ColorOrigin {
  bool from_file = false;
  ColorSet as_read;
  std::string file = kColorFileName;  // the name the file was found under
};
extern ColorOrigin gColorOrigin;

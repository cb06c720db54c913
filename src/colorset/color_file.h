// The colour data file: a 32-character header and the 42 colours as signed
// 16-bit little-endian words, 116 bytes, the layout the finance product reads.
#pragma once

#include <string>

inline constexpr char kColorFileName[] = "Kelvar.Col";
inline constexpr char kAutoSaveFileName[] = "AutoSave.Col";

struct SaveResult {
  bool ok = true;
  std::string why;  // a few words for the user when !ok, e.g. "disk full"
};

// Writes gColorSet to Path, replacing the file only once the new one is
// complete; on failure the old file stays as it was.
SaveResult Save(const char* Path);

// Replaces gColorSet with the file's colours when it begins with the header,
// then redraws all value cells in every case.
void Load(const char* Path);

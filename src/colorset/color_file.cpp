/*
 * Moves the global colour set to and from disk through the codec, and remembers which spelling
 * Load found so that Save writes back to that file.
 */
#include "colorset/color_file.h"

#include "colorset/color_codec.h"
#include "colorset/color_set.h"
#include "platform/files.h"

ColorOrigin gColorOrigin;
LoadedFileName gLoadedFileName;

SaveResult SaveColorSet(const ColorSet& set, const char* path) {
  const ColorFileBytes bytes = EncodeColorFile(set);
  return ReplaceFileAtomically(path, bytes.data(), bytes.size());
}

SaveResult Save(const char* Path) {
  const bool read_before = Path != nullptr && gLoadedFileName.asked == Path;
  return SaveColorSet(gColorSet, read_before ? gLoadedFileName.found.c_str() : Path);
}

void Load(const char* Path) {
  gLoadedFileName = {Path != nullptr ? Path : "", FindFileIgnoringCase(Path)};
  ColorFileBytes bytes{};
  const std::size_t count = ReadFileStart(gLoadedFileName.found.c_str(), bytes.data(), bytes.size());
  // Without a matching header gColorSet and gColorOrigin stay as they were, though gLoadedFileName
  // already holds the new names.
  if (DecodeColorFile(bytes.data(), count, gColorSet)) {
    gColorOrigin = {true, gColorSet, gLoadedFileName.found};
  }
}

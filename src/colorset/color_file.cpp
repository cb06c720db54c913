/*
 * Moves the colour set between gColorSet and the disk: Save encodes it and replaces the file under
 * a lock, and Load decodes the start of a file into it. gLoadedFileName ties the two together by
 * sending a Save to the spelling the last Load found, while gUnreadFile is reset by each Load and
 * cleared by a successful Save of that name.
 */
#include "colorset/color_file.h"

#include <string>
#include <vector>

#include "colorset/color_codec.h"
#include "colorset/color_set.h"
#include "platform/files.h"

ColorOrigin gColorOrigin;
LoadedFileName gLoadedFileName;
UnreadFile gUnreadFile;

namespace {

// "A and B clash", "A, B and C clash".
std::string ClashOf(const std::vector<std::string>& names) {
  std::string listed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) listed += i + 1 == names.size() ? " and " : ", ";
    listed += names[i];
  }
  return listed + " clash";
}

}  // namespace

SaveResult SaveColorSet(const ColorSet& set, const char* path) {
  const ColorFileBytes bytes = EncodeColorFile(set);
  return ReplaceFileAtomically(path, bytes.data(), bytes.size());
}

SaveResult Save(const char* Path) {
  const bool read_before = Path != nullptr && gLoadedFileName.asked == Path;
  const char* target = read_before ? gLoadedFileName.found.c_str() : Path;
  const FileLock lock(target);
  if (!lock.ok()) return lock.refusal();
  const SaveResult saved = SaveColorSet(gColorSet, target);
  if (saved.ok && Path != nullptr && gUnreadFile.asked == Path) gUnreadFile = {};
  return saved;
}

void Load(const char* Path) {
  gLoadedFileName = {Path != nullptr ? Path : "", FindFileIgnoringCase(Path)};
  gUnreadFile = {};
  ColorFileBytes bytes{};
  const FileStart start = ReadFileStart(gLoadedFileName.found.c_str(), bytes.data(), bytes.size());
  // The count read is passed, not the buffer size, so that the zeros of an unfilled tail are not
  // taken for colours: 36 bytes replace two words only.
  if (DecodeColorFile(bytes.data(), start.count, gColorSet)) {
    gColorOrigin = {true, gColorSet, gLoadedFileName.found};
  } else if (!start.unread_why.empty()) {
    gUnreadFile = {true, gLoadedFileName.asked, gLoadedFileName.found, start.unread_why, false};
  } else if (const auto names = ClashingSpellings(Path); !names.empty()) {
    gUnreadFile = {true, gLoadedFileName.asked, gLoadedFileName.found, ClashOf(names), true};
  }
}

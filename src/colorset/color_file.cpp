#include "colorset/color_file.h"

#include "colorset/color_codec.h"
#include "colorset/color_image.h"
#include "colorset/color_set.h"
#include "platform/files.h"
#include "screen/value_cells.h"

ColorOrigin gColorOrigin;

SaveResult SaveColorSet(const ColorSet& set, const char* path) {
  const ColorFileBytes bytes = EncodeColorFile(set);
  return ReplaceFileAtomically(path, bytes.data(), bytes.size());
}

SaveResult Save(const char* Path) { return SaveColorSet(gColorSet, Path); }

void Load(const char* Path) {
  ColorFileBytes bytes{};
  const std::size_t count = ReadFileStart(Path, bytes.data(), bytes.size());
  if (DecodeColorFile(bytes.data(), count, gColorSet)) gColorOrigin = {true, gColorSet};
  RefreshColorSetImage();
  Drawlist();
}

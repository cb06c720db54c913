#include "colorset/color_file.h"

SaveResult Save(const char*) { return {false, "not built yet"}; }
void Load(const char*) {}

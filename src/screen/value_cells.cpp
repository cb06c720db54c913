#include "screen/value_cells.h"

void Drawlist() {}
void DrawItem(std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}
void DrawColors() {}

#include "interaction/edit_mode.h"

void Countit(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}

#include "interaction/command_loop.h"

std::int16_t x, y, ch;
void GetKey() {}

#include "screen/frame.h"

void DrawFrame() {}

// Where the user's attention is on the screen, beside the conio services:
// a terminal smaller than the screen shows that part. The program sets it
// where its attention moves (the selection bar, the help window) and puts
// back what it found when it is done. A focus taller than the terminal
// (the help window on 24 lines) scrolls with the mouse wheel, in the back
// end alone: the program reads no key for it.
#pragma once

#include "console/text_screen.h"

ScreenFocus GetFocus();
void SetFocus(const ScreenFocus& focus);

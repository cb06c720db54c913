// Where the user's attention is on the screen, beside the conio services:
// a terminal smaller than the screen shows that part. The program sets it
// where its attention moves (the selection bar, the help window) and puts
// back what it found when it is done.
#pragma once

#include "console/text_screen.h"

ScreenFocus GetFocus();
void SetFocus(const ScreenFocus& focus);

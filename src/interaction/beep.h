// The answer to every refused key, in the command loop and in edit mode.
#pragma once

#include "console/conio.h"

// A 300 Hz tone for 50 ms.
inline void Beep() {
  sound(300);
  delay(50);
  nosound();
}

// The answer to every refused key, in the command loop and in edit mode.
#pragma once

#include "console/beep_tone.h"
#include "console/conio.h"

// kBeepHz for kBeepMs: 300 Hz for 50 ms.
inline void Beep() {
  sound(kBeepHz);
  delay(kBeepMs);
  nosound();
}

// Console input records -> PC key codes. The records carry the PC keyboard's
// scan codes already; only the combinations with Shift, Ctrl and Alt and
// the character keys need the PC's own numbering.
#pragma once

#include <windows.h>

#include <vector>

// Appends the key codes of one input record: nothing for key-up, mouse,
// focus, menu and size events and for modifier keys alone; a character's
// CP437 code; 0 and the scan code for an extended key; 0 and 0xFF for a key
// the PC keyboard has no code for (the program refuses it).
void AppendPcKeyCodes(const INPUT_RECORD& record, std::vector<int>& codes);

// A key pressed down, not Shift, Ctrl, Alt or a lock key alone, which
// nobody takes for "any key".
bool IsAnyKey(const INPUT_RECORD& record);

// Clicks and the wheel as the PC keys a user would have pressed: a click on
// a value cell is the arrow keys that move the bar there, a click on the
// selected cell is Enter, the wheel is Up and Down, any click closes the
// help window as any key does. A click on an element of the live sample
// selects the cell that colours it. Anything else is no key at all, so it
// never beeps.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/mouse.h"
#include "screen/live_sample.h"

// What a click means depends on what the program is doing.
struct PointerState {
  std::int16_t sIndex = 0;  // the selected cell
  std::int16_t sWhich = 1;
  bool editing = false;    // edit mode on the selected cell
  bool help_open = false;  // the help window waits for its key
};

// The keys for `event` in `state`; `sample` is what the side area shows.
std::vector<int> KeysForPointer(const PointerEvent& event, const PointerState& state,
                                const LiveSample& sample);

// The command loop and edit mode say, before each key they read, which cell
// is selected and whether it is being edited.
void SetPointerSelection(std::int16_t sIndex, std::int16_t sWhich, bool editing);

// The program's state as it stands: the selected cell, edit mode, the help
// window. A console that has input of its own to give only to the command
// loop (the web page's opened file) asks it too.
PointerState PointerStateNow();

// The vision a click on the live sample's selector picks; nothing for any
// other event, and while the help window is open (a click closes it).
std::optional<Deficiency> VisionClicked(const PointerEvent& event, const PointerState& state);

// KeysForPointer in the program's state as it stands: the console's pointer
// translator while the command loop runs. A click on the sample's selector
// shows the sample as that vision sees it and is no key.
std::vector<int> PointerKeysNow(const PointerEvent& event);

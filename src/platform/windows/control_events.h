// Console control events during a session. Ctrl-Break, closing the console
// window, logging off and shutting down set an event that the key wait
// watches, mapped onto the session_end numbers (Ctrl-Break kInterrupt,
// closing kHangUp, log-off and shut-down kTerminate). For the last three
// the system ends the process once the handler returns, so the handler
// waits: the editor autosaves and leaves on its own, with its exit status,
// within the few seconds that the system allows. Ctrl-C is no event here:
// the console delivers it as a key.
#pragma once

#include <windows.h>

namespace control_events {

// Creates the event and installs the handler; false when either fails.
bool Install();
void Uninstall();

// Signalled once an event ended the session.
HANDLE EndingEvent();
// What ended it (a session_end number), or 0.
int EndingCode();
// What the handler does with a control event, callable by tests: true when
// the event was handled (every one but those the process ignores).
bool Handle(DWORD control_type, bool wait_for_exit);

}  // namespace control_events

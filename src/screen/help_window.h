// The general help window over columns 7-73 of the whole screen.
#pragma once

// The save area for the screen under the window.
extern char Buffer[8001];

void PopDwnGeneralHelp();

// True while the window is on the screen, waiting for its key.
bool HelpWindowOpen();

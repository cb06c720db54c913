#include "screen/help_window.h"

char Buffer[8001];
void PopDwnGeneralHelp() {}

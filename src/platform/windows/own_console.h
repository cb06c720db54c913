// Whether the console is the program's own: a window that Windows opened
// for it alone (a double click in Explorer, a shortcut, Windows Terminal
// as the default terminal) and closes the moment it ends, taking the
// closing words with it. Started from cmd, PowerShell or Windows Terminal's
// shell, the shell shares the console and it stays.
#pragma once

// GetConsoleProcessList counts this process alone. Under Wine it does so
// too for a program started straight from a Unix shell, whose terminal
// stays: there the program has no Windows parent process.
bool ConsoleIsOwnWindow();

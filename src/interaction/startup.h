// Start-up and shutdown around the command loop, on whatever console back end
// is installed.
#pragma once

#include <functional>

namespace huecrafterium {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitAutoSaveFailed = 1;
inline constexpr int kExitCannotStart = 2;

// The editor's whole run: start-up, the command loop, shutdown with the
// autosave and the closing messages. Returns the exit status: kExitOk,
// kExitAutoSaveFailed, or 128 + the signal number when a signal or a lost
// terminal ended the session (the colour set is autosaved all the same).
// The process entry of each platform runs it through RunGuarded.
int RunEditor();

// Puts the state of a run back as a process starts with it: the colour set
// and where it came from, the file names of the last load, the warning of a
// file that could not be read, the live sample's vision. For a second run in
// one process (the tests, the web page's new session).
void ResetEditorState();

// Runs RunEditor as a process entry does: an unexpected failure still autosaves
// the colour set, then `give_back` returns the console to the user before
// the failure is told on standard error, and the status is
// kExitAutoSaveFailed.
int RunGuarded(const std::function<void()>& give_back);

}  // namespace huecrafterium

// Start-up and shutdown around the command loop. Every way out of the loop
// ends the same way: the colour set goes to "AutoSave.Col", the console is
// put back to 80 x 25 with the cursor shown, and the closing messages say
// what happened to the autosave.
#include "interaction/startup.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "colorset/color_file.h"
#include "console/backend.h"
#include "console/conio.h"
#include "console/escaped_text.h"
#include "interaction/command_loop.h"
#include "interaction/reason_text.h"
#include "interaction/set_changes.h"
#include "screen/frame.h"
#include "screen/live_sample_panel.h"
#include "screen/value_cells.h"

namespace huecrafterium {
namespace {

// The platform's name for any other signal, if it gave one.
std::string SignalName(int sig, const std::string& platform_name) {
  switch (sig) {
    case session_end::kHangUp:
      return "SIGHUP (hang-up)";
    case session_end::kInterrupt:
      return "SIGINT";
    case session_end::kQuit:
      return "SIGQUIT";
    case session_end::kTerminate:
      return "SIGTERM";
    default:
      return platform_name.empty() ? "signal " + std::to_string(sig) : platform_name;
  }
}

void PrintClosingMessages(const char* pName, const SaveResult& autosaved,
                          const std::optional<ConsoleClosed>& endedBy) {
  // A reason longer than the rest of its line goes on in the next row
  // instead of overwriting the start of its own.
  _wscroll = 1;
  if (endedBy) {
    cprintf("\r\nSession ended by %s.", SignalName(endedBy->signal, endedBy->name).c_str());
  }
  if (autosaved.ok) {
    cprintf("\r\nLast Color Set AutoSaved as \"%s\".", ToScreenCodes(pName).c_str());
  } else {
    cprintf("\r\nCould not AutoSave the Color Set as \"%s\": %s.", ToScreenCodes(pName).c_str(),
            ToScreenCodes(autosaved.why).c_str());
  }
  // Without an autosave there is nothing to rename; the blank line stays.
  if (autosaved.ok) {
    cprintf("\r\n(Incase you forgot to save!  Simply rename to \"KELVAR.COL\")\r\n");
  } else {
    cprintf("\r\n");
  }
  cprintf("\r\nThank You For Using MARLOX!");
  cprintf("\r\nByBy!\r\n\r\n");
}

}  // namespace

void ResetEditorState() {
  gColorSet = ColorSet{};
  gColorOrigin = ColorOrigin{};
  gLoadedFileName = LoadedFileName{};
  gUnreadFile = UnreadFile{};
  SetSampleVision(Deficiency::kNone);
}

int RunEditor() {
  const char* pName = kAutoSaveFileName;

  _setcursortype(kNoCursor);
  textmode(C80);
  textmode(C4350);
  SetSampleVision(Deficiency::kNone);  // every session starts with normal vision
  LoadColorSet(kColorFileName);
  DrawFrame();
  Drawlist();
  DrawColors();

  SaveResult autosaved;
  std::optional<ConsoleClosed> endedBy;
  try {
    GetKey();
  } catch (const ConsoleClosed& closed) {
    // The session ends without Esc, maybe with the terminal gone: save first,
    // before anything else is tried.
    nosound();
    autosaved = Save(pName);
    endedBy = closed;
  }

  clrscr();
  textmode(C80);
  _setcursortype(kNormalCursor);
  if (!endedBy) autosaved = Save(pName);
  PrintClosingMessages(pName, autosaved, endedBy);
  FinishConsole();

  if (endedBy) return 128 + endedBy->signal;
  return autosaved.ok ? kExitOk : kExitAutoSaveFailed;
}

int RunGuarded(const std::function<void()>& give_back) {
  try {
    return RunEditor();
  } catch (const std::exception& error) {
    // Whatever went wrong, the edits of this session must not be lost.
    const SaveResult autosaved = Save(kAutoSaveFileName);
    give_back();
    std::fprintf(stderr, "huecrafterium: %s\n", EscapeControls(error.what()).c_str());
    if (autosaved.ok) {
      std::fprintf(stderr, "huecrafterium: the colour set was autosaved as \"%s\"\n",
                   kAutoSaveFileName);
    } else {
      std::fprintf(stderr, "huecrafterium: could not autosave as \"%s\": %s\n", kAutoSaveFileName,
                   EscapeControls(autosaved.why).c_str());
    }
    return kExitAutoSaveFailed;
  }
}

}  // namespace huecrafterium

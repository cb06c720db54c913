// A test build of the Windows program with two faults planted in it, never
// shipped, for the end-to-end tests and the benchmarks under Wine: the key
// '!' crashes it in the middle of a session, as its argument says ("access
// violation", "stack overflow" or "abort"), to show the crash autosave and
// the console given back; the key '#' closes its console window as far as
// the program can tell: the system's control handler call, on a thread of
// its own (Wine sends none: closing its terminal kills Wine outright).
#include <windows.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/windows/console_backend.h"
#include "platform/windows/control_events.h"
#include "platform/windows/program.h"

namespace {

std::string how;

volatile int deepest = 1 << 30;

// Deep enough to run out of any stack; the volatile keeps every frame.
[[gnu::noinline]] int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == deepest) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

void Crash() {
  if (how == "access violation") *static_cast<volatile int*>(nullptr) = 1;
  if (how == "stack overflow") std::exit(Recurse(0));
  if (how == "abort") std::abort();
}

class CrashingConsole : public WindowsConsoleBackend {
 public:
  int ReadKeyCode(const TextScreen& screen) override {
    const int key = WindowsConsoleBackend::ReadKeyCode(screen);
    if (key == '!') Crash();
    if (key == '#') {
      // The handler of a closing console never returns: the process ends.
      std::thread([] { control_events::Handle(CTRL_CLOSE_EVENT, true); }).detach();
    }
    return key;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) how = argv[1];
  CrashingConsole console;
  return RunEditorOnConsole(console);
}

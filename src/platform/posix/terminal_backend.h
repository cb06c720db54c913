// The console on a real terminal. The in-memory screen is shown on the
// terminal's alternate screen while the program is in the 50-row mode, and
// written only when the program waits (for a key or a delay), only where it
// changed, and in one write per frame; the bytes come from the terminal's
// terminfo entry. Keys are read raw from standard input and decoded into PC
// key codes; Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-S and Ctrl-Q are ordinary keys.
// Signals and a lost terminal end the wait for a key with ConsoleClosed.
#pragma once

#include <memory>
#include <string>

#include "console/backend.h"

// Whether the terminal could be taken over, and if not, why (one line for
// the user).
struct TerminalStatus {
  bool ok = true;
  std::string problem;
};

class TerminalBackend : public ConsoleBackend {
 public:
  TerminalBackend();
  ~TerminalBackend() override;  // gives the terminal back if still ours
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Checks that standard input and output are a terminal whose terminfo
  // entry can place the cursor, then takes it over: raw input, the
  // session's signal handlers. Nothing reaches the terminal before the first wait of the
  // 50-row mode; on failure nothing reaches it at all. Call setlocale first:
  // the locale decides between UTF-8 glyphs and the ASCII fallback.
  TerminalStatus Open();
  // Gives the terminal back if it is still ours (normal screen, visible
  // cursor, default attributes, the modes found by Open) and puts back the
  // signal mask. The session's handlers stay until the process ends, so a
  // late signal cannot kill it on its way out. Safe to call more than once.
  void Close();

  void ModeChanged(const TextScreen& screen) override;
  int ReadKeyCode(const TextScreen& screen) override;
  void Delay(unsigned milliseconds, const TextScreen& screen) override;
  void Tone(unsigned frequency) override;
  void NoTone() override;
  void Bell() override;
  void Repaint() override;
  bool ShowsColours() const override;
  bool ShowsExactColours() const override;
  void Finish(const TextScreen& screen) override;

 private:
  struct Session;  // the terminal while it is ours; its parts by job beside it
  std::unique_ptr<Session> session_;
};

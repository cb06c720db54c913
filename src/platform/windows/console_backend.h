// The console on Windows. While the program is in the 50-row mode the
// in-memory screen is shown on a screen buffer of the program's own: in
// virtual-terminal sequences with 24-bit VGA colours where that buffer takes
// them (not under Wine), else through the console's cell API with the VGA
// palette set on it: the program's attribute bytes have the layout the
// console takes. Cells are written only
// when the program waits, only where they changed. Keys come from the
// console's input records, which carry the PC scan codes; Ctrl-C is an
// ordinary key. Closing the window, logging off and shutting down end the
// wait for a key with ConsoleClosed, so the editor autosaves before the
// process goes. In a console window of its own, which closes as the
// program ends, the closing text stays until a key is pressed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "console/backend.h"
#include "platform/windows/console_seams.h"
#include "platform/windows/vt_screen.h"

struct ConsoleSession;  // console_session.h

// Whether the console could be taken over, and if not, why.
using ConsoleStatus = BackendStatus;

class WindowsConsoleBackend : public ConsoleBackend {
 public:
  WindowsConsoleBackend();
  ~WindowsConsoleBackend() override;  // gives the console back if still ours
  WindowsConsoleBackend(const WindowsConsoleBackend&) = delete;
  WindowsConsoleBackend& operator=(const WindowsConsoleBackend&) = delete;

  // Checks that standard input and output are the console, then takes it
  // over: raw key input, the control handler. Nothing is shown before the
  // first wait of the 50-row mode; on failure nothing is touched.
  ConsoleStatus Open();
  // Gives the console back if it is still ours: the user's screen buffer,
  // its modes, cursor and code pages. Safe to call more than once.
  void Close();

  // Character cells written to the console so far, for the benchmarks.
  std::size_t CellsWritten() const;
  // How the program's buffer is drawn (vt_screen.h); cells outside it.
  ConsoleRenderer Renderer() const;

  // For the tests, which run on Wine's console: `set_mode` stands in for
  // switching the program's buffer to virtual-terminal sequences (true: the
  // console took the mode; Wine is then not asked about), `write` for
  // writing them (false: the console refused them). Set before the 50-row
  // mode begins.
  using VirtualTerminalSeam = ConsoleVirtualTerminalSeam;
  void SetVirtualTerminalSeam(VirtualTerminalSeam seam);
  // For the tests: stands in for asking whether the console is the
  // program's own window (own_console.h), which decides whether the end
  // waits for a key.
  void SetOwnWindowSeam(std::function<bool()> console_is_own);

  void ModeChanged(const TextScreen& screen) override;
  int ReadKeyCode(const TextScreen& screen) override;
  void Delay(unsigned milliseconds, const TextScreen& screen) override;
  // Through virtual-terminal sequences, in 24-bit colour; not on the cells.
  bool ShowsExactColours() const override;
  void Tone(unsigned frequency) override;
  void NoTone() override;
  void Bell() override;
  void Finish(const TextScreen& screen) override;

 private:
  std::unique_ptr<ConsoleSession> session_;
};

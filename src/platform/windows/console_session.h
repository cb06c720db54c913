// The state of one session on the Windows console, shared by the parts that
// act on it: its life (console_session.cpp), the cell renderer
// (console_cells.cpp), the virtual-terminal renderer (console_sequences.cpp),
// the input (console_input.cpp) and the end (console_closing.cpp). Only the
// back end includes it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/text_screen.h"
#include "console/tone_once.h"
#include "console/viewport.h"
#include "platform/windows/console_seams.h"
#include "platform/windows/vt_screen.h"

struct ConsoleSession {
  static constexpr int kColumns = TextScreen::kColumns;
  static constexpr int kProgramRows = TextScreen::kMaxRows;

  bool open = false;
  bool finished = false;
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE user_output = INVALID_HANDLE_VALUE;  // the buffer the user had
  HANDLE own_output = INVALID_HANDLE_VALUE;   // drawn on in the 50-row mode
  bool own_buffer = false;    // own_output is a buffer of the program's, not the user's
  DWORD own_output_mode = 0;  // its mode before virtual-terminal processing
  ConsoleRenderer renderer = ConsoleRenderer::kCells;
  std::optional<VtScreen> vt;     // while the renderer is kVirtualTerminal
  bool sequences_failed = false;  // a write of them failed: cells from then on
  ConsoleVirtualTerminalSeam vt_seam;
  std::function<bool()> own_window_seam;
  DWORD user_input_mode = 0;
  DWORD user_output_mode = 0;
  UINT user_input_code_page = 0;
  UINT user_output_code_page = 0;
  CONSOLE_CURSOR_INFO user_cursor{};

  // What the console shows: the canvas (screen through the viewport, plus
  // the notice line), and where in the buffer it lies.
  std::vector<CHAR_INFO> shown;
  std::vector<CHAR_INFO> wanted;
  COORD origin{0, 0};
  int canvas_rows = 0;
  int canvas_columns = 0;
  Viewport view;
  Viewport fitted;             // the view before any scrolling by the wheel
  ScreenFocus scrolled_focus;  // the focus that `scrolled` belongs to
  int scrolled = 0;            // rows the reader scrolled it down by, with the wheel
  bool side_shown = false;     // the side area stood beside the screen at the last present
  DWORD mouse_buttons = 0;     // held, as the last mouse record left them
  bool frame_valid = false;
  bool mouse_reported = false;  // a mouse record has come: the console reports the wheel
  bool cursor_on = true;
  COORD cursor_at{-1, -1};
  bool bell_pending = false;
  std::size_t cells_written = 0;

  ToneOnce tone;
  std::deque<int> keys;

  BackendStatus Open();
  void Close();
  void EnterProgramScreen();
  void LeaveProgramScreen();
  void PickRenderer();
  void FallBackToCells();
  bool WriteSequences(const std::string& bytes);
  void Present(const TextScreen& screen);
  void PresentCells(const TextScreen& screen, const CONSOLE_SCREEN_BUFFER_INFO& info,
                    const Viewport& next);
  void ShowCursor(const TextScreen& screen, const Viewport& next);
  void SetCursorShown(bool visible);
  void HideCursor();
  void RingBell();
  void ReadInput(const TextScreen& screen);
  void ClearUserWindow();
  void WriteClosingText(const TextScreen& screen);
  bool ConsoleIsOwn() const;
  void WaitForKeyToClose();
  [[noreturn]] void ThrowClosed(int code) const;
};

// The virtual-terminal renderer: whether the program's buffer takes the
// sequences, writing them, and the fall back to cells when it refuses them.
#include <windows.h>

#include <algorithm>
#include <string>

#include "os/windows/under_wine.h"
#include "os/windows/wide_text.h"
#include "platform/windows/console_session.h"

namespace {

// Sequences are handed to the console in pieces of this many characters.
constexpr std::size_t kVtChunk = 8192;

}  // namespace

// Virtual-terminal sequences where the program's buffer takes them: there
// the frame has the exact VGA colours whatever the console's colour scheme
// (Windows Terminal shows its own scheme, not the buffer's palette). Else,
// and on the user's buffer, the cell API.
void ConsoleSession::PickRenderer() {
  renderer = ConsoleRenderer::kCells;
  vt.reset();
  if (!own_buffer || sequences_failed || !GetConsoleMode(own_output, &own_output_mode)) return;
  const bool under_wine = !vt_seam.set_mode && RunsUnderWine();
  const bool vt_mode =
      vt_seam.set_mode
          ? vt_seam.set_mode()
          : !under_wine &&
                SetConsoleMode(own_output, own_output_mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                               DISABLE_NEWLINE_AUTO_RETURN);
  renderer = ChooseRenderer(vt_mode, under_wine);
  if (renderer == ConsoleRenderer::kVirtualTerminal) {
    vt.emplace();
    if (mouse_reported) vt->MouseReported();
  }
}

// A console that refused the sequences once gets cells for the rest of the
// session, painted whole, the cursor hidden until they are.
void ConsoleSession::FallBackToCells() {
  sequences_failed = true;
  renderer = ConsoleRenderer::kCells;
  vt.reset();
  SetConsoleMode(own_output, own_output_mode);
  HideCursor();
  frame_valid = false;
}

bool ConsoleSession::WriteSequences(const std::string& bytes) {
  if (vt_seam.write) return vt_seam.write(bytes);
  const std::wstring text = WideFromUtf8(bytes);
  for (std::size_t done = 0; done < text.size();) {
    const auto length = static_cast<DWORD>(std::min(text.size() - done, kVtChunk));
    DWORD written = 0;
    if (!WriteConsoleW(own_output, text.data() + done, length, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "colorset/color_codec.h"
#include "colorset/color_file.h"
#include "colorset/color_image.h"
#include "colorset/readability.h"
#include "console/cp437.h"
#include "console/mouse.h"
#include "console/pc_colors.h"
#include "interaction/mouse_keys.h"
#include "os/web/web_files.h"

// The bodies of EM_JS are JavaScript, which clang-format would break.
// clang-format off

// The next key code or mouse action that the page has queued; -1 when none.
EM_JS(int, hue_take_input, (), { return HuePage.input.take(); });

// Returns to the browser until the page has input, then gives it.
EM_JS(int, hue_wait_for_input, (), {
  return Asyncify.handleSleep(function(wakeUp) { HuePage.input.wait(wakeUp); });
});

// One row of cells, each packed as (Unicode character << 8) | attribute;
// `side` for a row of the area beside the screen.
EM_JS(void, hue_draw_row, (int side, int row, const std::uint32_t* cells, int count), {
  HuePage.view.drawRow(side !== 0, row, HEAPU32.subarray(cells >> 2, (cells >> 2) + count));
});

EM_JS(void, hue_show_layout, (int rows, int side_in_use), {
  HuePage.view.setLayout(rows, side_in_use !== 0);
});

EM_JS(void, hue_show_cursor, (int visible, int column, int row), {
  HuePage.view.setCursor(visible !== 0, column, row);
});

EM_JS(void, hue_keep_colours, (const std::uint8_t* bytes, int size, int unsaved), {
  HuePage.keepColours(HEAPU8.slice(bytes, bytes + size), unsaved !== 0);
});

// The palette as each vision of the page's selector sees it, normal first:
// `count` tables of 16 colours, three bytes each.
EM_JS(void, hue_use_palettes, (const std::uint8_t* rgb, int count), {
  HuePage.view.usePalettes(HEAPU8.slice(rgb, rgb + 48 * count));
});

EM_JS(void, hue_tone, (int frequency), { HuePage.beeper.start(frequency); });
EM_JS(void, hue_no_tone, (int after_ms), { HuePage.beeper.stop(after_ms); });
EM_JS(void, hue_session_ended, (), { HuePage.sessionEnded(); });
// clang-format on

namespace {

// The page's input for "a colour file was opened" (page.js): no key code and
// no mouse action.
constexpr int kOpenedFileInput = 1 << 27;

// Only the command loop loads the file: edit mode would refuse the L and the
// help window would take it for its "any key".
bool CommandLoopWaits() {
  const PointerState state = PointerStateNow();
  return !state.editing && !state.help_open;
}

std::uint32_t Packed(const Cell& cell) {
  return (static_cast<std::uint32_t>(kCp437ToUnicode[cell.ch]) << 8) | cell.attr;
}

// A pointer event as the page queues it: the mouse flag, the action, then
// the console position (columns 81-120 are the side area).
PointerEvent PointerOf(int input) {
  return {static_cast<MouseAction>((input >> 20) & 0xFF), (input >> 10) & 0x3FF, input & 0x3FF};
}

}  // namespace

void WebPageBackend::ModeChanged(const TextScreen&) { shown_valid_ = false; }

void WebPageBackend::Present(const TextScreen& screen) {
  if (!palette_sent_) {
    std::uint8_t palettes[kVisions.size() * 48];
    std::size_t at = 0;
    for (Deficiency vision : kVisions) {
      for (const Rgb& colour : kVgaPalette) {
        const Rgb seen = SeenAs(colour, vision);
        palettes[at++] = seen.r;
        palettes[at++] = seen.g;
        palettes[at++] = seen.b;
      }
    }
    hue_use_palettes(palettes, static_cast<int>(kVisions.size()));
    palette_sent_ = true;
  }
  const bool whole =
      !shown_valid_ || shown_.Rows() != screen.Rows() || shown_.SideInUse() != screen.SideInUse();
  if (whole) hue_show_layout(screen.Rows(), screen.SideInUse());
  std::uint32_t cells[TextScreen::kColumns];
  for (int row = 1; row <= screen.Rows(); ++row) {
    bool changed = whole;
    for (int column = 1; column <= TextScreen::kColumns && !changed; ++column) {
      changed = screen.At(column, row) != shown_.At(column, row);
    }
    if (!changed) continue;
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      cells[column - 1] = Packed(screen.At(column, row));
    }
    hue_draw_row(0, row, cells, TextScreen::kColumns);
  }
  if (screen.SideInUse()) {
    for (int row = 1; row <= TextScreen::kMaxRows; ++row) {
      bool changed = whole;
      for (int column = 1; column <= TextScreen::kSideColumns && !changed; ++column) {
        changed = screen.SideAt(column, row) != shown_.SideAt(column, row);
      }
      if (!changed) continue;
      for (int column = 1; column <= TextScreen::kSideColumns; ++column) {
        cells[column - 1] = Packed(screen.SideAt(column, row));
      }
      hue_draw_row(1, row, cells, TextScreen::kSideColumns);
    }
  }
  if (whole || screen.CursorVisible() != shown_.CursorVisible() ||
      screen.CursorColumn() != shown_.CursorColumn() || screen.CursorRow() != shown_.CursorRow()) {
    hue_show_cursor(screen.CursorVisible(), screen.CursorColumn(), screen.CursorRow());
  }
  shown_ = screen;
  shown_valid_ = true;
}

// The colours go into the page's storage at every wait, so that a closed
// tab or a reload loses no edit.
void WebPageBackend::KeepColours() {
  const std::uint8_t* image = ColorSetImage();
  if (image == nullptr) return;
  const bool written = web_files::TakeWritten();
  // A read loaded the file only when the colours are now those it gave.
  bool loaded = false;
  if (web_files::TakeRead() && gColorOrigin.from_file) {
    const ColorFileBytes as_read = EncodeColorFile(gColorOrigin.as_read);
    loaded = std::equal(as_read.begin(), as_read.end(), image);
  }
  if (written || loaded || !settled_known_) {
    std::copy_n(image, settled_.size(), settled_.begin());
    settled_known_ = true;
  }
  const bool unsaved = !std::equal(settled_.begin(), settled_.end(), image);
  hue_keep_colours(image, static_cast<int>(settled_.size()), unsaved);
}

int WebPageBackend::ReadKeyCode(const TextScreen& screen) {
  for (;;) {
    if (load_pending_ && pending_.empty() && CommandLoopWaits()) {
      load_pending_ = false;
      return 'L';
    }
    if (!pending_.empty()) {
      const int key = pending_.front();
      pending_.pop_front();
      return key;
    }
    int input = hue_take_input();
    if (input < 0) {
      Present(screen);
      KeepColours();
      input = hue_wait_for_input();
    }
    if (input == kOpenedFileInput) {
      load_pending_ = true;
      continue;
    }
    if (!IsMouseInput(input)) return input;
    const std::vector<int> keys = KeysForPointerEvent(PointerOf(input));
    pending_.insert(pending_.end(), keys.begin(), keys.end());
  }
}

// The page never blocks: a delay only measures how long a tone lasts.
void WebPageBackend::Delay(unsigned milliseconds, const TextScreen&) {
  if (tone_on_) tone_ms_ += milliseconds;
}

void WebPageBackend::Tone(unsigned frequency) {
  if (tone_on_) NoTone();
  tone_on_ = true;
  tone_ms_ = 0;
  hue_tone(static_cast<int>(frequency));
}

void WebPageBackend::NoTone() {
  if (!tone_on_) return;
  tone_on_ = false;
  hue_no_tone(static_cast<int>(tone_ms_));
}

// The page has no bell of its own: the program's beep stands for it.
void WebPageBackend::Bell() {
  hue_tone(300);
  hue_no_tone(50);
}

void WebPageBackend::Finish(const TextScreen& screen) {
  NoTone();
  Present(screen);
  hue_session_ended();
}

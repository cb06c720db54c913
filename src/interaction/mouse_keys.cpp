#include "interaction/mouse_keys.h"

#include <optional>

#include "colorset/item_grid.h"
#include "console/pc_keys.h"
#include "console/text_screen.h"
#include "screen/help_window.h"
#include "screen/live_sample_panel.h"
#include "screen/value_cells.h"

namespace {

constexpr int kSampleColumn = TextScreen::kColumns + 1;

// Any key closes the help window; a blank is also harmless everywhere else.
constexpr int kCloseHelpKey = ' ';

PointerState pointer_state;

// The value cell under a screen position.
std::optional<GridCell> ValueCellAt(int column, int row) {
  if (row < kFirstGridScreenRow || row >= kFirstGridScreenRow + kGridRows) return std::nullopt;
  const auto on = [column](int first) {
    return column >= first && column < first + kValueCellWidth;
  };
  if (on(kForegroundCellColumn)) return GridCell{row - kFirstGridScreenRow, 0};
  if (on(kBackgroundCellColumn)) return GridCell{row - kFirstGridScreenRow, 1};
  return std::nullopt;
}

// The cell of the sample element under a side-area position. A letter is
// its foreground's, a blank its background's; where that variable has no
// cell, the other one's.
std::optional<GridCell> SampleCellAt(const LiveSample& sample, int column, int row) {
  const int sample_column = column - kSampleColumn + 1;
  if (sample_column < 1 || sample_column > LiveSample::kColumns || row < 1 ||
      row > LiveSample::kRows) {
    return std::nullopt;
  }
  const SampleCell& cell = sample.At(sample_column, row);
  const bool letter = cell.ch != ' ';
  if (const auto first = GridCellOf(letter ? cell.foreground_variable : cell.background_variable)) {
    return first;
  }
  return GridCellOf(letter ? cell.background_variable : cell.foreground_variable);
}

void Arrow(int scan, int times, std::vector<int>& keys) {
  for (int i = 0; i < times; ++i) {
    keys.push_back(kExtendedKey);
    keys.push_back(scan);
  }
}

// Rows first, then the column, so the last hint is that of the last arrow.
// Edit mode is left with Enter first: its arrows would step the number.
std::vector<int> MoveBar(const PointerState& state, GridCell to) {
  std::vector<int> keys;
  if (state.editing) keys.push_back(kKeyEnter);
  const int rows = to.sIndex - state.sIndex;
  Arrow(rows < 0 ? kScanUp : kScanDown, rows < 0 ? -rows : rows, keys);
  const int selected_column = state.sWhich == 0 ? 0 : 1;
  if (to.sWhich != selected_column) Arrow(to.sWhich == 0 ? kScanLeft : kScanRight, 1, keys);
  return keys;
}

bool IsSelected(const PointerState& state, GridCell cell) {
  return cell.sIndex == state.sIndex && cell.sWhich == (state.sWhich == 0 ? 0 : 1);
}

}  // namespace

std::vector<int> KeysForPointer(const PointerEvent& event, const PointerState& state,
                                const LiveSample& sample) {
  std::vector<int> keys;
  switch (event.action) {
    case MouseAction::kWheelUp:
      Arrow(kScanUp, 1, keys);
      return keys;
    case MouseAction::kWheelDown:
      Arrow(kScanDown, 1, keys);
      return keys;
    case MouseAction::kClick:
      break;
    case MouseAction::kNone:
      return keys;
  }
  if (state.help_open) return {kCloseHelpKey};
  if (const auto cell = ValueCellAt(event.column, event.row)) {
    return IsSelected(state, *cell) ? std::vector<int>{kKeyEnter} : MoveBar(state, *cell);
  }
  // The sample only selects: a second click there is no Enter.
  if (const auto cell = SampleCellAt(sample, event.column, event.row);
      cell && !IsSelected(state, *cell)) {
    return MoveBar(state, *cell);
  }
  return keys;
}

void SetPointerSelection(std::int16_t sIndex, std::int16_t sWhich, bool editing) {
  pointer_state = {sIndex, sWhich, editing, false};
}

PointerState PointerStateNow() {
  PointerState state = pointer_state;
  state.help_open = HelpWindowOpen();
  return state;
}

std::optional<Deficiency> VisionClicked(const PointerEvent& event, const PointerState& state) {
  if (event.action != MouseAction::kClick || state.help_open ||
      event.row != live_sample_layout::kVisionSelectorRow) {
    return std::nullopt;
  }
  return VisionSelectorAt(event.column - kSampleColumn + 1);
}

std::vector<int> PointerKeysNow(const PointerEvent& event) {
  const PointerState state = PointerStateNow();
  // The selector changes how the sample is shown, nothing the keys reach:
  // the sample is drawn anew and no key is pressed.
  if (const auto vision = VisionClicked(event, state)) {
    SetSampleVision(*vision);
    DrawLiveSamplePanel(state.sIndex, state.sWhich);
    return {};
  }
  return KeysForPointer(event, state, CurrentLiveSample(state.sIndex, state.sWhich));
}

// Clicks and the wheel as keys: hit-testing of every value cell and the
// edges between them, the sample's elements, the help window and edit mode,
// every button; and the same rules on the headless console.
#include "interaction/mouse_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colorset/item_grid.h"
#include "console/pc_keys.h"
#include "editor_keys.h"

namespace {

using namespace editor_test;
using Keys = std::vector<int>;
using V = ColorVariable;

const Keys kUpKey = {0, kScanUp}, kDownKey = {0, kScanDown}, kLeftKey = {0, kScanLeft},
           kRightKey = {0, kScanRight};
const Keys kEnterKey = {kKeyEnter};

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Keys Times(const Keys& key, int n) {
  Keys keys;
  for (int i = 0; i < n; ++i) keys = keys + key;
  return keys;
}

PointerEvent Click(int column, int row) { return {MouseAction::kClick, column, row}; }

PointerState At(int sIndex, int sWhich, bool editing = false) {
  return {static_cast<std::int16_t>(sIndex), static_cast<std::int16_t>(sWhich), editing, false};
}

const LiveSample kNoSample{};

// Where the bar ends when the command loop plays `keys` from `from`.
GridCell Play(const Keys& keys, GridCell from) {
  for (std::size_t i = 0; i < keys.size(); i += 2) {
    EXPECT_EQ(keys[i], kExtendedKey);
    switch (keys[i + 1]) {
      case kScanUp:
        from.sIndex = std::max(from.sIndex - 1, 0);
        break;
      case kScanDown:
        from.sIndex = std::min(from.sIndex + 1, 34);
        break;
      case kScanLeft:
        from.sWhich = 0;
        break;
      case kScanRight:
        from.sWhich = 1;
        break;
      default:
        ADD_FAILURE() << "not an arrow: " << keys[i + 1];
    }
  }
  return from;
}

// Every value cell, both of its columns, from a few places of the bar: the
// keys take the bar there by the shortest way, rows before the column, and
// a click on the selected cell is Enter.
TEST(MouseKeys, EveryValueCellIsHitAndReachedByArrows) {
  const GridCell starts[] = {{0, 1}, {17, 0}, {34, 1}};
  for (const GridCell start : starts) {
    for (int sIndex = 0; sIndex < 35; ++sIndex) {
      for (int sWhich = 0; sWhich < 2; ++sWhich) {
        for (int column : sWhich == 0 ? std::vector<int>{59, 60} : std::vector<int>{73, 74}) {
          SCOPED_TRACE("from " + std::to_string(start.sIndex) + "," + std::to_string(start.sWhich) +
                       " click " + std::to_string(column) + "," + std::to_string(8 + sIndex));
          const Keys keys =
              KeysForPointer(Click(column, 8 + sIndex), At(start.sIndex, start.sWhich), kNoSample);
          if (start == GridCell{sIndex, sWhich}) {
            EXPECT_EQ(keys, kEnterKey);
            continue;
          }
          EXPECT_EQ(Play(keys, start), (GridCell{sIndex, sWhich}));
          const int moves = std::abs(sIndex - start.sIndex) + (sWhich != start.sWhich ? 1 : 0);
          EXPECT_EQ(keys.size(), 2u * static_cast<std::size_t>(moves));
          if (sWhich != start.sWhich) {
            EXPECT_EQ(Keys(keys.end() - 2, keys.end()), sWhich == 0 ? kLeftKey : kRightKey);
          }
        }
      }
    }
  }
}

TEST(MouseKeys, ClicksBesideTheCellsAreNoKeys) {
  const std::pair<int, int> misses[] = {
      {58, 8}, {61, 8},  {72, 8},  {75, 8},   // the edges between the cells
      {59, 7}, {73, 7},  {59, 43}, {74, 43},  // above and below the grid
      {1, 1},  {21, 46}, {80, 50}, {66, 20},  // frame, hint line, corner, box
      {0, 0},  {81, 8},  {121, 8}, {59, 51},  // off the screen, nothing in the side area
      {5, 43},                                // the palette strip
  };
  for (const auto& [column, row] : misses) {
    EXPECT_EQ(KeysForPointer(Click(column, row), At(3, 1), kNoSample), Keys{})
        << column << "," << row;
    EXPECT_EQ(KeysForPointer(Click(column, row), At(3, 1, true), kNoSample), Keys{})
        << column << "," << row << " in edit mode";
  }
}

TEST(MouseKeys, TableOfClicksWheelAndModes) {
  struct Case {
    const char* what;
    PointerEvent event;
    PointerState state;
    Keys keys;
  };
  PointerState help = At(7, 0);
  help.help_open = true;
  const Case cases[] = {
      {"down three rows", Click(73, 11), At(0, 1), Times(kDownKey, 3)},
      {"up and left", Click(60, 9), At(2, 1), kUpKey + kLeftKey},
      {"same row, other column", Click(74, 15), At(7, 0), kRightKey},
      {"the selected cell", Click(59, 15), At(7, 0), kEnterKey},
      {"an empty cell is a cell", Click(59, 13), At(5, 1), kLeftKey},
      {"edit mode: the edited cell", Click(60, 15), At(7, 0, true), kEnterKey},
      {"edit mode: another cell", Click(59, 17), At(7, 0, true), kEnterKey + Times(kDownKey, 2)},
      {"wheel up", {MouseAction::kWheelUp, 59, 15}, At(7, 0), kUpKey},
      {"wheel down anywhere", {MouseAction::kWheelDown, 1, 1}, At(7, 0), kDownKey},
      {"wheel in edit mode steps", {MouseAction::kWheelUp, 2, 2}, At(7, 0, true), kUpKey},
      {"help: a click on a cell", Click(59, 15), help, {' '}},
      {"help: a click anywhere", Click(1, 50), help, {' '}},
      {"help: the wheel is a key too", {MouseAction::kWheelDown, 1, 1}, help, kDownKey},
      {"no action", {MouseAction::kNone, 59, 15}, At(0, 1), {}},
      {"no action with help", {MouseAction::kNone, 59, 15}, help, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysForPointer(c.event, c.state, kNoSample), c.keys) << c.what;
  }
}

// The sample's elements: a letter selects its foreground's cell, a blank
// its background's, falling back to the other where one has no cell.
TEST(MouseKeys, SampleElementsSelectTheirCells) {
  LiveSample sample;
  sample.At(2, 14) = {'P', 9, 7, V::sGLOBTAGFCName, V::sGLOBBCName};
  sample.At(3, 14) = {' ', 9, 7, V::sGLOBTAGFCName, V::sGLOBBCName};
  sample.At(15, 12) = {'8', 15, 7, V::sGLOBFCAmt, V::sGLOBBCAmt};
  sample.At(40, 18) = {' ', 14, 1, V::sGLOBFCCursor, V::sGLOBBCCursor};
  sample.At(1, 14) = {0x10, 14, 0, V::kNone, V::kNone};
  struct Case {
    int column, row;
    PointerState state;
    Keys keys;
  };
  const Case cases[] = {
      {82, 14, At(0, 1), Times(kDownKey, 6) + kLeftKey},   // tagged name
      {83, 14, At(3, 1), Times(kUpKey, 3)},                // its blank: name background
      {95, 12, At(0, 1), kDownKey},                        // amount: no cell of its own
      {120, 18, At(32, 0), Times(kUpKey, 2) + kRightKey},  // cursor background
      {82, 14, At(6, 0), {}},                              // already selected: no Enter
      {81, 14, At(0, 1), {}},                              // the pointer
      {90, 1, At(0, 1), {}},                               // the panel's own text
      {82, 26, At(0, 1), {}},                              // below the sample
      {82, 14, At(20, 0, true), kEnterKey + Times(kUpKey, 14)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysForPointer(Click(c.column, c.row), c.state, sample), c.keys)
        << c.column << "," << c.row;
  }
}

// Every button of a report: only a left press and the wheel do anything.
TEST(MouseKeys, ReportsByButton) {
  struct Case {
    int bits;
    bool release;
    MouseAction action;
  };
  const Case cases[] = {
      {0, false, MouseAction::kClick},        {1, false, MouseAction::kNone},
      {2, false, MouseAction::kNone},         {3, false, MouseAction::kNone},
      {0, true, MouseAction::kNone},          {2, true, MouseAction::kNone},
      {32, false, MouseAction::kNone},        {34, false, MouseAction::kNone},
      {64, false, MouseAction::kWheelUp},     {65, false, MouseAction::kWheelDown},
      {66, false, MouseAction::kNone},        {67, false, MouseAction::kNone},
      {4, false, MouseAction::kClick},        {16, false, MouseAction::kClick},
      {8 + 64, false, MouseAction::kWheelUp}, {128, false, MouseAction::kNone},
      {129, false, MouseAction::kNone},       {96, false, MouseAction::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ActionOf({c.bits, 10, 10, c.release}), c.action) << c.bits << " " << c.release;
  }
}

// Terminal positions to console positions, through the viewport.
TEST(MouseKeys, ReportsLandThroughTheViewport) {
  const Viewport whole{0, 0, 50, 80};
  const Viewport scrolled{12, 6, 30, 68, 0, true};
  const Viewport kept{20, 0, 22, 80, 48, true};  // the help window's last line below
  struct Case {
    Viewport view;
    bool side;
    int column, row;
    std::optional<PointerEvent> event;
  };
  const Case cases[] = {
      {whole, false, 1, 1, Click(1, 1)},
      {whole, false, 80, 50, Click(80, 50)},
      {whole, false, 81, 1, std::nullopt},
      {whole, true, 81, 1, Click(81, 1)},
      {whole, true, 120, 50, Click(120, 50)},
      {whole, true, 121, 50, std::nullopt},
      {whole, true, 100, 51, std::nullopt},
      {whole, false, 0, 5, std::nullopt},
      {scrolled, false, 1, 1, Click(7, 13)},
      {scrolled, false, 68, 30, Click(74, 42)},
      {scrolled, false, 69, 30, std::nullopt},
      {scrolled, false, 10, 31, std::nullopt},  // the size notice
      {kept, false, 40, 22, Click(40, 42)},
      {kept, false, 40, 23, Click(40, 48)},  // the kept row's line
      {kept, false, 40, 24, std::nullopt},   // the size notice
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointerEventAt({0, c.column, c.row, false}, c.view, c.side), c.event)
        << c.column << "," << c.row;
  }
}

// The wheel scrolls a view that cannot show all of its focus, and nothing
// else does: other views leave the wheel to the program's keys.
TEST(MouseKeys, WheelScrollsOnlyAViewThatScrolls) {
  Viewport help_on_24_lines{0, 0, 22, 80, 48, true};
  help_on_24_lines.scrolls = true;
  const Viewport bar_on_24_lines{20, 0, 22, 80, 46, true};
  struct Case {
    const char* what;
    int bits;
    bool release;
    const Viewport& view;
    std::optional<int> rows;
  };
  const Case cases[] = {
      {"up", 64, false, help_on_24_lines, -3},
      {"down", 65, false, help_on_24_lines, 3},
      {"down with Ctrl", 16 + 65, false, help_on_24_lines, 3},
      {"sideways", 66, false, help_on_24_lines, std::nullopt},
      {"a click", 0, false, help_on_24_lines, std::nullopt},
      {"a release", 0, true, help_on_24_lines, std::nullopt},
      {"the right button", 2, false, help_on_24_lines, std::nullopt},
      {"down, nothing hidden", 65, false, bar_on_24_lines, std::nullopt},
      {"up, the whole screen", 64, false, Viewport{0, 0, 50, 80}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WheelScroll({c.bits, 40, 10, c.release}, c.view), c.rows) << c.what;
  }
}

// On the headless console, through the program: clicks move the bar with
// the hints of the arrows, close the help window, and never beep.
class MouseOnTheConsole : public EditorTest {};

TEST_F(MouseOnTheConsole, ClicksDriveTheProgramByItsOwnKeys) {
  console.Pointer(MouseAction::kClick, 60, 15);  // Tagged Amount, foreground
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(CellLook(s, 7, 0), "EE");
    EXPECT_EQ(CellLook(s, 0, 1), "nn");
    EXPECT_EQ(Hint(s), kLeftHint);
  });
  console.Pointer(MouseAction::kClick, 59, 15);  // again: Enter
  console.Check([](const TextScreen& s) { EXPECT_EQ(CellLook(s, 7, 0), "ee"); });
  console.Pointer(MouseAction::kWheelUp, 1, 1);
  console.Check([](const TextScreen& s) { EXPECT_EQ(CellText(s, 7, 0), "10"); });
  console.Pointer(MouseAction::kClick, 73, 9);  // leaves edit mode and moves
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(CellLook(s, 1, 1), "EE");
    EXPECT_EQ(CellLook(s, 7, 0), "nn");
    EXPECT_EQ(Hint(s), kRightHint);
  });
  console.Text("H");
  console.Pointer(MouseAction::kClick, 30, 30);  // closes help
  console.Pointer(MouseAction::kClick, 1, 1);    // nothing
  console.Pointer(MouseAction::kNone, 73, 8);    // a release: nothing
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(CellLook(s, 1, 1), "EE");
    EXPECT_EQ(RowText(s, 1, 7, 7), "─") << "the help window is closed";
  });
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 0);
  EXPECT_EQ(gColorSet.sGLOBTAGFCAmt, 10);
}

}  // namespace

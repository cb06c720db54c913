// The live sample: a small piece of the finance product's income and expense
// lists painted with a colour set, so the user sees the colours as they will
// look. A pure function of the set (and the selected grid cell) to a block
// of cells; the side panel shows it beside the screen and previews render it
// elsewhere. Every cell says which variables paint it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "colorset/color_science.h"
#include "colorset/color_set.h"
#include "colorset/color_variables.h"
#include "screen/sample_block.h"

struct SampleInput {
  ColorSet colours;                      // what to paint with, values as loaded
  bool from_file = false;                // read from the file, or else the built-in defaults
  std::string file_name = "Kelvar.Col";  // the file the source line names
  ColorSet as_read;           // the set as it was read (or the defaults), to count changes
  int sIndex = -1;            // the selected grid cell; a row outside 0..34 selects nothing
  int sWhich = 1;             // 0 foreground column, any other value background
  bool shows_colours = true;  // false: the terminal has no colours, and the sample says so
  // Dots beside text below 4.5:1 on its background (contrast_marks.h).
  bool marks_weak_contrast = true;
  // The row of visions to pick with the mouse, where the sample is the
  // editor's; the lists in the colours `vision` sees, exactly where the
  // console shows any colour (`exact_colours`), else in the nearest of the
  // 16, and the states that run together marked.
  bool shows_vision_selector = false;
  Deficiency vision = Deficiency::kNone;
  bool exact_colours = false;
};

// A value outside 0..15 is shown as the nearest colour, 0 or 15; the set
// itself is not changed.
std::uint8_t ShownColour(std::int16_t value);

LiveSample BuildLiveSample(const SampleInput& input);

// Where the parts of the block are, for code that points into it.
namespace live_sample_layout {
inline constexpr int kPointerColumn = 1;  // the mark beside each row the selected cell paints
inline constexpr int kIncomeHeaderRow = 5;
inline constexpr int kFirstIncomeRow = 6;
inline constexpr int kIncomeRows = 4;
inline constexpr int kExpenseHeaderRow = 11;
inline constexpr int kFirstExpenseRow = 12;
inline constexpr int kExpenseRows = 8;
inline constexpr int kVisionSelectorRow = 4;
}  // namespace live_sample_layout

// The vision whose word in the selector row stands at `column` (1-based),
// or nothing between the words.
std::optional<Deficiency> VisionSelectorAt(int column);

/*
 * Builds a sample from the global colour set, where that set came from, and what the console can
 * show, then flattens it into two row-by-row arrays for the side area. Drawing uses the same
 * builder offered to other callers, so both get the same cells. The chosen vision is kept in one
 * file-local variable; setting it redraws nothing and takes effect at the next build.
 */
#include "screen/live_sample_panel.h"

#include <vector>

#include "colorset/color_file.h"
#include "colorset/color_set.h"
#include "console/side_area.h"

static_assert(LiveSample::kColumns <= kSideColumns && LiveSample::kRows <= kSideRows);

namespace {

Deficiency sample_vision = Deficiency::kNone;

// Red goes in the highest of the three bytes: r = 1, g = 2, b = 3 gives 0x010203.
std::int32_t Packed(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

}  // namespace

void SetSampleVision(Deficiency vision) { sample_vision = vision; }
Deficiency SampleVision() { return sample_vision; }

LiveSample CurrentLiveSample(std::int16_t sIndex, std::int16_t sWhich) {
  SampleInput input;
  input.colours = gColorSet;
  input.from_file = gColorOrigin.from_file;
  input.as_read = gColorOrigin.as_read;
  input.file_name = gColorOrigin.file;
  input.sIndex = sIndex;
  input.sWhich = sWhich;
  input.shows_colours = ConsoleShowsColours();
  input.shows_vision_selector = true;
  input.vision = sample_vision;
  input.exact_colours = ConsoleShowsExactColours();
  return BuildLiveSample(input);
}

void DrawLiveSamplePanel(std::int16_t sIndex, std::int16_t sWhich) {
  const LiveSample sample = CurrentLiveSample(sIndex, sWhich);

  std::vector<Cell> cells;
  std::vector<ExactColours> exact;
  cells.reserve(LiveSample::kColumns * LiveSample::kRows);
  exact.reserve(LiveSample::kColumns * LiveSample::kRows);
  for (int row = 1; row <= LiveSample::kRows; ++row) {
    for (int column = 1; column <= LiveSample::kColumns; ++column) {
      const SampleCell& cell = sample.At(column, row);
      cells.push_back({cell.ch, SideAttribute(cell.foreground, cell.background)});
      // Each cell adds one entry to both arrays, a default one when it is not simulated, so that
      // equal indexes mean the same cell.
      exact.push_back(cell.simulated
                          ? ExactColours{Packed(cell.seen_foreground), Packed(cell.seen_background)}
                          : ExactColours{});
    }
  }
  PutSideCells(1, 1, LiveSample::kColumns, LiveSample::kRows, cells.data(), exact.data());
}

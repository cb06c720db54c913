#include "screen/contrast_marks.h"

#include "colorset/readability.h"

namespace {

using V = ColorVariable;

std::uint8_t MarkColour(int background) {
  const Rgb shade = kVgaPalette[background];
  return ContrastRatio(kVgaPalette[0], shade) >= ContrastRatio(kVgaPalette[15], shade) ? 0 : 15;
}

bool SameField(const SampleCell& a, const SampleCell& b) {
  return a.foreground_variable == b.foreground_variable &&
         a.background_variable == b.background_variable;
}

// The blank just before the field's text, or else just after it, so that the
// dot stays with its own text where two fields meet.
SampleCell* MarkCell(LiveSample& block, int row, int first, int last) {
  int text = first;
  while (text <= last && block.At(text, row).ch == ' ') ++text;
  if (text > last) return nullptr;
  if (text > first) return &block.At(text - 1, row);
  int end = last;
  while (block.At(end, row).ch == ' ') --end;
  return end < last ? &block.At(end + 1, row) : nullptr;
}

// Marks with `mark` each field (a run of cells painted by the same two
// variables) for which `marked(first cell)` holds.
template <typename Marked>
int MarkFields(LiveSample& block, std::uint8_t mark, Marked&& marked) {
  int count = 0;
  for (int row = 1; row <= LiveSample::kRows; ++row) {
    int column = 1;
    while (column <= LiveSample::kColumns) {
      const SampleCell& first = block.At(column, row);
      int end = column;
      while (end < LiveSample::kColumns && SameField(block.At(end + 1, row), first)) ++end;
      if (first.foreground_variable != V::kNone && marked(first)) {
        if (SampleCell* cell = MarkCell(block, row, column, end)) {
          cell->ch = mark;
          cell->foreground = MarkColour(cell->background);
          ++count;
        }
      }
      column = end + 1;
    }
  }
  return count;
}

}  // namespace

int MarkWeakContrast(LiveSample& block, const ColorSet& colours) {
  return MarkFields(block, kWeakContrastMark, [&](const SampleCell& cell) {
    const PaintedPair* pair = FindPaintedPair(cell.foreground_variable, cell.background_variable);
    return pair && ContrastOf(colours, *pair).ratio < kAaContrast;
  });
}

int MarkRunTogether(LiveSample& block, const ColorSet& colours, Deficiency vision) {
  return MarkFields(block, kRunTogetherMark, [&](const SampleCell& cell) {
    return RunsTogether(colours, cell.foreground_variable, vision);
  });
}

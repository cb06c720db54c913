#include "screen/cell_labels.h"

#include <string_view>

#include "screen/frame_texts.h"

namespace {

// Code positions within a label: its left edge, the foreground half, the
// divider and the background half. The label text is plain ASCII.
constexpr std::size_t kForegroundHalf = 1;
constexpr std::size_t kDivider = 25;
constexpr std::size_t kBackgroundHalf = kDivider + 1;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string CellLabel(int sIndex, int sWhich) {
  if (sIndex < 0 || sIndex >= kGridRows) return {};
  const LineText& label = frame_text::kLabels[sIndex];
  const std::string_view row(label.codes, label.length);
  std::string_view half = sWhich == 0 ? row.substr(kForegroundHalf, kDivider - kForegroundHalf)
                                      : row.substr(kBackgroundHalf);
  half = half.substr(0, half.find('='));
  return std::string(Trimmed(half));
}

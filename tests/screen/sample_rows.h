// The texts of a live-sample block, as UTF-8, for comparing with the rows
// a test expects.
#pragma once

#include <string>
#include <vector>

#include "console/cp437.h"
#include "screen/live_sample.h"

// One row, all 40 cells, blanks included.
inline std::string SampleRow(const LiveSample& block, int row) {
  std::string codes;
  for (int column = 1; column <= LiveSample::kColumns; ++column) {
    codes += static_cast<char>(block.At(column, row).ch);
  }
  return Cp437ToUtf8(codes);
}

inline std::vector<std::string> SampleRows(const LiveSample& block) {
  std::vector<std::string> rows;
  for (int row = 1; row <= LiveSample::kRows; ++row) rows.push_back(SampleRow(block, row));
  return rows;
}

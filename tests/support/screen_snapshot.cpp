/*
 * Turns a text screen into strings that tests can compare and print. RowText and RowAttributes
 * read one row of cells, ScreenText and DumpScreen build whole screens from RowText, and DiffRows
 * reports where two lists of rows differ.
 */
#include "screen_snapshot.h"

#include <cstdio>

#include "console/cp437.h"

std::string RowText(const TextScreen& screen, int row, int first, int last) {
  std::string codes;
  for (int column = first; column <= last; ++column) {
    // Cells hold code page 437 codes, one byte a column; the conversion to UTF-8 comes after the
    // loop.
    codes += static_cast<char>(screen.At(column, row).ch);
  }
  return Cp437ToUtf8(codes);
}

std::vector<std::string> ScreenText(const TextScreen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= screen.Rows(); ++row) rows.push_back(RowText(screen, row));
  return rows;
}

std::string RowAttributes(const TextScreen& screen, int row, const AttributeLegend& legend,
                          int first, int last) {
  std::string letters;
  for (int column = first; column <= last; ++column) {
    const auto found = legend.find(screen.At(column, row).attr);
    letters += found == legend.end() ? '?' : found->second;
  }
  return letters;
}

std::string DumpScreen(const TextScreen& screen) {
  std::string out;
  char number[16];
  for (int row = 1; row <= screen.Rows(); ++row) {
    std::snprintf(number, sizeof number, "%2d|", row);
    out += number + RowText(screen, row) + "|\n";
  }
  return out;
}

std::string DiffRows(const std::vector<std::string>& actual,
                     const std::vector<std::string>& expected, int first_row) {
  std::string report;
  // Only expected rows are checked, and an empty report means that all of them matched.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // With first_row 8, expected[0] is compared with actual[7].
    const std::size_t index = static_cast<std::size_t>(first_row - 1) + i;
    const std::string got = index < actual.size() ? actual[index] : "<missing row>";
    if (got == expected[i]) continue;
    const std::string row = std::to_string(first_row + static_cast<int>(i));
    report += "row " + row + "\n  expected |" + expected[i] + "|\n  actual   |" + got + "|\n";
  }
  return report;
}

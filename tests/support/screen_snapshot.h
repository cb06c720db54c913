// Renders the in-memory screen the way a user reads it, so tests can compare
// it with literal rows of text and attribute maps.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "console/text_screen.h"

// Row `row` (1-based) as UTF-8 text of its CP437 glyphs, columns first..last.
std::string RowText(const TextScreen& screen, int row, int first = 1,
                    int last = TextScreen::kColumns);

// Every row of the screen, top to bottom.
std::vector<std::string> ScreenText(const TextScreen& screen);

// One letter per cell for the attributes of a row: the legend names the
// expected attributes, any other attribute shows as '?'.
using AttributeLegend = std::map<std::uint8_t, char>;
std::string RowAttributes(const TextScreen& screen, int row, const AttributeLegend& legend,
                          int first = 1, int last = TextScreen::kColumns);

// The screen as text with a row number before each line, for failure output.
std::string DumpScreen(const TextScreen& screen);

// Compares rows first..first+expected.size()-1 with `expected` and lists
// every row that differs; empty when all match.
std::string DiffRows(const std::vector<std::string>& actual,
                     const std::vector<std::string>& expected, int first_row = 1);

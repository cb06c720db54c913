// The colour set as text a person or a program can read and write: one
// "name = value" line per variable, or a JSON object of the same pairs.
// Both keep the colour data file's order and round-trip every value a file
// can hold.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colorset/color_set.h"
#include "colorset/color_variables.h"
#include "console/text_fit.h"

namespace huecol {

// "Tagged Amount (foreground)", or "no screen label" for the variables
// outside the grid.
std::string ScreenLabelOf(ColorVariable variable);

// The colour's name ("light blue"), or "out of range" for a number outside
// 0-15, which only a file can hold.
const char* ColourWords(int value);

// `text` with blanks after it up to `width` columns, for reports in columns.

std::string ToText(const ColorSet& set);
std::string ToJson(const ColorSet& set);

struct ValueRules {
  // Values outside 0-15 are errors unless asked for; they are what the file
  // can hold (any signed 16-bit number), but the finance product shows only
  // the sixteen colours.
  bool allow_out_of_range = false;
};

// A colour number ("9", "-1") or a colour name ("light blue"), or why not.
struct ParsedValue {
  std::optional<int> value;
  std::string error;
};
ParsedValue ParseValue(std::string_view text, ValueRules rules);

// `text` without the blanks (spaces, tabs, line ends) around it.
std::string_view Trimmed(std::string_view text);

struct ImportProblem {
  int line;  // 1-based
  std::string message;
};

struct ImportResult {
  ColorSet set;  // the built-in defaults where a name was left out
  std::vector<ImportProblem> errors;
  std::vector<std::string> left_out;  // in file order
};

ImportResult FromText(std::string_view input, ValueRules rules);
ImportResult FromJson(std::string_view input, ValueRules rules);
// Either form: JSON when the first thing in it is "{" or "[".
ImportResult FromEitherForm(std::string_view input, ValueRules rules);

}  // namespace huecol

/*
 * Turns colour numbers 0 to 15 into names and back, the way back ignoring letter case, extra
 * blanks and the gray/grey spelling.
 */
#include "colorset/color_names.h"

#include <cctype>
#include <string>

namespace {

constexpr const char* kColorNames[16] = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white",
};

// Lower case, single blanks, no blanks at either end.
std::string Normalised(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      // A blank is only noted here and written before the next other character, so "  Light   Gray
      // " becomes "light gray" with nothing left at the ends.
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

const char* ColorName(int value) { return value >= 0 && value < 16 ? kColorNames[value] : nullptr; }

std::optional<int> ColorNumberOfName(std::string_view name) {
  std::string wanted = Normalised(name);
  // Replacing the first "gray" is enough, as no name in the table holds two.
  if (const auto gray = wanted.find("gray"); gray != std::string::npos)
    wanted.replace(gray, 4, "grey");
  for (int value = 0; value < 16; ++value) {
    if (wanted == kColorNames[value]) return value;
  }
  return std::nullopt;
}

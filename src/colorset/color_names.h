// The names of the sixteen colour numbers, as people say them.
#pragma once

#include <optional>
#include <string_view>

// "black" ... "white" for 0-15; nullptr for any other value.
const char* ColorName(int value);

// The colour number of a name as ColorName spells it, in any letter case and
// with any run of blanks between words ("Light  Blue"); "gray" is taken for
// "grey".
std::optional<int> ColorNumberOfName(std::string_view name);

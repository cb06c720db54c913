// Texts of one byte per character (CP437 codes, ASCII) set into columns of
// a fixed width: the hint line, the live sample's lists, the tools' tables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class Align { kLeft, kRight };

// `text` with blanks added, on the side away from `align`, to at least
// `width` characters; a longer text stays whole.
std::string Padded(std::string_view text, std::size_t width, Align align = Align::kLeft);

// `text` cut to `width` characters, or padded as above to exactly that many.
std::string FitTo(std::string_view text, std::size_t width, Align align = Align::kLeft);

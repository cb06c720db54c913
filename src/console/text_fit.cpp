/*
 * Lengthens text with blanks; FitTo cuts first, so Padded then returns exactly `width` characters.
 */
#include "console/text_fit.h"

std::string Padded(std::string_view text, std::size_t width, Align align) {
  // Without this return the unsigned subtraction below would wrap around.
  if (text.size() >= width) return std::string(text);
  const std::string blanks(width - text.size(), ' ');
  return align == Align::kLeft ? std::string(text) + blanks : blanks + std::string(text);
}

std::string FitTo(std::string_view text, std::size_t width, Align align) {
  return Padded(text.substr(0, width), width, align);
}

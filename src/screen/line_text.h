// Screen lines of the frame and the help window, written in UTF-8 in the
// source and held as CP437 codes, all made while compiling.
#pragma once

#include <cstddef>

#include "console/cp437.h"
#include "console/text_screen.h"

// One screen line of CP437 codes: a full row with its "\n\r", or a format
// that prints one. Unlike Cp437Text its type does not depend on the length of
// the UTF-8 literal, so lines of one kind fit in one table.
struct LineText {
  static constexpr std::size_t kCapacity = TextScreen::kColumns + 16;

  char codes[kCapacity + 1] = {};
  std::size_t length = 0;

  consteval LineText() = default;

  // Converts as Cp437Text does, with its helpers: clang 14 rejects a
  // Cp437Text made from this constructor's parameter.
  template <std::size_t N>
  consteval LineText(const char8_t (&utf8)[N]) {
    std::size_t i = 0;
    while (i + 1 < N) Append(cp437_detail::CodeOf(cp437_detail::DecodeUtf8(utf8, i)));
  }

  consteval LineText operator+(const LineText& more) const {
    LineText joined = *this;
    for (std::size_t i = 0; i < more.length; ++i) joined.Append(more.codes[i]);
    return joined;
  }

  constexpr const char* c_str() const { return codes; }

  // `count` times the glyph `c`.
  static consteval LineText Repeated(char32_t c, int count) {
    LineText run;
    for (int i = 0; i < count; ++i) run.Append(cp437_detail::CodeOf(c));
    return run;
  }

 private:
  consteval void Append(char code) {
    if (length == kCapacity) throw "screen line too long";
    codes[length++] = code;
  }
};

// A horizontal box border: a corner, `inner` times `line`, a corner.
consteval LineText BoxBorder(char32_t left_corner, int inner, char32_t right_corner,
                             char32_t line = U'─') {
  return LineText::Repeated(left_corner, 1) + LineText::Repeated(line, inner) +
         LineText::Repeated(right_corner, 1);
}

template <std::size_t N>
consteval bool AllOfLength(const LineText (&lines)[N], std::size_t length) {
  for (const LineText& line : lines) {
    if (line.length != length) return false;
  }
  return true;
}

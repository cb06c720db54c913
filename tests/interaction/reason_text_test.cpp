// A failure reason from the C library, made fit for the hint line.
#include <gtest/gtest.h>

#include <string>

#include "interaction/reason_text.h"

namespace {

TEST(ReasonText, BecomesCp437CodesThatCannotMoveTheCursor) {
  struct Case {
    const char* what;
    // A std::string and not a char pointer, so that the NUL case keeps its length of 3.
    std::string utf8, codes;
  };
  // Some literals are split because a hex escape takes in every hex digit that follows: written in
  // one piece, the b after \xaf would become part of the escape.
  const Case cases[] = {
      {"ASCII", "No space left on device", "No space left on device"},
      {"accents and box drawing", "Zugriff verweigert \xc3\xa9\xe2\x94\x80",
       "Zugriff verweigert \x82\xc4"},
      {"no such glyph", "\xe2\x82\xac 5", "? 5"},
      {"controls are shown escaped", "a\nb\rc\x1b]0;t\x07", "a\\x0ab\\x0dc\\x1b]0;t\\x07"},
      {"a NUL does not cut it short", std::string("a\0b", 3), "a\\x00b"},
      {"an overlong slash is no slash",
       "a\xc0\xaf"
       "b",
       "a\\xc0\\xafb"},
      {"cut short by the next character",
       "\xe2\x94"
       "x",
       "\\xe2\\x94x"},
      {"cut short by the end", "x\xe2\x94", "x\\xe2\\x94"},
  };
  // Valid characters become one code each; controls and malformed bytes become four visible
  // characters, such as \x0a.
  for (const Case& c : cases) EXPECT_EQ(ToScreenCodes(c.utf8), c.codes) << c.what;
}

}  // namespace

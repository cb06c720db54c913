// Quoting text from outside: nothing in it may reach the terminal as a
// control, and ordinary text is left as it is.
#include "console/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds byte strings to EscapeControls and compares the whole result, so both the escaping and the
// untouched text around it are checked. Valid UTF-8 that is no control comes back byte for byte,
// quotes and backslashes included. Each byte of a control or of a malformed sequence becomes \x
// and two lowercase hex digits, and text after a broken sequence is read afresh.
TEST(EscapedText, HostileInputsAreEscapedAndOrdinaryTextKept) {
  struct Case {
    const char* what;
    // Strings that carry their length: a const char* would end the NUL case after its first
    // letter.
    std::string text, shown;
  };
  // Some literals are split because a hex escape swallows every hex digit after it: \xaf followed
  // directly by b would be one escape.
  const Case cases[] = {
      {"ordinary names", "Kelvar.Col", "Kelvar.Col"},
      {"spaces, quotes and backslashes", "my \"file\" C:\\x.col", "my \"file\" C:\\x.col"},
      {"accents, box drawing and CJK", "sch\xc3\xa9ma \xe2\x94\x80 \xe6\x97\xa5",
       "sch\xc3\xa9ma \xe2\x94\x80 \xe6\x97\xa5"},
      {"a title set by OSC", "7\x1b]0;pwned\x07", "7\\x1b]0;pwned\\x07"},
      {"a screen cleared by CSI", "\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},
      {"a NUL does not cut the text", std::string("a\0b", 3), "a\\x00b"},
      {"line ends, tabs and DEL", "a\nb\rc\td\x7f", "a\\x0ab\\x0dc\\x09d\\x7f"},
      {"C1 controls in UTF-8 (CSI, NEL)",
       "\xc2\x9b"
       "2J\xc2\x85",
       "\\xc2\\x9b"
       "2J\\xc2\\x85"},
      {"a stray continuation byte", "a\x80z", "a\\x80z"},
      {"a byte that begins nothing", "\xff\xfe", "\\xff\\xfe"},
      {"an overlong slash",
       "a\xc0\xaf"
       "b",
       "a\\xc0\\xafb"},
      {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"cut short by the next character",
       "\xe2\x94"
       "x",
       "\\xe2\\x94x"},
      {"cut short by an ESC", "\xe2\x94\x1b[2J", "\\xe2\\x94\\x1b[2J"},
      {"cut short by the end", "x\xf0\x9f\x98", "x\\xf0\\x9f\\x98"},
      {"the highest code point stays", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"beyond it", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControls(c.text), c.shown) << c.what;
}

}  // namespace

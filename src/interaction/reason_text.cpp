#include "interaction/reason_text.h"

#include "console/cp437.h"
#include "console/escaped_text.h"

std::string ToScreenCodes(std::string_view utf8) {
  // After escaping, every byte left is part of a valid, printable character.
  return Utf8ToCp437(EscapeControls(utf8));
}

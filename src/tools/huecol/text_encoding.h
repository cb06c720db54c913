// The text forms as Windows editors save them: Notepad's "Unicode" and
// PowerShell 5.1's `>` write UTF-16 with a byte-order mark, other editors
// UTF-8 with or without one. Everything after this step reads UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace huecol {

struct DecodedText {
  std::string utf8;   // the text, without a UTF-16 byte-order mark
  std::string error;  // why the text cannot be read, or empty
};

// UTF-16 LE or BE with its byte-order mark as UTF-8; any other input
// (UTF-8, with or without its mark) as it is.
DecodedText AsUtf8Text(std::string_view bytes);

}  // namespace huecol

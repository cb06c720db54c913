// The browsers hand their screenshots over as base64.
#pragma once

#include <string>

namespace browser {

// The bytes that `text` spells in base64; other characters (line ends,
// padding) are skipped.
std::string DecodeBase64(const std::string& text);

}  // namespace browser

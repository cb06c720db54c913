// What a negotiation with the terminal sends: its bytes, and the answers
// the key decoder is then to await, in the order the terminal gives them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/key_decoder.h"

struct TerminalQuestions {
  std::string bytes;
  std::vector<KeyDecoder::Question> awaited;
};

// Behind every question: every xterm-like terminal answers it, after the
// questions before it, so that an end that reads up to its last answer
// reads theirs too.
inline constexpr std::string_view kDeviceAttributesRequest = "\033[c";

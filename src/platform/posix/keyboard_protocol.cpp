/*
 * Builds the strings that ask for, push and pop the keyboard flags, with the state kept in three
 * booleans. TakeAnswer marks the protocol known, which Enter needs before it pushes; Leave pops
 * only after a push and clears that mark.
 */
#include "platform/posix/keyboard_protocol.h"

TerminalQuestions KeyboardProtocol::Ask(std::string_view move_pattern) {
  asked_ = true;
  if (!move_pattern.starts_with("\033[")) return {};
  return {"\033[?u" + std::string(kDeviceAttributesRequest),
          {KeyDecoder::Question::kKeyboardFlags, KeyDecoder::Question::kDeviceAttributes}};
}

bool KeyboardProtocol::TakeAnswer() {
  if (known_) return false;
  known_ = true;
  return true;
}

std::string_view KeyboardProtocol::Enter() {
  pushed_ = known_;
  return known_ ? kPush : std::string_view();
}

std::string_view KeyboardProtocol::PushNow() {
  pushed_ = true;
  return kPush;
}

std::string_view KeyboardProtocol::Leave() {
  const bool was_pushed = pushed_;
  pushed_ = false;
  return was_pushed ? kPop : std::string_view();
}

// The progressive keyboard enhancement. Asked about with the first frame,
// never waited for; where the terminal answers that it has it, its
// "disambiguate escape codes" flag is pushed while the program's screen is
// up (Esc then comes as CSI 27 u, at once) and popped at every end.
#pragma once

#include <string_view>

#include "platform/posix/terminal_questions.h"

class KeyboardProtocol {
 public:
  bool asked() const { return asked_; }
  // The question, and the device-attributes request behind it: a terminal
  // without the protocol answers only the second. Asked once, and only of
  // a terminal that takes ECMA-48 control sequences (its cursor moves
  // start with CSI), as any such terminal passes over a request it does not
  // know; nothing otherwise.
  TerminalQuestions Ask(std::string_view move_pattern);

  // The terminal said it has it. True the first time only.
  bool TakeAnswer();
  bool known() const { return known_; }

  // The push, where the protocol is known, as the program's screen comes up.
  std::string_view Enter();
  // The push at once, on the program's screen: the answer came after it.
  std::string_view PushNow();
  // The pop of what was pushed, as the program's screen goes.
  std::string_view Leave();
  // What a crash sends: the pop wherever the protocol is known.
  std::string_view CrashPop() const { return known_ ? kPop : std::string_view(); }

 private:
  static constexpr std::string_view kPush = "\033[>1u";
  static constexpr std::string_view kPop = "\033[<u";

  bool asked_ = false;
  bool known_ = false;
  bool pushed_ = false;
};

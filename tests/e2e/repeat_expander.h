// Expands REP (CSI n b, "repeat the last character n times") into the
// characters themselves before the output reaches libvterm. libvterm 0.1.4
// sets the pending wrap one column early after a REP that ends in the last
// column but one, so the next character lands on the following line, where
// xterm puts it in the last column. ncurses uses REP for runs of a
// single-byte character: the line-drawing borders in a non-UTF-8 locale.
#pragma once

#include <string>
#include <string_view>

namespace pty {

class RepeatExpander {
 public:
  // The bytes to give the terminal in place of `input`; sequences split
  // across calls are kept until they are complete.
  std::string Filter(std::string_view input);

 private:
  enum class State { kGround, kEscape, kEscapeIntermediate, kCsi, kString, kStringEscape };
  State state_ = State::kGround;
  std::string csi_;   // a control sequence being read, from its ESC
  std::string last_;  // the last graphic character, as its bytes
  bool in_utf8_ = false;
};

}  // namespace pty

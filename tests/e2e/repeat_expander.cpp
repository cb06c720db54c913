/*
 * Passes terminal output through byte by byte and writes out a plain REP as copies of the
 * character before it. The parser state, the unfinished control sequence and that character
 * outlive a call, so one object must see a single stream in order.
 */
#include "repeat_expander.h"

#include <cstdlib>

namespace pty {

std::string RepeatExpander::Filter(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (const char c : input) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::kGround:
        if (byte == 0x1B) {
          state_ = State::kEscape;
          csi_.assign(1, c);
          continue;
        }
        // Continuation bytes join their lead byte, so repeating "─" copies all of E2 94 80. With
        // no lead byte before it, such a byte counts as a character of its own.
        if (byte >= 0x80 && byte < 0xC0 && in_utf8_) {
          last_ += c;
        } else if (byte >= 0x20 && byte != 0x7F) {
          last_.assign(1, c);
          in_utf8_ = byte >= 0xC0;
        }
        out += c;
        continue;
      case State::kEscape:
        if (c == '[') {
          state_ = State::kCsi;
          csi_ += c;
          continue;
        }
        out += csi_;
        out += c;
        if (c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X') {
          state_ = State::kString;
        } else if (byte >= 0x20 && byte <= 0x2F) {
          state_ = State::kEscapeIntermediate;
        } else {
          state_ = State::kGround;
        }
        continue;
      case State::kEscapeIntermediate:
        out += c;
        if (byte >= 0x30) state_ = State::kGround;
        continue;
      case State::kString:
        out += c;
        if (byte == 0x07) state_ = State::kGround;
        if (byte == 0x1B) state_ = State::kStringEscape;
        continue;
      case State::kStringEscape:
        out += c;
        state_ = c == '\\' ? State::kGround : State::kString;
        continue;
      case State::kCsi:
        if (byte == 0x1B) {
          out += csi_;
          csi_.assign(1, c);
          state_ = State::kEscape;
          continue;
        }
        csi_ += c;
        if (byte < 0x40 || byte > 0x7E) continue;
        state_ = State::kGround;
        // Only digits may stand between the bracket and the "b": "ESC [ 5 b" has its first
        // non-digit at index 3, the last, and is expanded, while "ESC [ ? 5 b" goes out unchanged.
        if (c == 'b' && !last_.empty() &&
            csi_.find_first_not_of("0123456789", 2) == csi_.size() - 1) {
          const int count = csi_.size() > 3 ? std::atoi(csi_.c_str() + 2) : 1;
          for (int i = 0; i < (count < 1 ? 1 : count); ++i) out += last_;
        } else {
          out += csi_;
        }
        csi_.clear();
        continue;
    }
  }
  return out;
}

}  // namespace pty

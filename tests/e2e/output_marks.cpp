#include "output_marks.h"

#include <string_view>

namespace pty {

void OutputMarks::Close(std::vector<Piece>& pieces, Mark mark, std::string sequence) {
  pieces.push_back({std::move(current_), mark, std::move(sequence)});
  current_.clear();
}

std::vector<OutputMarks::Piece> OutputMarks::Split(std::string_view input) {
  std::vector<Piece> pieces;
  for (const char c : input) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::kGround:
        if (byte == 0x1B) {
          state_ = State::kEscape;
          pending_.assign(1, c);
          continue;
        }
        current_ += c;
        if (byte == '\r') Close(pieces, Mark::kColumnSet);
        continue;
      case State::kEscape:
        if (c == '[') {
          state_ = State::kCsi;
          pending_ += c;
          continue;
        }
        // Anything else passes as it is; an ESC starts again.
        current_ += pending_;
        pending_.clear();
        state_ = State::kGround;
        if (byte == 0x1B) {
          state_ = State::kEscape;
          pending_.assign(1, c);
        } else {
          current_ += c;
        }
        continue;
      case State::kCsi:
        pending_ += c;
        if (byte < 0x40 || byte > 0x7E) continue;
        state_ = State::kGround;
        if (pending_ == "\x1b[6n") {
          pending_.clear();
          Close(pieces, Mark::kPositionRequest);
          continue;
        }
        if (c == 'u' && pending_.size() >= 4 &&
            std::string_view("?<>=").find(pending_[2]) != std::string_view::npos) {
          Close(pieces, Mark::kKeyboard, std::move(pending_));
          pending_.clear();
          continue;
        }
        current_ += pending_;
        pending_.clear();
        if (c == 'H' || c == 'f' || c == 'G' || c == '`') Close(pieces, Mark::kColumnSet);
        continue;
    }
  }
  if (!current_.empty()) Close(pieces, Mark::kNone);
  return pieces;
}

}  // namespace pty

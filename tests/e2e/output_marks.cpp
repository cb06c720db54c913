/*
 * Runs each byte through a state machine whose state and two buffers outlive the call, so one
 * stream's chunks must come in order. current_ gathers what goes on to the terminal, pending_ a
 * sequence not yet decided on. A finished sequence joins current_, or is withheld when it is a
 * position request or keyboard sequence; a mark then closes the piece.
 */
#include "output_marks.h"

#include <string_view>

namespace pty {

void OutputMarks::Close(std::vector<Piece>& pieces, Mark mark, std::string sequence) {
  pieces.push_back({std::move(current_), mark, std::move(sequence)});
  // A moved-from string has no specified content; the next piece must start empty.
  current_.clear();
}

void OutputMarks::Take(char c, std::vector<Piece>& pieces) {
  const auto byte = static_cast<unsigned char>(c);
  switch (state_) {
    case State::kGround:
      if (byte == 0x1B) {
        state_ = State::kEscape;
        pending_.assign(1, c);
        return;
      }
      current_ += c;
      if (byte == '\r') Close(pieces, Mark::kColumnSet);
      return;
    case State::kEscape:
      if (c == '[') {
        state_ = State::kCsi;
        pending_ += c;
        return;
      }
      if (c == ']' || c == 'P') {  // OSC, DCS
        state_ = State::kString;
        pending_ += c;
        return;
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
      return;
    case State::kString:
      pending_ += c;
      if (byte == 0x07 || byte == 0x18 || byte == 0x1A) {  // BEL ends it; CAN, SUB cancel it
        current_ += pending_;
        pending_.clear();
        state_ = State::kGround;
      } else if (byte == 0x1B) {
        state_ = State::kStringEscape;
      }
      return;
    case State::kStringEscape:
      if (c == '\\') {  // ST
        pending_ += c;
        current_ += pending_;
        pending_.clear();
        state_ = State::kGround;
        return;
      }
      // Another escape cancels the string: it passes as it is, and the ESC
      // starts a sequence of its own.
      pending_.pop_back();
      current_ += pending_;
      pending_.assign(1, '\x1b');
      state_ = State::kEscape;
      // c is read again as the byte after that ESC. This nests only once, as kEscape never calls
      // Take.
      Take(c, pieces);
      return;
    case State::kCsi:
      pending_ += c;
      if (byte < 0x40 || byte > 0x7E) return;
      state_ = State::kGround;
      if (pending_ == "\x1b[6n") {
        pending_.clear();
        Close(pieces, Mark::kPositionRequest);
        return;
      }
      // ESC [ ? u, four bytes, is the shortest match; a bare ESC [ u goes on to the terminal.
      if (c == 'u' && pending_.size() >= 4 &&
          std::string_view("?<>=").find(pending_[2]) != std::string_view::npos) {
        Close(pieces, Mark::kKeyboard, std::move(pending_));
        pending_.clear();
        return;
      }
      current_ += pending_;
      pending_.clear();
      if (c == 'H' || c == 'f' || c == 'G' || c == '`') Close(pieces, Mark::kColumnSet);
      return;
  }
}

std::vector<OutputMarks::Piece> OutputMarks::Split(std::string_view input) {
  std::vector<Piece> pieces;
  for (const char c : input) Take(c, pieces);
  // Only decided bytes are flushed: "ab ESC [ 6" yields "ab" unmarked, and a following "n" yields
  // an empty piece marked kPositionRequest.
  if (!current_.empty()) Close(pieces, Mark::kNone);
  return pieces;
}

}  // namespace pty

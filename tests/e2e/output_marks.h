// Finds, in what a program writes to its terminal, the places where a
// terminal does something of its own beyond drawing: requests for the
// cursor position (ESC [ 6 n), and the moves that set the cursor's column
// outright (CUP, HVP, CHA, HPA, CR), and the keyboard protocol's question,
// pushes and pops (CSI ? u, CSI > flags u, CSI < n u, CSI = flags ; mode u).
// The harness answers the requests
// itself when it plays a terminal that draws ambiguous-width characters two
// cells wide; libvterm draws them one cell wide, and the two agree again on
// the column after each such move.
// It also holds back a control string (OSC, DCS) that a read cuts in two
// until its terminator has come, and hands it on whole, as a real terminal
// takes it: libvterm 0.1.4 names to its callback only the part of the
// string written last (a palette entry cut in two stays the terminal's
// own), and, where the cut falls between the ESC and the '\' of the
// terminator, a length of SIZE_MAX.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pty {

class OutputMarks {
 public:
  enum class Mark { kNone, kColumnSet, kPositionRequest, kKeyboard };
  struct Piece {
    std::string bytes;  // for the terminal; a request or keyboard sequence is left out
    Mark after = Mark::kNone;
    std::string sequence;  // kKeyboard: the sequence, from its ESC
  };

  // `input` cut into pieces, each ending where a mark falls; sequences and
  // control strings split across calls are kept until they are complete.
  std::vector<Piece> Split(std::string_view input);

 private:
  enum class State { kGround, kEscape, kCsi, kString, kStringEscape };
  void Take(char c, std::vector<Piece>& pieces);
  void Close(std::vector<Piece>& pieces, Mark mark, std::string sequence = {});

  State state_ = State::kGround;
  std::string pending_;  // the sequence being read, from its ESC
  std::string current_;  // bytes of the piece being gathered
};

}  // namespace pty

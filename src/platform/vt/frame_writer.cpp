#include "platform/vt/frame_writer.h"

#include <algorithm>
#include <utility>

namespace {

// ESC [ params m with only digits and ';': such sequences can be joined into
// one. Gives the parameters. A colour in the ':' form (38:2::r:g:b, as
// direct-colour entries send it) stays a sequence of its own: xterm misreads
// it beside other parameters.
bool PlainSgr(std::string_view piece, std::string_view& params) {
  if (piece.size() < 3 || piece.substr(0, 2) != "\x1b[" || piece.back() != 'm') return false;
  params = piece.substr(2, piece.size() - 3);
  for (char c : params) {
    if ((c < '0' || c > '9') && c != ';') return false;
  }
  return true;
}

// Appends the pieces in order, each run of plain SGR sequences as one.
void AppendJoined(const std::vector<std::string>& pieces, std::string& out) {
  std::string run;  // parameters of the plain SGR sequences met so far
  auto flush = [&] {
    if (run.empty()) return;
    out += "\x1b[" + run + "m";
    run.clear();
  };
  for (const std::string& piece : pieces) {
    std::string_view params;
    if (!PlainSgr(piece, params)) {
      flush();
      out += piece;
      continue;
    }
    if (!run.empty()) run += ';';
    run += params.empty() ? std::string_view("0") : params;
  }
  flush();
}

}  // namespace

void FrameWriter::Clear(int terminal_lines, int terminal_columns, int lines, int columns,
                        std::string& out) {
  if ((flags_ & kShownAltCharset) != 0) out += TerminfoBytes(strings_.rmacs);
  // Always: after a stop or a resize the terminal's look is not known.
  out += TerminfoBytes(strings_.sgr0);
  out += TerminfoBytes(strings_.clear);
  foreground_ = background_ = -1;
  flags_ = 0;
  lines_ = std::clamp(lines, 0, terminal_lines);
  columns_ = std::clamp(columns, 0, terminal_columns);
  canvas_at_last_column_ = columns_ == terminal_columns;
  canvas_at_corner_ = canvas_at_last_column_ && lines_ == terminal_lines;
  shown_.assign(static_cast<std::size_t>(lines_) * static_cast<std::size_t>(columns_), ShownCell{});
  line_ = column_ = 0;
}

void FrameWriter::ResetLook(std::string& out) {
  if ((flags_ & kShownAltCharset) != 0) out += TerminfoBytes(strings_.rmacs);
  if (foreground_ != -1 || background_ != -1 || flags_ != 0) out += TerminfoBytes(strings_.sgr0);
  foreground_ = background_ = -1;
  flags_ = 0;
}

void FrameWriter::ForgetLine(int line) {
  if (line < 0 || line >= lines_) return;
  const auto first = shown_.begin() + static_cast<std::ptrdiff_t>(line) * columns_;
  // No cell is drawn without a glyph, so each of these differs from any wanted.
  std::fill(first, first + columns_, ShownCell{.glyph = ""});
}

void FrameWriter::MoveCursor(int line, int column, std::string& out) {
  if (line == line_ && column == column_) return;
  out += TerminfoBytes(strings_.cup, line, column);
  line_ = line;
  column_ = column;
}

bool FrameWriter::SameLook(const ShownCell& cell) const {
  return cell.foreground == foreground_ && cell.background == background_ && cell.flags == flags_;
}

void FrameWriter::SetLook(const ShownCell& cell, std::string& out) {
  if (SameLook(cell)) return;
  constexpr std::uint8_t kModes = kShownBold | kShownReverse | kShownUnderline;
  std::vector<std::string> pieces;
  // Terminfo has no string to turn one mode off, nor one colour back to the
  // default: sgr0 turns everything off and what stays is sent again.
  const bool drop = (flags_ & ~cell.flags & kModes) != 0 ||
                    (cell.foreground == -1 && foreground_ != -1) ||
                    (cell.background == -1 && background_ != -1);
  if (drop) {
    // Not every sgr0 leaves the line-drawing set (the Linux console's does not).
    if ((flags_ & kShownAltCharset) != 0) pieces.push_back(TerminfoBytes(strings_.rmacs));
    pieces.push_back(TerminfoBytes(strings_.sgr0));
    foreground_ = background_ = -1;
    flags_ = 0;
  }
  const auto turned_on = [&](std::uint8_t flag) {
    return (cell.flags & flag) != 0 && (flags_ & flag) == 0;
  };
  if (turned_on(kShownBold)) pieces.push_back(TerminfoBytes(strings_.bold));
  if (turned_on(kShownReverse)) pieces.push_back(TerminfoBytes(strings_.rev));
  if (turned_on(kShownUnderline)) pieces.push_back(TerminfoBytes(strings_.smul));
  if (cell.foreground != foreground_) {
    pieces.push_back(TerminfoBytes(strings_.setaf, cell.foreground));
  }
  if (cell.background != background_) {
    pieces.push_back(TerminfoBytes(strings_.setab, cell.background));
  }
  if (((cell.flags ^ flags_) & kShownAltCharset) != 0) {
    pieces.push_back(
        TerminfoBytes((cell.flags & kShownAltCharset) != 0 ? strings_.smacs : strings_.rmacs));
  }
  AppendJoined(pieces, out);
  foreground_ = cell.foreground;
  background_ = cell.background;
  flags_ = cell.flags;
}

void FrameWriter::Put(int index, const ShownCell& cell, std::string& out) {
  SetLook(cell, out);
  out += cell.glyph;
  shown_[static_cast<std::size_t>(index)] = cell;
  // After the terminal's last column the cursor waits to wrap; terminals
  // differ there.
  ++column_;
  if (column_ == columns_ && canvas_at_last_column_) line_ = column_ = -1;
}

void FrameWriter::Write(const std::vector<ShownCell>& wanted, std::string& out) {
  if (wanted.size() != shown_.size()) return;
  for (int line = 0; line < lines_; ++line) {
    for (int column = 0; column < columns_; ++column) {
      const int index = line * columns_ + column;
      const ShownCell& cell = wanted[static_cast<std::size_t>(index)];
      if (cell == shown_[static_cast<std::size_t>(index)]) continue;
      if (strings_.last_cell_scrolls && canvas_at_corner_ && line == lines_ - 1 &&
          column == columns_ - 1) {
        continue;
      }
      // A short gap of unchanged cells in the current look is cheaper to
      // send again than a cursor move.
      if (line == line_ && column_ >= 0 && column_ < column) {
        const std::size_t move = TerminfoBytes(strings_.cup, line, column).size();
        std::size_t gap = 0;
        bool same = true;
        for (int c = column_; c < column && same; ++c) {
          const ShownCell& between = shown_[static_cast<std::size_t>(line * columns_ + c)];
          same = SameLook(between);
          gap += between.glyph.size();
        }
        if (same && gap < move) {
          for (int c = column_; c < column; ++c) {
            out += shown_[static_cast<std::size_t>(line * columns_ + c)].glyph;
          }
          column_ = column;
        }
      }
      MoveCursor(line, column, out);
      Put(index, cell, out);
    }
  }
}

#include "platform/vt/frame_writer.h"

#include <algorithm>
#include <limits>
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

// One printable ASCII character: what a repeat repeats on every terminal
// that takes it. A repeat repeats the last character, not a sequence; and
// tmux, often run with TERM=xterm-256color, repeats only ASCII: a line
// character followed by a repeat shows there as one line character.
bool OneCharacter(const std::string& glyph) {
  if (glyph.size() != 1) return false;
  const auto ch = static_cast<unsigned char>(glyph[0]);
  return ch >= 0x20 && ch < 0x7F;
}

// What repeats the glyph just sent `times` more times.
std::string Repeat(int times) { return "\x1b[" + std::to_string(times) + "b"; }

}  // namespace

FrameWriter::FrameWriter(TerminalStrings strings) : strings_(std::move(strings)) {
  // rep takes the character and the length of the whole run.
  rep_form_ = !strings_.rep.empty() && TerminfoBytes(strings_.rep, 'x', 5) == "x" + Repeat(4);
  rep_ = rep_form_;
}

void FrameWriter::Clear(int terminal_lines, int terminal_columns, int lines, int columns,
                        std::string& out) {
  if ((flags_ & kShownAltCharset) != 0) out += TerminfoBytes(strings_.rmacs);
  // Always: after a stop or a resize the terminal's look is not known.
  out += TerminfoBytes(strings_.sgr0);
  out += TerminfoBytes(strings_.clear);
  cleared_at_ = out.size();
  foreground_ = background_ = -1;
  flags_ = 0;
  lines_ = std::clamp(lines, 0, terminal_lines);
  columns_ = std::clamp(columns, 0, terminal_columns);
  terminal_columns_ = terminal_columns;
  canvas_at_last_column_ = columns_ == terminal_columns;
  canvas_at_corner_ = canvas_at_last_column_ && lines_ == terminal_lines;
  shown_.assign(static_cast<std::size_t>(lines_) * static_cast<std::size_t>(columns_), ShownCell{});
  line_ = column_ = 0;
  just_cleared_ = true;
}

void FrameWriter::ClearInLook(const ShownCell& blank, std::string& out) {
  SetLook(blank, out);
  out += TerminfoBytes(strings_.clear);
  std::fill(shown_.begin(), shown_.end(), blank);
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
  just_cleared_ = false;
  const auto first = shown_.begin() + static_cast<std::ptrdiff_t>(line) * columns_;
  // No cell is drawn without a glyph, so each of these differs from any wanted.
  std::fill(first, first + columns_, ShownCell{.glyph = ""});
}

std::string FrameWriter::MoveBytes(int line, int column) const {
  std::string move = TerminfoBytes(strings_.cup, line, column);
  if (line == line_ && column_ >= 0 && column > column_ && !strings_.cuf.empty()) {
    std::string right = TerminfoBytes(strings_.cuf, column - column_);
    if (!right.empty() && right.size() < move.size()) move = std::move(right);
  }
  return move;
}

void FrameWriter::MoveCursor(int line, int column, std::string& out) {
  if (line == line_ && column == column_) return;
  out += MoveBytes(line, column);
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
  // The clear is sent again in another look in place of the one the Clear
  // put at the end of `out`, when nothing has followed it.
  const std::string clear = TerminfoBytes(strings_.clear);
  const bool recolour = just_cleared_ && strings_.bce && canvas_at_corner_ && !clear.empty() &&
                        out.size() == cleared_at_ && out.ends_with(clear);
  just_cleared_ = false;
  if (!recolour) {
    WriteCells(wanted, out);
    return;
  }
  // The look of most blanks; a clear on a bce terminal leaves every cell so.
  std::vector<std::pair<ShownCell, std::size_t>> looks;
  for (const ShownCell& cell : wanted) {
    if (cell.glyph != " " || cell.flags != 0) continue;
    const auto known = std::find_if(looks.begin(), looks.end(),
                                    [&](const auto& look) { return look.first == cell; });
    if (known != looks.end()) {
      ++known->second;
    } else if (looks.size() < 64) {
      looks.push_back({cell, 1});
    }
  }
  const auto most = std::max_element(
      looks.begin(), looks.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most == looks.end() || most->first == ShownCell{}) {
    WriteCells(wanted, out);
    return;
  }
  // Both ways, and the shorter: the blanks saved against the moves around them.
  FrameWriter recoloured = *this;
  std::string recoloured_out;
  recoloured.ClearInLook(most->first, recoloured_out);
  recoloured.WriteCells(wanted, recoloured_out);
  std::string plain_out;
  WriteCells(wanted, plain_out);
  if (recoloured_out.size() < plain_out.size() + clear.size()) {
    *this = std::move(recoloured);
    out.resize(out.size() - clear.size());
    out += recoloured_out;
  } else {
    out += plain_out;
  }
}

void FrameWriter::WriteCells(const std::vector<ShownCell>& wanted, std::string& out) {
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
      // So is a gap of one glyph, as a repeat.
      if (line == line_ && column_ >= 0 && column_ < column) {
        const std::size_t move = MoveBytes(line, column).size();
        const ShownCell& after = shown_[static_cast<std::size_t>(line * columns_ + column_)];
        std::size_t gap = 0;
        bool same = true, one_glyph = true;
        for (int c = column_; c < column && same; ++c) {
          const ShownCell& between = shown_[static_cast<std::size_t>(line * columns_ + c)];
          same = SameLook(between);
          one_glyph = one_glyph && between == after;
          gap += between.glyph.size();
        }
        const int count = column - column_;
        const bool repeat = same && one_glyph && count >= 2 && rep_ &&
                            (after.flags & kShownAltCharset) == 0 && OneCharacter(after.glyph) &&
                            column != terminal_columns_ - 1;
        const std::size_t repeated = repeat ? after.glyph.size() + Repeat(count - 1).size() : gap;
        if (same && std::min(gap, repeated) < move) {
          if (repeated < gap) {
            out += after.glyph + Repeat(count - 1);
          } else {
            for (int c = column_; c < column; ++c) {
              out += shown_[static_cast<std::size_t>(line * columns_ + c)].glyph;
            }
          }
          column_ = column;
        }
      }
      MoveCursor(line, column, out);
      const int filled = Fill(line, column, RunToFill(wanted, line, column), cell, out);
      if (filled > 0) {
        column += filled - 1;
        continue;
      }
      Put(index, cell, out);
    }
  }
}

int FrameWriter::RunToFill(const std::vector<ShownCell>& wanted, int line, int column) const {
  const std::size_t first = static_cast<std::size_t>(line * columns_ + column);
  const ShownCell& cell = wanted[first];
  const bool may_repeat = rep_ && (cell.flags & kShownAltCharset) == 0 && OneCharacter(cell.glyph);
  const bool may_erase = !strings_.ech.empty() && cell.glyph == " " && cell.flags == 0;
  if (!may_repeat && !may_erase) return 1;  // and no scan: it would be quadratic on long lines
  int end = columns_;
  if (strings_.last_cell_scrolls && canvas_at_corner_ && line == lines_ - 1) --end;
  int run = 1;
  for (int c = column + 1; c < end; ++c) {
    const std::size_t index = first + static_cast<std::size_t>(c - column);
    if (!(wanted[index] == cell)) break;
    if (!(wanted[index] == shown_[index])) run = c - column + 1;
  }
  return run;
}

int FrameWriter::Fill(int line, int column, int run, const ShownCell& cell, std::string& out) {
  if (run < 2) return 0;
  constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
  const std::size_t glyph = cell.glyph.size();
  const std::size_t plain = static_cast<std::size_t>(run) * glyph;

  // libvterm (0.1.4) takes a repeat that ends in the terminal's last column
  // but one as if it had reached the last: the next glyph would go to the
  // next line. Such a run leaves its last cell to be sent on its own.
  int repeated = run;
  if (column + repeated == terminal_columns_ - 1) --repeated;
  std::size_t repeat_bytes = kNever;
  if (rep_ && repeated >= 2 && (cell.flags & kShownAltCharset) == 0 && OneCharacter(cell.glyph)) {
    repeat_bytes =
        glyph + Repeat(repeated - 1).size() + static_cast<std::size_t>(run - repeated) * glyph;
  }

  // An erase leaves the cursor where it is: a move follows, unless the run
  // ends the canvas's line (the next line begins with a move anyway). The
  // erased cells take the current colours on a bce terminal, the default
  // ones elsewhere; modes are not erased with them.
  std::size_t erase_bytes = kNever;
  const bool erases_to_look = strings_.bce || (cell.foreground == -1 && cell.background == -1);
  if (!strings_.ech.empty() && cell.glyph == " " && cell.flags == 0 && erases_to_look) {
    erase_bytes = TerminfoBytes(strings_.ech, run).size();
    if (column + run < columns_) {
      erase_bytes += TerminfoBytes(strings_.cuf.empty() ? strings_.cup : strings_.cuf,
                                   strings_.cuf.empty() ? line : run, column + run)
                         .size();
    }
  }

  if (plain <= std::min(repeat_bytes, erase_bytes)) return 0;
  SetLook(cell, out);
  const auto first = shown_.begin() + static_cast<std::ptrdiff_t>(line * columns_ + column);
  if (erase_bytes < repeat_bytes) {
    out += TerminfoBytes(strings_.ech, run);
    std::fill(first, first + run, cell);
    return run;
  }
  out += cell.glyph;
  out += Repeat(repeated - 1);
  std::fill(first, first + repeated, cell);
  column_ += repeated;
  if (column_ == columns_ && canvas_at_last_column_) line_ = column_ = -1;
  return repeated;
}

// What the terminal shows, cell by cell, and the bytes that turn it into the
// next frame: only the cells that changed, a cursor move only where the
// cursor is not already, and only the parts of the look that changed, in one
// SGR sequence where the terminal's strings allow it; a run of one glyph as
// the glyph and a repeat (rep), a run of blanks as an erase (ech), where
// those are shorter. Knows nothing of the
// screen being shown; the back end (a POSIX terminal, a Windows console that
// takes virtual-terminal sequences) turns its cells into these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminfo_bytes.h"  // each platform works out the strings

// Attribute flags of a shown cell.
enum ShownFlag : std::uint8_t {
  kShownBold = 1,
  kShownReverse = 2,
  kShownUnderline = 4,
  kShownAltCharset = 8,  // the glyph is a byte of the line-drawing set (smacs)
};

struct ShownCell {
  std::string glyph = " ";  // the bytes sent for it, one column wide
  int foreground = -1;      // colour number as setaf takes it; -1: the terminal's default
  int background = -1;
  std::uint8_t flags = 0;
  bool operator==(const ShownCell&) const = default;
};

// Terminfo strings as the database holds them, with parameters and padding.
// Empty: the terminal lacks the capability.
struct TerminalStrings {
  std::string cup, setaf, setab, sgr0, bold, rev, smul, smacs, rmacs, clear;
  // Fill commands, each used only where it makes the same cells: rep only
  // in the ECMA-48 form (the glyph, then CSI n b), so that it repeats a
  // glyph of any length; ech only where the erased cells take the wanted
  // background, which is the current one only on bce terminals.
  std::string rep, ech;
  bool bce = false;
  std::string cuf;  // moves right along the line, where shorter than cup
  // Automatic margins without the xenl delay: writing the bottom-right cell
  // would scroll the screen, so it is left alone.
  bool last_cell_scrolls = false;
};

class FrameWriter {
 public:
  explicit FrameWriter(TerminalStrings strings);

  // Whether rep may be used, where the strings have it in the ECMA-48 form
  // (the default): a terminal whose entry lists rep may still ignore it
  // (urxvt under TERM=xterm*), and then each run would show as one glyph.
  void AllowRepeat(bool allowed) { rep_ = allowed && rep_form_; }
  bool repeats() const { return rep_; }

  // Appends attributes off and a clear: afterwards the terminal of
  // `terminal_lines` x `terminal_columns` shows blanks in its default look,
  // the cursor home. Frames are drawn on its top-left `lines` x `columns`
  // (the canvas) and the rest stays blank, so what is kept here grows with
  // what is drawn, not with the terminal.
  void Clear(int terminal_lines, int terminal_columns, int lines, int columns, std::string& out);
  // The whole terminal as the canvas.
  void Clear(int lines, int columns, std::string& out) {
    Clear(lines, columns, lines, columns, out);
  }
  // Appends what makes the canvas show `wanted` (row by row, the size of
  // the last Clear). Right after a Clear of the whole terminal into the
  // same `out`, on a bce terminal, the clear is made in the look of most of
  // the frame's blanks instead where that makes the frame shorter.
  void Write(const std::vector<ShownCell>& wanted, std::string& out);
  // Appends a move to (line, column), 0-based, unless the cursor is there.
  void MoveCursor(int line, int column, std::string& out);
  // Appends what puts the terminal's own look back (normal character set,
  // attributes off); nothing when it is already.
  void ResetLook(std::string& out);
  // The cursor was moved by someone else.
  void ForgetCursor() {
    line_ = column_ = -1;
    just_cleared_ = false;
  }
  // Someone else wrote on `line` (0-based): the next Write draws it whole.
  void ForgetLine(int line);

 private:
  void WriteCells(const std::vector<ShownCell>& wanted, std::string& out);
  // Clears the terminal again in the look of `blank`, a blank without modes.
  void ClearInLook(const ShownCell& blank, std::string& out);
  // The shorter of cup and cuf to (line, column).
  std::string MoveBytes(int line, int column) const;
  void SetLook(const ShownCell& cell, std::string& out);
  void Put(int index, const ShownCell& cell, std::string& out);
  bool SameLook(const ShownCell& cell) const;
  // Cells from `index` on its line that are all like `cell`, up to the last
  // one that differs from what is shown.
  int RunToFill(const std::vector<ShownCell>& wanted, int line, int column) const;
  // Sends the first `run` cells from (line, column), all like `cell`, as a
  // repeat or an erase where that is shorter than the glyphs; the cursor is
  // there. Returns the cells sent (0: none, the glyphs are cheaper).
  int Fill(int line, int column, int run, const ShownCell& cell, std::string& out);

  TerminalStrings strings_;
  bool rep_form_ = false;  // strings_.rep is in the ECMA-48 form
  bool rep_ = false;       // ... and may be used
  int terminal_columns_ = 0;
  bool just_cleared_ = false;   // nothing sent since the Clear
  std::size_t cleared_at_ = 0;  // the size of its `out` after the Clear
  int lines_ = 0;               // the canvas
  int columns_ = 0;
  bool canvas_at_last_column_ = true;  // its right edge is the terminal's
  bool canvas_at_corner_ = true;       // its last cell is the terminal's bottom-right one
  std::vector<ShownCell> shown_;
  // The terminal's current look and cursor; -1: the cursor's place is
  // unknown (after the last column, or after someone else wrote).
  int foreground_ = -1;
  int background_ = -1;
  std::uint8_t flags_ = 0;
  int line_ = -1;
  int column_ = -1;
};

// The bytes the frame writer sends, for the terminfo strings of real
// terminals (xterm-256color, linux, vt100, copied from their entries):
// a first frame, single changes, changes of colour and of modes, the
// line-drawing set, where a cursor move is needed, and runs sent as a
// repeat or an erase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vt/frame_writer.h"

namespace {

TerminalStrings Xterm256() {
  TerminalStrings s;
  s.cup = "\x1b[%i%p1%d;%p2%dH";
  s.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  s.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  s.sgr0 = "\x1b(B\x1b[m";
  s.bold = "\x1b[1m";
  s.rev = "\x1b[7m";
  s.smul = "\x1b[4m";
  s.smacs = "\x1b(0";
  s.rmacs = "\x1b(B";
  s.clear = "\x1b[H\x1b[2J";
  return s;
}

TerminalStrings Linux() {
  TerminalStrings s = Xterm256();
  s.setaf = "\x1b[3%p1%dm";
  s.setab = "\x1b[4%p1%dm";
  s.sgr0 = "\x1b[m\x0f";
  s.smacs = "\x0e";
  s.rmacs = "\x0f";
  s.clear = "\x1b[H\x1b[J";
  return s;
}

// No colours, and padding in most strings.
TerminalStrings Vt100() {
  TerminalStrings s;
  s.cup = "\x1b[%i%p1%d;%p2%dH$<5>";
  s.sgr0 = "\x1b[m\x0f$<2>";
  s.bold = "\x1b[1m$<2>";
  s.rev = "\x1b[7m$<2>";
  s.smul = "\x1b[4m$<2>";
  s.smacs = "\x0e";
  s.rmacs = "\x0f";
  s.clear = "\x1b[H\x1b[J$<50>";
  return s;
}

ShownCell Cell(const char* glyph, int foreground, int background, std::uint8_t flags = 0) {
  return {glyph, foreground, background, flags};
}

// A frame of `lines` x `columns` cells all like `fill`.
std::vector<ShownCell> Frame(int lines, int columns, const ShownCell& fill) {
  return std::vector<ShownCell>(static_cast<std::size_t>(lines * columns), fill);
}

// The writer after a clear and a first frame of `base`; the bytes so far
// are dropped.
FrameWriter ShowingAlready(TerminalStrings strings, int lines, int columns,
                           const std::vector<ShownCell>& base) {
  FrameWriter writer(std::move(strings));
  std::string ignored;
  writer.Clear(lines, columns, ignored);
  writer.Write(base, ignored);
  return writer;
}

TEST(FrameWriter, FirstFrameFromABlankTerminal) {
  // Two lines of three: white on blue, then a light grey on blue run, and
  // a line on the default look that the clear has drawn already.
  std::vector<ShownCell> frame = Frame(2, 3, ShownCell{});
  frame[0] = Cell("a", 231, 19);
  frame[1] = Cell("b", 231, 19);
  frame[2] = Cell("\u2500", 248, 19);
  FrameWriter writer(Xterm256());
  std::string out;
  writer.Clear(2, 3, out);
  writer.Write(frame, out);
  EXPECT_EQ(out,
            "\x1b(B\x1b[m\x1b[H\x1b[2J"
            "\x1b[38;5;231;48;5;19mab"
            "\x1b[38;5;248m\u2500");
  out.clear();
  writer.Write(frame, out);
  EXPECT_EQ(out, "") << "nothing changed";
}

TEST(FrameWriter, OneChangedCellIsAMoveAndItsGlyph) {
  const std::vector<ShownCell> base = Frame(3, 5, Cell("x", 231, 19));
  FrameWriter writer = ShowingAlready(Xterm256(), 3, 5, base);
  std::vector<ShownCell> next = base;
  next[1 * 5 + 2].glyph = "y";
  std::string out;
  writer.Write(next, out);
  EXPECT_EQ(out, "\x1b[2;3Hy");
}

TEST(FrameWriter, SendsOnlyTheColoursThatChangeInOneSequence) {
  struct Case {
    const char* what;
    TerminalStrings strings;
    ShownCell from, to;
    std::string bytes;
  };
  TerminalStrings odd = Xterm256();  // not plain SGR: cannot be joined
  odd.setaf = "\x1b]fg;%p1%d\x07";
  TerminalStrings direct = Xterm256();  // xterm-direct: RGB in the ':' form
  direct.setaf =
      "\x1b[%?%p1%{8}%<%t3%p1%d%e38:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m";
  direct.setab =
      "\x1b[%?%p1%{8}%<%t4%p1%d%e48:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m";
  const Case cases[] = {
      {"foreground only", Xterm256(), Cell("a", 21, 16), Cell("b", 226, 16), "\x1b[38;5;226mb"},
      {"background only", Xterm256(), Cell("a", 21, 16), Cell("b", 21, 231), "\x1b[48;5;231mb"},
      {"both", Xterm256(), Cell("a", 21, 16), Cell("b", 226, 231), "\x1b[38;5;226;48;5;231mb"},
      {"both, ANSI forms", Xterm256(), Cell("a", 1, 0), Cell("b", 11, 4), "\x1b[93;44mb"},
      {"both, 8 colours", Linux(), Cell("a", 1, 0), Cell("b", 3, 4), "\x1b[33;44mb"},
      {"neither", Linux(), Cell("a", 1, 0), Cell("b", 1, 0), "b"},
      {"a string that is not plain SGR", odd, Cell("a", 1, 0), Cell("b", 3, 4),
       "\x1b]fg;3\x07\x1b[44mb"},
      {"both, ':' form", direct, Cell("a", 0x010101, 0x010101), Cell("b", 0xFFFF55, 0x0000AA),
       "\x1b[38:2::255:255:85m\x1b[48:2::0:0:170mb"},
      {"':' form beside ANSI", direct, Cell("a", 0x010101, 0x010101), Cell("b", 0xAA5500, 0),
       "\x1b[38:2::170:85:0m\x1b[40mb"},
  };
  for (const Case& c : cases) {
    const std::vector<ShownCell> base = {c.from, c.from};
    FrameWriter writer = ShowingAlready(c.strings, 1, 2, base);
    std::string out;
    writer.Write({c.from, c.to}, out);
    // The cursor waits after the last column: the move comes first.
    EXPECT_EQ(out, "\x1b[1;2H" + c.bytes) << c.what;
  }
}

TEST(FrameWriter, TurningAModeOffResetsAndSendsWhatStays) {
  struct Case {
    const char* what;
    TerminalStrings strings;
    ShownCell from, to;
    std::string bytes;
  };
  const Case cases[] = {
      {"bold off, colours stay", Linux(), Cell("a", 3, 4, kShownBold), Cell("b", 3, 4),
       "\x1b[m\x0f\x1b[33;44mb"},
      {"bold and reverse to reverse, padding dropped", Vt100(),
       Cell("a", -1, -1, kShownBold | kShownReverse), Cell("b", -1, -1, kShownReverse),
       "\x1b[m\x0f\x1b[7mb"},
      {"mode on: no reset", Vt100(), Cell("a", -1, -1, kShownReverse),
       Cell("b", -1, -1, kShownReverse | kShownUnderline), "\x1b[4mb"},
      {"colours back to the default, reverse on", Xterm256(), Cell("a", 226, 16),
       Cell("b", -1, -1, kShownReverse), "\x1b(B\x1b[m\x1b[7mb"},
  };
  for (const Case& c : cases) {
    const std::vector<ShownCell> base = {c.from, c.from};
    FrameWriter writer = ShowingAlready(c.strings, 1, 2, base);
    std::string out;
    writer.Write({c.from, c.to}, out);
    // The cursor waits after the last column: the move comes first.
    EXPECT_EQ(out, "\x1b[1;2H" + c.bytes) << c.what;
  }
}

TEST(FrameWriter, LineDrawingSetIsEnteredAndLeftAroundItsGlyphs) {
  // ┌─a on a vt100: the corner and the line in the line-drawing set.
  const std::vector<ShownCell> frame = {Cell("l", -1, -1, kShownAltCharset),
                                        Cell("q", -1, -1, kShownAltCharset), Cell("a", -1, -1)};
  FrameWriter writer(Vt100());
  std::string out;
  writer.Clear(1, 3, out);
  writer.Write(frame, out);
  EXPECT_EQ(out,
            "\x1b[m\x0f\x1b[H\x1b[J\x0elq\x0f"
            "a");

  // Leaving bold on the Linux console: its sgr0 keeps the line-drawing
  // set, so it is left first.
  const ShownCell bold_line = Cell("q", 3, 4, kShownBold | kShownAltCharset);
  FrameWriter linux_writer = ShowingAlready(Linux(), 1, 2, {bold_line, bold_line});
  out.clear();
  linux_writer.Write({bold_line, Cell("q", 3, 4, kShownAltCharset)}, out);
  EXPECT_EQ(out, "\x1b[1;2H\x0f\x1b[m\x0f\x1b[33;44m\x0eq");
  out.clear();
  linux_writer.ResetLook(out);
  EXPECT_EQ(out, "\x0f\x1b[m\x0f");
}

TEST(FrameWriter, MovesTheCursorOnlyWhereItIsNotAlready) {
  const ShownCell dot = Cell(".", 7, 0);
  const std::vector<ShownCell> base = Frame(2, 20, dot);
  struct Case {
    const char* what;
    std::vector<int> changed;  // indices that become "#" (same look)
    std::string bytes;
  };
  const Case cases[] = {
      {"adjacent cells: one move", {3, 4, 5}, "\x1b[1;4H###"},
      {"a short gap in the same look is sent again", {3, 5}, "\x1b[1;4H#.#"},
      {"a long gap is a move", {1, 15}, "\x1b[1;2H#\x1b[1;16H#"},
      {"after the last column: a move", {19, 20}, "\x1b[1;20H#\x1b[2;1H#"},
  };
  for (const Case& c : cases) {
    FrameWriter writer = ShowingAlready(Linux(), 2, 20, base);
    std::vector<ShownCell> next = base;
    for (int index : c.changed) next[static_cast<std::size_t>(index)].glyph = "#";
    std::string out;
    writer.Write(next, out);
    EXPECT_EQ(out, c.bytes) << c.what;
  }
  // A gap in another look is not sent again.
  std::vector<ShownCell> mixed = base;
  mixed[4] = Cell(".", 1, 0);
  FrameWriter writer = ShowingAlready(Linux(), 2, 20, mixed);
  std::vector<ShownCell> next = mixed;
  next[3].glyph = next[5].glyph = "#";
  std::string out;
  writer.Write(next, out);
  EXPECT_EQ(out, "\x1b[1;4H#\x1b[1;6H#");
  out.clear();
  writer.MoveCursor(0, 6, out);
  EXPECT_EQ(out, "") << "the cursor is after the last glyph";
}

TEST(FrameWriter, LeavesTheBottomRightCellAloneWhereWritingItWouldScroll) {
  TerminalStrings strings = Linux();
  strings.last_cell_scrolls = true;
  const ShownCell dot = Cell(".", 7, 0);
  FrameWriter writer(strings);
  std::string out;
  writer.Clear(2, 2, out);
  out.clear();
  writer.Write(Frame(2, 2, dot), out);
  EXPECT_EQ(out, "\x1b[37;40m..\x1b[2;1H.");
}

// A canvas in the corner of a larger terminal: its last cell is not the
// terminal's, and after its last column the cursor is still known.
TEST(FrameWriter, DrawsOnACanvasSmallerThanTheTerminal) {
  TerminalStrings strings = Linux();
  strings.last_cell_scrolls = true;
  const ShownCell dot = Cell(".", 7, 0);
  FrameWriter writer(strings);
  std::string out;
  writer.Clear(400, 1000, 2, 2, out);
  out.clear();
  writer.Write(Frame(2, 2, dot), out);
  EXPECT_EQ(out, "\x1b[37;40m..\x1b[2;1H..");
  out.clear();
  writer.MoveCursor(1, 2, out);
  EXPECT_EQ(out, "") << "the cursor is after the canvas's last glyph";
  writer.Write(Frame(3, 3, dot), out);
  EXPECT_EQ(out, "") << "a frame of another size than the canvas";
}

// xterm-256color's fill commands, as the entry has them.
TerminalStrings Xterm256Fills() {
  TerminalStrings s = Xterm256();
  s.rep = "%p1%c\x1b[%p2%{1}%-%db";
  s.ech = "\x1b[%p1%dX";
  s.bce = true;
  return s;
}

// A line of `columns` blanks in the default look, and the bytes that turn
// `wanted` into it, after the clear.
std::string LineBytes(TerminalStrings strings, int columns, const std::vector<ShownCell>& wanted) {
  FrameWriter writer(std::move(strings));
  std::string out;
  writer.Clear(1, columns, out);
  out.clear();
  writer.Write(wanted, out);
  return out;
}

std::vector<ShownCell> Cells(std::initializer_list<std::pair<int, ShownCell>> runs) {
  std::vector<ShownCell> cells;
  for (const auto& [count, cell] : runs) cells.insert(cells.end(), count, cell);
  return cells;
}

TEST(FrameWriter, SendsARunOfOneGlyphAsARepeatOrAnEraseWhereShorter) {
  const ShownCell line = Cell("=", 15, 1);
  const ShownCell double_line = Cell("\u2550", 15, 1);  // ═, 3 bytes
  const ShownCell blank = Cell(" ", 15, 1);
  const ShownCell plain_blank = Cell(" ", -1, -1);
  const ShownCell end = Cell("x", 15, 1);
  TerminalStrings no_rep = Xterm256Fills();
  no_rep.rep.clear();
  TerminalStrings no_bce = no_rep;
  no_bce.bce = false;
  TerminalStrings odd_rep = Xterm256Fills();  // not the ECMA-48 form: not used
  odd_rep.rep = "\x1b[%p2%d;%p1%d*";
  const std::string colours = "\x1b[97;41m";
  struct Case {
    const char* what;
    TerminalStrings strings;
    int columns;
    std::vector<ShownCell> wanted;
    std::string bytes;
  };
  const Case cases[] = {
      {"a run of a glyph", Xterm256Fills(), 20, Cells({{10, line}, {10, plain_blank}}),
       colours + "=\x1b[9b"},
      // tmux repeats ASCII only: there a line character and a repeat show
      // as one line character.
      {"a run of a glyph of 3 bytes: the glyphs", Xterm256Fills(), 20,
       Cells({{10, double_line}, {10, plain_blank}}),
       colours + "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"},
      {"four glyphs are cheaper sent", Xterm256Fills(), 20, Cells({{4, line}, {16, plain_blank}}),
       colours + "===="},
      {"without rep: the glyphs", no_rep, 20, Cells({{6, line}, {14, plain_blank}}),
       colours + "======"},
      {"a rep of another form: the glyphs", odd_rep, 20, Cells({{6, line}, {14, plain_blank}}),
       colours + "======"},
      {"blanks, then a glyph: a repeat of the blank", Xterm256Fills(), 30,
       Cells({{20, blank}, {1, end}, {9, plain_blank}}), colours + " \x1b[19bx"},
      {"blanks, without rep: an erase and a move", no_rep, 30,
       Cells({{20, blank}, {1, end}, {9, plain_blank}}), colours + "\x1b[20X\x1b[1;21Hx"},
      {"blanks to the end of the line, without rep: an erase", no_rep, 20,
       Cells({{4, end}, {16, blank}}), colours + "xxxx\x1b[16X"},
      {"blanks on colours without bce: the blanks", no_bce, 20, Cells({{4, end}, {16, blank}}),
       colours + "xxxx" + std::string(16, ' ')},
      {"bold blanks are not erased: bold is not", no_rep, 20,
       Cells({{4, end}, {16, Cell(" ", 15, 1, kShownBold)}}),
       colours + "xxxx\x1b[1m" + std::string(16, ' ')},
      {"the line-drawing set is not repeated", Xterm256Fills(), 20,
       Cells({{10, Cell("q", 15, 1, kShownAltCharset)}, {10, plain_blank}}),
       colours + "\x1b(0qqqqqqqqqq"},
      // libvterm ends such a repeat with the cursor waiting to wrap.
      {"a run to the last column but one leaves its last cell", Xterm256Fills(), 12,
       Cells({{11, line}, {1, end}}), colours + "=\x1b[9b=x"},
      {"a run to the last column", Xterm256Fills(), 12, Cells({{12, line}}), colours + "=\x1b[11b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineBytes(c.strings, c.columns, c.wanted), c.bytes) << c.what;
  }
}

// Without bce an erase makes blanks in the default look only: only those
// are erased.
TEST(FrameWriter, ErasesToTheDefaultLookWithoutBce) {
  TerminalStrings strings = Xterm256Fills();
  strings.rep.clear();
  strings.bce = false;
  const std::vector<ShownCell> base = Frame(1, 20, Cell("x", 15, 1));
  FrameWriter writer = ShowingAlready(strings, 1, 20, base);
  std::vector<ShownCell> next = base;
  std::fill(next.begin() + 4, next.end(), ShownCell{});
  std::string out;
  writer.Write(next, out);
  EXPECT_EQ(out, "\x1b[1;5H\x1b(B\x1b[m\x1b[16X");
}

// A repeat covers unchanged cells where that is shorter, and stops at the
// last changed one; the cursor is known after it.
TEST(FrameWriter, RepeatsOnlyAsFarAsTheLastChangedCell) {
  const ShownCell dot = Cell(".", 7, 0);
  const std::vector<ShownCell> base = Frame(2, 20, dot);
  FrameWriter writer = ShowingAlready(Xterm256Fills(), 2, 20, base);
  std::vector<ShownCell> next = base;
  for (int i = 2; i < 12; ++i) next[static_cast<std::size_t>(i)].glyph = "#";
  next[5].glyph = "#";
  next[13] = next[12] = Cell("#", 7, 0);  // a run on to 14, of which 12 and 13 changed
  next[21].glyph = "#";
  std::string out;
  writer.Write(next, out);
  EXPECT_EQ(out, "\x1b[1;3H#\x1b[11b\x1b[2;2H#");
  out.clear();
  writer.Write(next, out);
  EXPECT_EQ(out, "") << "what the repeat drew is known";
}

// The bottom-right cell of a terminal that would scroll is not repeated
// onto; the repeat stops short of the last column but one, as everywhere.
TEST(FrameWriter, RepeatsShortOfACornerThatWouldScroll) {
  TerminalStrings strings = Xterm256Fills();
  strings.last_cell_scrolls = true;
  EXPECT_EQ(LineBytes(strings, 10, Frame(1, 10, Cell("=", 7, 0))), "\x1b[37;40m=\x1b[7b=");
}

// On a bce terminal a first frame of mostly one blank look clears in that
// look, where that is shorter; elsewhere the clear stays the default one.
TEST(FrameWriter, ClearsInTheLookOfMostBlanksWhereThatIsShorter) {
  std::vector<ShownCell> frame = Frame(3, 20, Cell(" ", 15, 1));
  frame[21] = Cell("x", 15, 1);
  TerminalStrings no_bce = Xterm256Fills();
  no_bce.bce = false;
  struct Case {
    const char* what;
    TerminalStrings strings;
    int terminal_lines;
    std::string bytes;
  };
  const Case cases[] = {
      {"bce: one clear, in that look", Xterm256Fills(), 3,
       "\x1b(B\x1b[m\x1b[97;41m\x1b[H\x1b[2J\x1b[2;2Hx"},
      {"no bce: repeats", no_bce, 3,
       "\x1b(B\x1b[m\x1b[H\x1b[2J"
       "\x1b[97;41m \x1b[19b\x1b[2;1H x \x1b[17b\x1b[3;1H \x1b[19b"},
      // The clear would colour the terminal's lines below the canvas.
      {"a canvas smaller than the terminal: erases to the ends of lines", Xterm256Fills(), 4,
       "\x1b(B\x1b[m\x1b[H\x1b[2J"
       "\x1b[97;41m\x1b[20X\x1b[2;1H x\x1b[18X\x1b[3;1H\x1b[20X"},
  };
  for (const Case& c : cases) {
    FrameWriter writer(c.strings);
    std::string out;
    writer.Clear(c.terminal_lines, 20, 3, 20, out);
    writer.Write(frame, out);
    EXPECT_EQ(out, c.bytes) << c.what;
    out.clear();
    writer.Write(frame, out);
    EXPECT_EQ(out, "") << c.what << ": what the clear made is known";
  }
}

// A move along the line is cuf where that is shorter than cup.
TEST(FrameWriter, MovesRightWithCufWhereShorter) {
  TerminalStrings strings = Linux();
  strings.cuf = "\x1b[%p1%dC";
  const std::vector<ShownCell> base = Frame(1, 40, Cell(".", 7, 0));
  FrameWriter writer = ShowingAlready(strings, 1, 40, base);
  std::vector<ShownCell> next = base;
  next[2].glyph = next[30].glyph = "#";
  std::string out;
  writer.Write(next, out);
  EXPECT_EQ(out, "\x1b[1;3H#\x1b[27C#");
}

TEST(FrameWriter, TerminfoBytesWorksOutParametersAndDropsPadding) {
  EXPECT_EQ(TerminfoBytes("\x1b[%i%p1%d;%p2%dH$<5>", 49, 79), "\x1b[50;80H");
  EXPECT_EQ(TerminfoBytes("\x1b[?5h$<100/>\x1b[?5l"), "\x1b[?5h\x1b[?5l");
  EXPECT_EQ(TerminfoBytes(""), "");
}

}  // namespace

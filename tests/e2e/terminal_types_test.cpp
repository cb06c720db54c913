// The same screen on the terminal types users have, whatever colours they
// offer, and a clear refusal where TERM names nothing usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

using TerminalTypes = EditorTest;

bool RowsAsAtStartup(const pty::Session& s) {
  for (int row = 1; row <= 50; ++row) {
    if (s.RowText(row) != StartupRows()[static_cast<std::size_t>(row - 1)]) return false;
  }
  return true;
}

// Palette entry and bold of one cell, for terminals of 8 colours.
struct Ansi {
  int fg, bg;
  bool bold;
};

::testing::AssertionResult CellIsAnsi(const pty::Session& s, int column, int row, Ansi want) {
  const pty::Cell cell = s.CellAt(column, row);
  if (cell.fg_index == want.fg && cell.bg_index == want.bg && cell.bold == want.bold) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "cell (" << column << ", " << row << ") is entry " << cell.fg_index << " on "
         << cell.bg_index << (cell.bold ? " bold" : "") << ", expected " << want.fg << " on "
         << want.bg << (want.bold ? " bold" : "");
}

// Eight colours: PC colour n is ANSI colour n with blue and red swapped.
// The bright half is sent as the aixterm SGRs (entries 8-15) where the
// terminal takes xterm's control strings or is GNU screen, and as the same
// colour in bold only where bold is all there is (the Linux console, which
// paints bold with entries 8-15).
TEST_F(TerminalTypes, EightColourTerminalsShowBrightColours) {
  struct Case {
    const char* term;
    bool bold;
  };
  for (const Case& c : {Case{"xterm", false}, Case{"screen", false}, Case{"linux", true}}) {
    SCOPED_TRACE(c.term);
    pty::Options options = EditorOptions();
    options.env["TERM"] = c.term;
    pty::Session& s = Start(options);
    ASSERT_TRUE(Eventually(
        s, [&] { return RowsAsAtStartup(s); }, "the start-up rows"))
        << StartupDiff(s);
    s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
    // A bright colour: entry 8 + n, or entry n in bold.
    const auto bright = [&](int ansi) { return c.bold ? ansi : ansi + 8; };
    EXPECT_TRUE(CellIsAnsi(s, 1, 1, {bright(7), 7, c.bold}));    // white on light grey
    EXPECT_TRUE(CellIsAnsi(s, 1, 3, {0, 7, false}));             // black on light grey
    EXPECT_TRUE(CellIsAnsi(s, 73, 8, {bright(3), 0, c.bold}));   // bar: yellow on black
    EXPECT_TRUE(CellIsAnsi(s, 59, 8, {bright(3), 6, c.bold}));   // partner: yellow on cyan
    EXPECT_TRUE(CellIsAnsi(s, 59, 9, {bright(7), 6, c.bold}));   // normal: white on cyan
    EXPECT_TRUE(CellIsAnsi(s, 8, 43, {4, 0, false}));            // palette 1, blue
    EXPECT_TRUE(CellIsAnsi(s, 35, 43, {bright(2), 0, c.bold}));  // palette 10, light green
    EXPECT_TRUE(CellIsAnsi(s, 41, 43, {bright(1), 0, c.bold}));  // palette 12, light red
    s.Key(VTERM_KEY_ENTER);
    EXPECT_TRUE(Eventually(
        s,
        [&] {
          const auto cell = s.CellAt(73, 8);
          return cell.fg_index == bright(7) && cell.bg_index == 4 && cell.bold == c.bold;
        },
        "the edit look, white on blue"));
    s.Key(VTERM_KEY_ENTER);
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0));
    EXPECT_FALSE(s.alt_screen());
  }
}

// PC colour n as the ANSI entry that stands for it: blue and red swapped.
int AnsiOf(int pc) { return (pc & 0b1010) | (pc & 1) << 2 | (pc >> 2 & 1); }

// The PC colour painted as `rgb`, or -1.
int PcColourOf(pty::Rgb rgb) {
  for (int pc = 0; pc < 16; ++pc) {
    const std::uint32_t vga = VgaColour(pc);
    if (rgb == pty::Rgb{static_cast<std::uint8_t>(vga >> 16), static_cast<std::uint8_t>(vga >> 8),
                        static_cast<std::uint8_t>(vga)}) {
      return pc;
    }
  }
  return -1;
}

// The start-up screen with the live sample beside it, on 120 columns.
::testing::AssertionResult ShowsWideStartup(pty::Session& s) {
  return Eventually(
      s,
      [&] {
        for (int row = 1; row <= 50; ++row) {
          if (s.Text(1, row, 80) != StartupRows()[static_cast<std::size_t>(row - 1)]) return false;
        }
        return s.Text(81, 1, 38) == " Kelvarnstoke's lists in these colours" &&
               s.CellAt(73, 8).bg != s.CellAt(73, 9).bg;  // the bar is drawn
      },
      "the start-up screen and the live sample");
}

// Every cell of that screen as COLORTERM=truecolor paints it: the exact VGA
// colours.
std::vector<pty::Cell> TrueColourStartup(pty::Options options) {
  options.env["COLORTERM"] = "truecolor";
  pty::Session s(options);
  EXPECT_TRUE(ShowsWideStartup(s));
  s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
  std::vector<pty::Cell> cells = Snapshot(s);
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
  return cells;
}

// TERM=xterm, as `docker run -t` and many remote hosts set it, on terminals
// that paint bold in the same colour (kitty, foot, Alacritty, VTE, Konsole):
// every cell, the live sample's included, is painted with the entry of its
// PC colour and never needs bold to look bright. Where the terminal takes
// the VGA palette, those entries show the VGA colours exactly; where it
// ignores the palette change and names no entry, nothing shows the change:
// the frame's grey stands as dark grey, and no foreground is in its
// background's entry family (white on light grey), as the terminal's own n
// and n + 8 may look alike.
TEST_F(TerminalTypes, XtermShowsTheWholeScreenInItsPcColoursWithoutBold) {
  const std::vector<pty::Cell> vga = TrueColourStartup(EditorOptions(120, 50));
  for (const pty::PaletteModel model : {pty::PaletteModel::kXterm, pty::PaletteModel::kFixed}) {
    const bool takes_palette = model == pty::PaletteModel::kXterm;
    SCOPED_TRACE(takes_palette ? "takes the palette" : "ignores the palette");
    pty::Options options = EditorOptions(120, 50);
    options.env["TERM"] = "xterm";
    options.palette = model;
    pty::Session& s = Start(options);
    ASSERT_TRUE(ShowsWideStartup(s));
    // The VGA entries go out only once the terminal has named its own: on a
    // loaded machine well after the screen.
    if (takes_palette) {
      ASSERT_TRUE(Eventually(
          s,
          [&] {
            for (int pc = 0; pc < 16; ++pc) {
              const std::uint32_t colour = VgaColour(pc);
              if (s.palette_entry(AnsiOf(pc)) != pty::Rgb{static_cast<std::uint8_t>(colour >> 16),
                                                          static_cast<std::uint8_t>(colour >> 8),
                                                          static_cast<std::uint8_t>(colour)}) {
                return false;
              }
            }
            return true;
          },
          "the VGA palette"));
    }
    s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
    const std::vector<pty::Cell> shown = Snapshot(s);
    ASSERT_EQ(shown.size(), vga.size());
    int wrong = 0;
    for (std::size_t i = 0; i < shown.size() && wrong < 10; ++i) {
      const pty::Cell &want = vga[i], &cell = shown[i];
      const int column = static_cast<int>(i) % 120 + 1, row = static_cast<int>(i) / 120 + 1;
      const int fg = want.default_fg ? -1 : AnsiOf(PcColourOf(want.fg));
      const int bg = want.default_bg ? -1 : AnsiOf(PcColourOf(want.bg));
      // Where nothing shows the change: the grey as dark grey, and no
      // foreground in its background's family.
      const bool apart = cell.fg_index == cell.bg_index || cell.fg_index % 8 != cell.bg_index % 8;
      const bool entries =
          takes_palette || want.default_fg || want.default_bg || fg == bg
              ? (want.default_fg || cell.fg_index == fg) && (want.default_bg || cell.bg_index == bg)
              : apart && (cell.bg_index == bg || (bg % 8 == 7 && cell.bg_index == 8)) &&
                    (cell.fg_index == fg || fg % 8 == cell.bg_index % 8);
      const bool ok = cell.ch == want.ch && !cell.bold && cell.default_fg == want.default_fg &&
                      cell.default_bg == want.default_bg && entries &&
                      (!takes_palette || (cell.fg == want.fg && cell.bg == want.bg));
      if (ok) continue;
      ++wrong;
      ADD_FAILURE() << "cell (" << column << ", " << row << ") \"" << cell.ch << "\" is entry "
                    << cell.fg_index << " " << pty::ToString(cell.fg) << " on " << cell.bg_index
                    << " " << pty::ToString(cell.bg) << (cell.bold ? " bold" : "")
                    << ", expected \"" << want.ch << "\" " << pty::ToString(want.fg) << " on "
                    << pty::ToString(want.bg);
    }
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0));
    EXPECT_FALSE(s.palette_changed());
  }
}

// A terminal that announces 24-bit colour gets the VGA colours exactly, even
// under a 256-colour terminfo entry.
TEST_F(TerminalTypes, TrueColourTerminalsShowTheExactVgaColours) {
  for (const char* colorterm : {"truecolor", "24bit"}) {
    SCOPED_TRACE(colorterm);
    pty::Options options = EditorOptions();
    options.env["COLORTERM"] = colorterm;
    pty::Session& s = Start(options);
    ASSERT_TRUE(Eventually(
        s, [&] { return RowsAsAtStartup(s); }, "the start-up rows"))
        << StartupDiff(s);
    s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
    struct Expected {
      int column, row;
      pty::Rgb fg, bg;
    };
    const Expected cells[] = {
        {1, 1, {0xFF, 0xFF, 0xFF}, {0xAA, 0xAA, 0xAA}},    // frame, white on light grey
        {1, 3, {0x00, 0x00, 0x00}, {0xAA, 0xAA, 0xAA}},    // frame, black on light grey
        {73, 8, {0xFF, 0xFF, 0x55}, {0x00, 0x00, 0x00}},   // bar, yellow on black
        {59, 9, {0xFF, 0xFF, 0xFF}, {0x00, 0xAA, 0xAA}},   // normal look, white on cyan
        {23, 43, {0xAA, 0x55, 0x00}, {0x00, 0x00, 0x00}},  // palette 6, brown
        {32, 43, {0x55, 0x55, 0xFF}, {0x00, 0x00, 0x00}},  // palette 9, light blue
    };
    for (const Expected& want : cells) {
      const pty::Cell cell = s.CellAt(want.column, want.row);
      EXPECT_EQ(cell.fg_index, -1) << "column " << want.column << ", row " << want.row;
      EXPECT_EQ(cell.fg, want.fg) << "column " << want.column << ", row " << want.row;
      EXPECT_EQ(cell.bg, want.bg) << "column " << want.column << ", row " << want.row;
    }
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0));
  }
}

// Without colours the four looks of a value cell still differ.
TEST_F(TerminalTypes, MonochromeTerminalsTellTheLooksApart) {
  pty::Options options = EditorOptions();
  options.env["TERM"] = "vt100";
  pty::Session& s = Start(options);
  ASSERT_TRUE(Eventually(
      s, [&] { return RowsAsAtStartup(s); }, "the start-up rows"))
      << StartupDiff(s);
  s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
  const auto look = [&](int column, int row) {
    const pty::Cell c = s.CellAt(column, row);
    return std::string(c.reverse ? "reverse " : "") + (c.bold ? "bold " : "") +
           (c.underline ? "underline" : "");
  };
  const std::string bar = look(73, 8), partner = look(59, 8), normal = look(59, 9);
  s.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(Eventually(
      s, [&] { return look(73, 8) != bar; }, "the edit look"));
  const std::string edit = look(73, 8);
  std::vector<std::string> looks = {bar, partner, normal, edit};
  std::sort(looks.begin(), looks.end());
  EXPECT_EQ(std::unique(looks.begin(), looks.end()), looks.end())
      << "bar: " << bar << ", partner: " << partner << ", normal: " << normal << ", edit: " << edit;
  s.Key(VTERM_KEY_ENTER);
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// A TERM that cannot run a full-screen program: one line that says what to
// do, exit status 2, nothing written to the terminal or the directory.
TEST_F(TerminalTypes, UnusableTermIsRefusedInOneLine) {
  for (const std::optional<std::string>& term :
       {std::optional<std::string>("dumb"), std::optional<std::string>("no-such-terminal"),
        std::optional<std::string>()}) {
    SCOPED_TRACE(term.value_or("TERM unset"));
    pty::Options options = EditorOptions();
    options.env["TERM"] = term;
    options.capture_stderr = true;
    pty::Session& s = Start(options);
    const std::string error = s.ReadStderr(kDeadline);
    EXPECT_TRUE(Exits(s, 2));
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_NE(error.find("TERM"), std::string::npos) << error;
    EXPECT_EQ(s.bytes_read(), 0u) << s.Dump();
    EXPECT_TRUE(DirectoryEntries().empty());
  }
}

// The refusal quotes TERM: what it holds must not reach the terminal as
// controls (a window title set, the screen cleared).
TEST_F(TerminalTypes, AHostileTermIsQuotedEscaped) {
  pty::Options options = EditorOptions();
  options.env["TERM"] = std::string("x\x1b]0;pwned\x07\x1b[2J\xff");
  options.capture_stderr = true;
  pty::Session& s = Start(options);
  const std::string error = s.ReadStderr(kDeadline);
  EXPECT_TRUE(Exits(s, 2));
  EXPECT_NE(error.find("TERM=x\\x1b]0;pwned\\x07\\x1b[2J\\xff"), std::string::npos) << error;
  EXPECT_EQ(error.find_first_of(std::string("\x1b\x07\xff", 3)), std::string::npos) << error;
}

}  // namespace

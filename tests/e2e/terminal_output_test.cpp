// What reaches the terminal: every frame whole, also when the terminal's
// file is non-blocking and the terminal takes nothing for a while.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

using TerminalOutput = EditorTest;

constexpr char kDownHint[] = "DOWN= move selection bar down.                            ";

// Another program on the same terminal may leave its file non-blocking.
void NonBlockingTerminal() {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0 || fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) < 0) _exit(126);
}

// The terminal takes no output while the program draws the next frame: the
// frame arrives whole once the terminal takes output again.
TEST_F(TerminalOutput, FrameWaitsForATerminalThatTakesNothing) {
  pty::Options options = EditorOptions();
  options.before_exec = NonBlockingTerminal;
  pty::Session& s = StartAndWait(options);
  s.HoldOutput(true);
  s.Key(VTERM_KEY_DOWN);
  // Read, drawn and tried to write: asleep again with its input taken.
  const bool tried = s.WaitFor([&] { return s.InputConsumed() && s.Sleeping(); }, kDeadline);
  s.HoldOutput(false);
  ASSERT_TRUE(tried) << "the program never took the key";
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 73, 9, kYellow, kBlack); }, "the bar on row 9"));
  EXPECT_TRUE(ShowsText(s, 21, 46, kDownHint));
  EXPECT_TRUE(CellIs(s, 73, 8, kWhite, kCyan));
  EXPECT_TRUE(CellIs(s, 59, 9, kYellow, kCyan));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// Another program writes over the screen: R paints all of it again, down to
// the last cell, and the hint stays.
TEST_F(TerminalOutput, RedrawRepairsWhatAnotherProgramWroteOverTheScreen) {
  pty::Session& s = StartAndWait();
  const std::vector<pty::Cell> before = Snapshot(s);
  s.WriteFromOutside("\x1b[12;5H\x1b[0;1;35mBroadcast message from root\x1b[20;30H\x1b[2K\r\n");
  ASSERT_TRUE(Eventually(
      s, [&] { return s.Text(5, 12, 9) == "Broadcast"; }, "the other program's text"));
  s.Char('R');
  ASSERT_TRUE(Eventually(
      s, [&] { return Snapshot(s) == before; }, "the start-up screen again"))
      << SnapshotDiff(before, Snapshot(s), s.columns());
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// The SGR sequences of `output` that hold a ':' sub-parameter beside
// another parameter.
std::vector<std::string> JoinedColonForms(const std::string& output) {
  std::vector<std::string> joined;
  for (std::size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 2)) {
    std::size_t end = at + 2;
    while (end < output.size() && (output[end] < 0x40 || output[end] > 0x7E)) ++end;
    if (end == output.size()) break;
    const std::string params = output.substr(at + 2, end - at - 2);
    if (output[end] == 'm' && params.find(':') != std::string::npos &&
        params.find(';') != std::string::npos) {
      joined.push_back(Hex(output.substr(at, end - at + 1)));
    }
  }
  return joined;
}

// xterm-direct sends RGB colours in the ':' form, which xterm misreads when
// it shares one SGR with another colour: each goes in a sequence of its own.
TEST_F(TerminalOutput, DirectColoursInTheColonFormAreNeverJoined) {
  pty::Options options = EditorOptions();
  options.env["TERM"] = "xterm-direct";
  pty::Session& s = Start(options);
  s.Record(true);
  // The text only: libvterm reads no colour in the ':' form.
  ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
  s.Key(VTERM_KEY_ENTER);
  s.Key(VTERM_KEY_UP);
  ASSERT_TRUE(ShowsText(s, 73, 8, " 8"));
  s.Key(VTERM_KEY_ENTER);
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  EXPECT_NE(s.output().find("38:2::"), std::string::npos) << "no colour in the ':' form";
  EXPECT_EQ(JoinedColonForms(s.output()), std::vector<std::string>{});
}

// With 8 or 16 colours whose palette the terminal lets programs change (ccc
// and initc, or xterm's OSC sequences where the entry says XT), those
// colours are the VGA ones while the program runs (brown is no dark yellow,
// the frame's grey no near-white), and the terminal's own again at every
// end.
TEST_F(TerminalOutput, ChangeablePaletteShowsTheVgaColoursWhileRunning) {
  using End = SessionEnd;
  struct Case {
    const char* term;
    End end;
  };
  for (const Case& c :
       {Case{"xterm-16color", End::kEscape}, Case{"linux", End::kEscape},
        Case{"linux", End::kCrash}, Case{"xterm-16color", End::kCrash}, Case{"xterm", End::kEscape},
        Case{"xterm", End::kTerminated}, Case{"xterm", End::kCrash}, Case{"mlterm", End::kEscape},
        Case{"mlterm", End::kTerminated}, Case{"mlterm", End::kCrash}}) {
    const std::string term = c.term;
    SCOPED_TRACE(term + ", " + NameOf(c.end));
    pty::Options options = EditorOptions();
    options.env["TERM"] = term;
    // The Linux console has 8 colours, the bright ones bold, and paints
    // those with entries 8-15: all 16 are set to the VGA ones.
    options.bold_is_bright = term == "linux";
    pty::Session& s = Start(options);
    ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
    // An xterm-like terminal gets it once it has named its own entries.
    ASSERT_TRUE(Eventually(
        s, [&] { return s.palette_changed(); }, "the VGA palette"));
    EXPECT_TRUE(CellIs(s, 23, 43, VgaColour(6), kBlack));  // palette strip: brown
    EXPECT_TRUE(CellIs(s, 1, 3, kBlack, kLightGrey));      // the frame's grey
    EXPECT_TRUE(CellIs(s, 1, 1, kWhite, kLightGrey)) << "the frame's white";
    EXPECT_TRUE(CellIs(s, 59, 9, kWhite, kCyan));
    EXPECT_TRUE(CellIs(s, 73, 8, kYellow, kBlack)) << "the bar";
    EXPECT_TRUE(CellIs(s, 41, 43, VgaColour(12), kBlack));  // palette strip: light red
    constexpr std::uint32_t kVgaByAnsi[16] = {
        0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
        0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
    for (int ansi = 0; ansi < 16; ++ansi) {
      const std::uint32_t vga = kVgaByAnsi[ansi];
      EXPECT_EQ(s.palette_entry(ansi),
                (pty::Rgb{static_cast<std::uint8_t>(vga >> 16), static_cast<std::uint8_t>(vga >> 8),
                          static_cast<std::uint8_t>(vga)}))
          << "entry " << ansi;
    }
    ASSERT_TRUE(EndSession(s, c.end));
    EXPECT_FALSE(s.palette_changed());
  }
}

// 256 colours and more use the terminal's fixed entries; under screen and
// tmux the entries say nothing of the outer terminal's palette. Neither is
// sent a palette change nor a reset.
TEST_F(TerminalOutput, OtherTerminalsKeepTheirPaletteUntouched) {
  for (const char* term : {"xterm-256color", "xterm-direct", "screen", "tmux"}) {
    SCOPED_TRACE(term);
    pty::Options options = EditorOptions();
    options.env["TERM"] = term;
    pty::Session& s = Start(options);
    s.Record(true);
    ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
    EXPECT_FALSE(s.palette_changed());
    s.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(Exits(s, 0));
    EXPECT_EQ(s.output().find("\x1b]4;"), std::string::npos);
    EXPECT_EQ(s.output().find("\x1b]104"), std::string::npos);
  }
}

// Konsole under TERM=xterm or xterm-16color takes the palette change and
// shows none of it, and names its entries from a fixed table. Asked again
// for a changed entry, it names the old colour: the change is not believed,
// and no cell is then drawn in one entry family (white on Konsole's own
// near-white grey was unreadable); the frame's white on grey becomes white
// on dark grey, SGR 97 on 100.
TEST_F(TerminalOutput, APaletteChangeThatIsNotShownLeavesNoCellInOneEntryFamily) {
  // Konsole's Breeze colours, as it shows them.
  const std::vector<pty::Rgb> konsole = {
      {0x23, 0x26, 0x27}, {0xED, 0x15, 0x15}, {0x11, 0xD1, 0x16}, {0xF6, 0x74, 0x00},
      {0x1D, 0x99, 0xF3}, {0x9B, 0x59, 0xB6}, {0x1A, 0xBC, 0x9C}, {0xFC, 0xFC, 0xFC},
      {0x7F, 0x8C, 0x8D}, {0xC0, 0x39, 0x2B}, {0x1C, 0xDC, 0x9A}, {0xFD, 0xBC, 0x4B},
      {0x3D, 0xAE, 0xE9}, {0x8E, 0x44, 0xAD}, {0x16, 0xA0, 0x85}, {0xFF, 0xFF, 0xFF}};
  for (const char* term : {"xterm", "xterm-16color"}) {
    SCOPED_TRACE(term);
    pty::Options options = EditorOptions();
    options.env["TERM"] = term;
    options.palette = pty::PaletteModel::kFixedAnswers;
    options.theme = konsole;
    pty::Session& s = Start(options);
    ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
    // The frame drawn again with the new looks may come in more than one
    // read: each cell is judged once the whole of it is in.
    const auto in_one_family = [&] {
      std::string found;
      for (int row = 1; row <= 50; ++row) {
        for (int column = 1; column <= 80; ++column) {
          const pty::Cell cell = s.CellAt(column, row);
          if (cell.fg_index < 0 || cell.bg_index < 0 || cell.fg_index == cell.bg_index) continue;
          if (cell.fg_index % 8 != cell.bg_index % 8) continue;
          found += "cell (" + std::to_string(column) + ", " + std::to_string(row) +
                   "): " + std::to_string(cell.fg_index) + " on " + std::to_string(cell.bg_index) +
                   "\n";
        }
      }
      return found;
    };
    EXPECT_TRUE(Eventually(
        s, [&] { return s.CellAt(1, 1).bg == konsole[8] && in_one_family().empty(); },
        "the frame's grey as dark grey, and no cell in one entry family"))
        << in_one_family();
    EXPECT_EQ(s.CellAt(1, 1).bg, konsole[8]);
    EXPECT_EQ(s.CellAt(1, 1).fg, konsole[15]);
    EXPECT_FALSE(s.palette_changed());
    s.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(Exits(s, 0));
  }
}

}  // namespace

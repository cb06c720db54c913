// Keys from a real terminal: the typical edit from start to the closing
// messages, the help window, and input that is no key of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_screens.h"
#include "editor_session.h"
#include "expected_screens.h"

namespace {

using namespace e2e;

using Editing = EditorTest;

constexpr VTermKey FunctionKey(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

const std::vector<std::string>& kClosingRows = ClosingScreenRows();

// Down x7, Left, Enter, Up, Up, Enter, S, Esc on "Tagged Amount".
TEST_F(Editing, TypicalEditSavesAndAutosavesAndSaysSo) {
  pty::Session& s = StartAndWait();
  for (int i = 0; i < 7; ++i) s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 73, 15, kYellow, kBlack); }, "bar row 15"));
  EXPECT_TRUE(ShowsText(s, 21, 46, kDownHint));
  EXPECT_TRUE(CellIs(s, 73, 8, kWhite, kCyan));  // the bar has left row 8

  s.Key(VTERM_KEY_LEFT);
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 59, 15, kYellow, kBlack); }, "bar left"));
  EXPECT_TRUE(ShowsText(s, 21, 46, kLeftHint));
  EXPECT_EQ(s.Text(59, 15, 2), " 9");
  EXPECT_TRUE(CellIs(s, 73, 15, kYellow, kCyan));

  s.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 59, 15, kWhite, kBlue); }, "edit look"));
  EXPECT_TRUE(ShowsText(s, 21, 46, kEnterHint));

  s.Key(VTERM_KEY_UP);
  EXPECT_TRUE(ShowsText(s, 59, 15, "10"));
  EXPECT_TRUE(CellIs(s, 60, 15, kWhite, kBlue));
  s.Key(VTERM_KEY_UP);
  EXPECT_TRUE(ShowsText(s, 59, 15, "11"));
  EXPECT_TRUE(CellIs(s, 60, 15, kWhite, kBlue));

  s.Key(VTERM_KEY_ENTER);
  s.Char('S');
  ASSERT_TRUE(ShowsText(s, 21, 46, kSaveHint));
  EXPECT_TRUE(CellIs(s, 59, 15, kYellow, kBlack));
  EXPECT_EQ(s.Text(59, 15, 2), "11");
  EXPECT_EQ(s.Text(1, 15, 26), "│ Tagged Amount     =  9 │");  // label keeps the default
  const std::string edited = WithWord(DefaultColourFile(), kTaggedAmountOffset, 11);
  EXPECT_EQ(Hex(pty::ReadFile(File("Kelvar.Col")).value_or("missing")), Hex(edited));

  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  EXPECT_EQ(Hex(pty::ReadFile(File("AutoSave.Col")).value_or("missing")), Hex(edited));
  EXPECT_EQ(Hex(pty::ReadFile(File("Kelvar.Col")).value_or("missing")), Hex(edited));
  EXPECT_EQ(s.bells(), 0);

  // The user's own screen again, with the closing messages from its second
  // line and the cursor shown below them.
  EXPECT_FALSE(s.alt_screen());
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.cursor(), std::make_pair(1, 8));
  for (std::size_t i = 0; i < kClosingRows.size(); ++i) {
    EXPECT_EQ(TrimRight(s.RowText(static_cast<int>(i) + 1)), kClosingRows[i])
        << "row " << i + 1 << "\n"
        << s.Dump();
  }
}

// H shows the window over columns 7-73; any key, an arrow included, puts
// back every cell as it was and is not taken as a command.
TEST_F(Editing, HelpWindowOpensOnHAndAnyKeyPutsTheScreenBack) {
  pty::Session& s = StartAndWait();
  s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(ShowsText(s, 21, 46, kDownHint));
  const auto before = Snapshot(s);

  for (const VTermKey closing : {VTERM_KEY_NONE, VTERM_KEY_DOWN, VTERM_KEY_ESCAPE}) {
    s.Char('H');
    ASSERT_TRUE(ShowsText(s, 32, 3, "GENERAL HELP"));
    EXPECT_TRUE(ShowsText(s, 30, 48, "Any Key to Continue"));
    std::string border = " ╔";
    for (int i = 0; i < 63; ++i) border += "═";
    EXPECT_EQ(s.Text(7, 2, 67), border + "╗ ");
    EXPECT_EQ(s.Text(7, 3, 67),
              " ║" + std::string(23, ' ') + "GENERAL HELP" + std::string(28, ' ') + "║ ");
    EXPECT_EQ(s.Text(11, 14, 57), "Rt-CURSOR = Moves SELECTION BAR to the RIGHT-MOST COLLUM.");
    for (int column : {7, 8, 40, 73}) EXPECT_TRUE(CellIs(s, column, 1, kWhite, kBlue));
    EXPECT_TRUE(CellIs(s, 32, 3, kWhite, kBlue));
    // Outside the window the editor shows through.
    EXPECT_EQ(s.Text(1, 9, 6), "│     ");
    EXPECT_TRUE(CellIs(s, 74, 9, kYellow, kBlack));

    if (closing == VTERM_KEY_NONE) {
      s.Char('x');
    } else {
      s.Key(closing);
    }
    EXPECT_TRUE(s.WaitFor([&] { return Snapshot(s) == before; }, kDeadline))
        << SnapshotDiff(before, Snapshot(s), 80) << s.Dump();
  }
  EXPECT_EQ(s.bells(), 0);
  EXPECT_TRUE(s.Running());
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// Input a terminal may send that is no key of the program: each is refused
// whole (at most one beep), the bar stays, the program goes on.
TEST_F(Editing, ForeignInputNeitherEndsTheProgramNorMovesTheBar) {
  struct Case {
    const char* what;
    std::string bytes;      // sent as they are, in one write
    VTermKey key;           // or this key as the terminal encodes it
    bool beeps;             // a refused key: exactly one beep
    int silence_ms = 0;     // what follows sooner belongs to it
    std::string then = "";  // sent after that silence, then a silence of the Esc wait
  };
  const std::vector<Case> cases = {
      {"X10 mouse report", "\x1b[M !!", VTERM_KEY_NONE, false},
      {"SGR mouse report", "\x1b[<0;10;5M", VTERM_KEY_NONE, false},
      // A paste whose end never comes ends by Esc after two seconds of quiet;
      // a margin for a busy machine.
      {"bracketed paste start alone", "\x1b[200~", VTERM_KEY_NONE, false, 2500, "\x1b"},
      {"bracketed paste end alone", "\x1b[201~", VTERM_KEY_NONE, false},
      {"a whole bracketed paste", "\x1b[200~s\x1b[B\r\x1b[201~", VTERM_KEY_NONE, false},
      {"OSC ended by BEL", "\x1b]0;title\x07", VTERM_KEY_NONE, false},
      {"OSC ended by ST", "\x1b]2;title\x1b\\", VTERM_KEY_NONE, false},
      {"focus in", "\x1b[I", VTERM_KEY_NONE, false},
      {"CSI 99~", "\x1b[99~", VTERM_KEY_NONE, true},
      {"F1", "", FunctionKey(1), true},
      {"F5", "", FunctionKey(5), true},
      {"F12", "", FunctionKey(12), true},
      {"PgUp", "", VTERM_KEY_PAGEUP, true},
      {"Home", "", VTERM_KEY_HOME, true},
      {"Ctrl-C", "\x03", VTERM_KEY_NONE, true},
      {"Ctrl-Z", "\x1a", VTERM_KEY_NONE, true},
      {"Ctrl-\\", "\x1c", VTERM_KEY_NONE, true},
      {"NUL (Ctrl-Space)", std::string(1, '\0'), VTERM_KEY_NONE, false},
      {"plain P", "P", VTERM_KEY_NONE, true},
      // A sequence begun waits a second for its end.
      {"Esc [ cut short", "\x1b[", VTERM_KEY_NONE, false, 1500},
  };
  pty::Session& s = StartAndWait();
  bool left = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int bells = s.bells();
    if (c.key != VTERM_KEY_NONE) {
      s.Key(c.key);
    } else {
      s.Send(c.bytes);
    }
    if (c.silence_ms > 0) {
      s.Drain(std::chrono::milliseconds(c.silence_ms + 350),
              std::chrono::milliseconds(c.silence_ms));
    }
    if (!c.then.empty()) {
      s.Send(c.then);
      s.Drain(std::chrono::milliseconds(650), std::chrono::milliseconds(300));
    }
    // A key with a known effect shows when the input before it is done.
    s.Key(left ? VTERM_KEY_LEFT : VTERM_KEY_RIGHT);
    const int bar_column = left ? 59 : 73;
    const bool shown = s.WaitFor(
        [&] {
          return s.Text(21, 46, 58) == (left ? kLeftHint : kRightHint) &&
                 HasColours(s, bar_column, 8, kYellow, kBlack);
        },
        kDeadline);
    EXPECT_TRUE(shown) << "the " << (left ? "Left" : "Right") << " key after it had no effect\n"
                       << s.Dump();
    ASSERT_TRUE(s.Running()) << "ended by " << c.what << "\n" << s.Dump();
    s.Drain(std::chrono::milliseconds(200), std::chrono::milliseconds(60));
    if (c.beeps) {
      EXPECT_EQ(s.bells() - bells, 1);
    } else {
      EXPECT_LE(s.bells() - bells, 1);
    }
    left = !left;
  }
  EXPECT_EQ(s.Text(59, 8, 2), "15");
  EXPECT_EQ(s.Text(73, 8, 2), " 7");
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
  EXPECT_EQ(Hex(pty::ReadFile(File("AutoSave.Col")).value_or("missing")), Hex(DefaultColourFile()));
}

}  // namespace

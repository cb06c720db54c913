// The harness itself, on programs whose output is known: what a cell shows
// and in which colours, keys in both cursor-key modes, bells, the alternate
// screen, resizing, exit statuses.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

#include "editor_screens.h"
#include "editor_session.h"
#include "pty_harness.h"

namespace {

using namespace std::chrono_literals;
using e2e::kDeadline;

pty::Options Printf(const std::string& format) {
  pty::Options options;
  options.program = "/usr/bin/printf";
  options.args = {format};
  options.columns = 20;
  options.rows = 5;
  return options;
}

pty::Options Probe(std::vector<std::string> args) {
  pty::Options options;
  options.program = HUE_PTY_PROBE;
  options.args = std::move(args);
  options.columns = 40;
  options.rows = 6;
  return options;
}

TEST(PtyHarness, ReadsCharactersColoursAndBells) {
  pty::Session session(Printf("\\033[38;5;37;48;5;248mA\\033[1;7m\\342\\224\\214\\033[0m\\a\\a"));
  const auto status = session.WaitExit(kDeadline);
  ASSERT_TRUE(status) << session.Dump();
  EXPECT_EQ(status->AsShellStatus(), 0);

  const pty::Cell a = session.CellAt(1, 1);
  EXPECT_EQ(a.ch, "A");
  EXPECT_EQ(a.fg, (pty::Rgb{0, 175, 175}));
  EXPECT_EQ(a.bg, (pty::Rgb{168, 168, 168}));
  EXPECT_EQ(a.fg_index, 37);
  EXPECT_FALSE(a.bold);
  EXPECT_TRUE(e2e::LooksLike(a.fg, e2e::kCyan));
  EXPECT_TRUE(e2e::LooksLike(a.bg, e2e::kLightGrey));

  const pty::Cell corner = session.CellAt(2, 1);
  EXPECT_EQ(corner.ch, "┌");
  EXPECT_TRUE(corner.bold);
  EXPECT_TRUE(corner.reverse);
  EXPECT_TRUE(session.CellAt(3, 1).default_bg);
  EXPECT_EQ(session.RowText(1), "A┌                  ");
  EXPECT_EQ(session.bells(), 2);
  EXPECT_GT(session.bytes_read(), 20u);
}

TEST(PtyHarness, TranslatesDecLineDrawing) {
  pty::Session session(Printf("\\033(0lqk\\033(Bx"));
  ASSERT_TRUE(session.WaitExit(kDeadline));
  EXPECT_EQ(e2e::TrimRight(session.RowText(1)), "┌─┐x");
}

// As urxvt: a repeat of the last character (CSI n b) is ignored, also
// where a read cuts it; other sequences pass.
TEST(PtyHarness, PlaysATerminalThatIgnoresRepeats) {
  for (const bool repeats : {true, false}) {
    pty::Options options = Printf("a\\033[5bX\\033[2;1Hb\\033[1");
    options.repeats = repeats;
    pty::Session session(options);
    ASSERT_TRUE(session.WaitExit(kDeadline));
    EXPECT_EQ(e2e::TrimRight(session.RowText(1)), repeats ? "aaaaaaX" : "aX");
    EXPECT_EQ(e2e::TrimRight(session.RowText(2)), "b");
  }
  pty::RepeatDropper dropper;
  EXPECT_EQ(dropper.Filter("a\033["), "a");
  EXPECT_EQ(dropper.Filter("12"), "");
  EXPECT_EQ(dropper.Filter("bX\033[3;4H\033"), "X\033[3;4H");
  EXPECT_EQ(dropper.Filter("[b\033[mY"), "\033[mY");
}

// Ambiguous-width characters (▲ ─, and DEC line drawing, which shows the
// same characters) count two columns on a wide terminal, from the last
// place the column was set; the other row's do not count.
TEST(PtyHarness, AnswersPositionRequestsAsANarrowOrWideTerminalOrNotAtAll) {
  struct Case {
    pty::CursorReports reports;
    const char* input;  // as the probe shows it, in hex
  };
  const Case cases[] = {
      {pty::CursorReports::kNarrow, "1b5b343b3752"},           // ESC [ 4 ; 7 R
      {pty::CursorReports::kWideAmbiguous, "1b5b343b313052"},  // ESC [ 4 ; 10 R
      {pty::CursorReports::kNever, "78"},                      // only the x typed
  };
  for (const Case& c : cases) {
    pty::Options options = Probe({"cpr"});
    options.cursor_reports = c.reports;
    pty::Session session(options);
    ASSERT_TRUE(session.WaitFor([&] { return session.position_requests() == 1; }, kDeadline))
        << session.Dump();
    EXPECT_EQ(e2e::TrimRight(session.RowText(4)), "  ─▲a─");
    if (c.reports == pty::CursorReports::kNever) session.Send("x");
    EXPECT_TRUE(
        session.WaitForRow(2, c.input + std::string(40 - std::strlen(c.input), ' '), kDeadline))
        << session.Dump();
  }
}

TEST(PtyHarness, TracksTheAlternateScreen) {
  pty::Session session(Printf("normal\\033[?1049h\\033[Halt\\033[?25l"));
  ASSERT_TRUE(session.WaitExit(kDeadline));
  EXPECT_TRUE(session.alt_screen());
  EXPECT_FALSE(session.cursor_visible());
  EXPECT_EQ(e2e::TrimRight(session.RowText(1)), "alt");

  pty::Session back(Printf("normal\\033[?1049h\\033[Halt\\033[?1049l"));
  ASSERT_TRUE(back.WaitExit(kDeadline));
  EXPECT_FALSE(back.alt_screen());
  EXPECT_EQ(e2e::TrimRight(back.RowText(1)), "normal");
}

// Arrow keys as xterm sends them: CSI in normal mode, SS3 once the program
// asks for application cursor keys.
TEST(PtyHarness, SendsKeysInTheTerminalsCurrentMode) {
  struct Case {
    std::vector<std::string> args;
    std::string up_hex;
  };
  for (const Case& c : {Case{{}, "1b5b41"}, Case{{"ckm"}, "1b4f41"}}) {
    pty::Session session(Probe(c.args));
    ASSERT_TRUE(session.WaitForText(1, 1, "size 40x6", kDeadline)) << session.Dump();
    session.Key(VTERM_KEY_UP);
    EXPECT_TRUE(session.WaitForText(2, 1, c.up_hex, kDeadline)) << session.Dump();
    session.Char('b');
    EXPECT_TRUE(session.WaitFor([&] { return session.bells() == 1; }, kDeadline));
    session.Char('q');
    const auto status = session.WaitExit(kDeadline);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->AsShellStatus(), 3);
  }
}

TEST(PtyHarness, ResizesAndSignals) {
  pty::Session session(Probe({"alt"}));
  ASSERT_TRUE(session.WaitForText(1, 1, "size 40x6", kDeadline)) << session.Dump();
  EXPECT_TRUE(session.alt_screen());
  session.Resize(50, 8);
  EXPECT_TRUE(session.WaitForText(1, 1, "size 50x8", kDeadline)) << session.Dump();
  EXPECT_EQ(session.RowText(8).size(), 50u);

  session.Signal(SIGTERM);
  const auto status = session.WaitExit(kDeadline);
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->exited);
  EXPECT_EQ(status->AsShellStatus(), 128 + SIGTERM);
}

TEST(PtyHarness, RedirectsStandardInputAndError) {
  pty::Options options;
  options.program = "/bin/sh";
  options.args = {"-c", "test -t 0 || echo not a terminal >&2; exit 5"};
  options.stdin_from = pty::Stdin::kDevNull;
  options.capture_stderr = true;
  pty::Session session(options);
  EXPECT_EQ(session.ReadStderr(kDeadline), "not a terminal\n");
  const auto status = session.WaitExit(kDeadline);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->AsShellStatus(), 5);
}

TEST(PtyHarness, BuildsTheEnvironment) {
  pty::Options options;
  options.program = "/bin/sh";
  options.args = {"-c",
                  "printf '%s|%s|%s|%s' \"$TERM\" \"$LANG\" \"$LC_ALL\" \"${COLORTERM-unset}\""};
  options.env["LANG"] = "C";
  options.env["LC_ALL"] = std::nullopt;
  pty::Session session(options);
  ASSERT_TRUE(session.WaitExit(kDeadline));
  EXPECT_EQ(e2e::TrimRight(session.RowText(1)), "xterm-256color|C||unset");
}

}  // namespace

namespace {

// The palette as the emulated terminal keeps it: xterm's sequences and the
// Linux console's, the latter also when a read cuts one in two.
TEST(PtyHarness, FollowsPaletteChangesOfXtermAndTheLinuxConsole) {
  struct Case {
    const char* what;
    const char* output;
    pty::Rgb cell;  // the colour of a cell in palette entry 3
  };
  const Case cases[] = {
      {"xterm's OSC 4", "\\033]4;3;rgb:AA/55/00\\033\\\\\\033[33mX", {0xAA, 0x55, 0x00}},
      {"four hex digits a channel",
       "\\033]4;3;rgb:aaaa/5555/0000\\a\\033[33mX",
       {0xAA, 0x55, 0x00}},
      {"the Linux console's ESC ] P", "\\033]P3aa5500\\033[33mX", {0xAA, 0x55, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pty::Session session(Printf(c.output));
    ASSERT_TRUE(session.WaitExit(kDeadline));
    EXPECT_EQ(session.CellAt(1, 1).ch, "X") << session.Dump();
    EXPECT_EQ(session.CellAt(1, 1).fg, c.cell);
    EXPECT_TRUE(session.palette_changed());
  }
  struct Reset {
    const char* output;
    bool entry_3_reset;
  };
  for (const Reset& reset :
       {Reset{"\\033]104\\a", true}, Reset{"\\033]R", true}, Reset{"\\033]104;1;3\\033\\\\", true},
        Reset{"\\033]104;5\\033\\\\", false}}) {
    SCOPED_TRACE(reset.output);
    pty::Session session(Printf(std::string("\\033]4;3;rgb:AA/55/00\\a") + reset.output + "X"));
    ASSERT_TRUE(session.WaitExit(kDeadline));
    EXPECT_EQ(session.palette_changed(), !reset.entry_3_reset);
    EXPECT_EQ(session.palette_entry(3) == (pty::Rgb{0xAA, 0x55, 0x00}), !reset.entry_3_reset);
    EXPECT_EQ(session.CellAt(1, 1).ch, "X");
  }
  // A terminal that ignores OSC 104, and one that ignores every change.
  for (const pty::PaletteModel model :
       {pty::PaletteModel::kIgnoresReset, pty::PaletteModel::kFixed}) {
    pty::Options options = Printf("\\033]4;3;rgb:AA/55/00\\a\\033]104\\aX");
    options.palette = model;
    pty::Session session(options);
    ASSERT_TRUE(session.WaitExit(kDeadline));
    EXPECT_EQ(session.palette_changed(), model == pty::PaletteModel::kIgnoresReset);
  }
  pty::LinuxPaletteTranslator translator;
  EXPECT_EQ(translator.Filter("a\033]P3aa"), "a");
  EXPECT_EQ(translator.Filter("5500b\033"), "\033]4;3;rgb:aa/55/00\ab");
  EXPECT_EQ(translator.Filter("]Rc"), "\033]104\ac");
}

// A palette entry that reaches the terminal in two reads is set all the
// same, wherever the cut falls, also between the ESC and the '\\' of its
// terminator.
TEST(PtyHarness, TakesAControlStringThatComesInTwoReads) {
  struct Cut {
    const char* first;  // for printf
    std::uint64_t bytes;
  };
  const std::string whole = "\\033]4;3;rgb:AA/55/00\\033\\\\";
  for (const Cut& cut : {Cut{"\\033]4;3;rgb:AA", 12}, Cut{"\\033]4;3;rgb:AA/55/00\\033", 19}}) {
    SCOPED_TRACE(cut.first);
    const std::string first = cut.first;
    // The rest is written only once the harness has read the first part
    // and sent a key.
    pty::Options options;
    options.program = "/bin/sh";
    options.args = {"-c", "stty raw -echo; printf '" + first + "'; head -c 1 >/dev/null; printf '" +
                              whole.substr(first.size()) + "\\033[33mX'"};
    pty::Session session(options);
    ASSERT_TRUE(session.WaitFor([&] { return session.bytes_read() >= cut.bytes; }, kDeadline));
    session.Send("k");
    ASSERT_TRUE(session.WaitExit(kDeadline));
    EXPECT_EQ(session.CellAt(1, 1).ch, "X") << session.Dump();
    EXPECT_EQ(session.palette_entry(3), (pty::Rgb{0xAA, 0x55, 0x00}));
    EXPECT_EQ(session.CellAt(1, 1).fg, (pty::Rgb{0xAA, 0x55, 0x00}));
  }
  pty::OutputMarks marks;
  const auto joined = [](const std::vector<pty::OutputMarks::Piece>& pieces) {
    std::string bytes;
    for (const auto& piece : pieces) bytes += piece.bytes;
    return bytes;
  };
  EXPECT_EQ(joined(marks.Split("a\033]4;3;rgb:AA")), "a");
  EXPECT_EQ(joined(marks.Split("/55/00\033")), "");
  EXPECT_EQ(joined(marks.Split("\\b\033P1$r")), "\033]4;3;rgb:AA/55/00\033\\b");
  EXPECT_EQ(joined(marks.Split("m\033\\\033]0;t\a\033]2;u\033[Hc")),
            "\033P1$rm\033\\\033]0;t\a\033]2;u\033[Hc");
}

// Asked for entries of its palette, the terminal names them as xterm does,
// 16 bits a channel, in the user's theme; one that ignores the palette
// says nothing; Konsole names them from a fixed table, not the theme.
TEST(PtyHarness, NamesPaletteEntriesWhenAsked) {
  for (const pty::PaletteModel model :
       {pty::PaletteModel::kXterm, pty::PaletteModel::kFixed, pty::PaletteModel::kFixedAnswers}) {
    // The answer and libvterm's to DA1, or DA1's alone.
    const std::string length = model == pty::PaletteModel::kFixed ? "7" : "33";
    pty::Options options;
    options.program = "/bin/sh";
    options.args = {"-c", "stty raw -echo; printf '\\033]4;3;?\\033\\\\\\033[c'; head -c " +
                              length + " | od -An -c | tr -d ' \\n'; printf '|'"};
    options.palette = model;
    options.theme = std::vector<pty::Rgb>(16, pty::Rgb{0x12, 0x34, 0x56});
    pty::Session session(options);
    ASSERT_TRUE(session.WaitFor([&] { return session.RowText(1).find('|') != std::string::npos; },
                                kDeadline))
        << session.Dump();
    const std::string answer = e2e::TrimRight(session.RowText(1));
    if (model == pty::PaletteModel::kXterm) {
      EXPECT_EQ(answer, "033]4;3;rgb:1212/3434/5656033\\033[?1;2c|");
    } else if (model == pty::PaletteModel::kFixedAnswers) {
      EXPECT_EQ(answer, "033]4;3;rgb:e0e0/e0e0/0000033\\033[?1;2c|");
    } else {
      EXPECT_EQ(answer, "033[?1;2c|");
    }
  }
}

}  // namespace

// Input judged by when it came: a paste that stalls on a slow link, an Alt
// key that sends a control string's introducer, keys typed while a save
// flushes, the terminal's late answers at the end (also to the palette
// check), and answers forged by typing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;
using std::chrono::milliseconds;

using InputTiming = EditorTest;

constexpr char kPasteNote[] = "PASTE= ignored until it ends. Stalled: wait 2 s, then Esc.";

::testing::AssertionResult Beeped(pty::Session& s, int bells) {
  return Eventually(
      s, [&] { return s.bells() >= bells; }, std::to_string(bells) + " beeps");
}

// Time passes with nothing typed; what the program writes meanwhile is read.
void Pause(pty::Session& s, milliseconds pause) { s.Drain(pause, pause); }

// A key that moves the bar, answered on screen: every key before it has
// been handled.
::testing::AssertionResult HandledUpToHere(pty::Session& s) {
  s.Key(VTERM_KEY_RIGHT);
  return ShowsText(s, 21, 46, kRightHint);
}

// After one edit, a paste stalls for longer than every wait of the key
// decoder, then brings L and S: nothing runs, the edit stays, the file is
// not written, and the hint line says meanwhile that a paste is ignored.
TEST_F(InputTiming, APasteThatStallsStaysInert) {
  const std::string file = DefaultColourFile();
  pty::WriteFile(File("Kelvar.Col"), file);
  pty::Session& s = StartAndWait();
  s.Key(VTERM_KEY_ENTER);
  s.Key(VTERM_KEY_UP);
  s.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(ShowsText(s, 73, 8, " 8"));

  s.Send("\x1b[200~hello");
  ASSERT_TRUE(ShowsText(s, 21, 46, std::string(kPasteNote)));
  Pause(s, milliseconds(2500));  // stalled, as on a slow link
  EXPECT_EQ(s.Text(21, 46, 58), std::string(kPasteNote)) << s.Dump();
  s.Send("xxLxxSxx\x1b[201~");
  ASSERT_TRUE(HandledUpToHere(s));
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(s.Text(73, 8, 2), " 8") << "loaded over the edit\n" << s.Dump();
  EXPECT_EQ(Hex(pty::ReadFile(File("Kelvar.Col")).value_or("missing")), Hex(file))
      << "the paste saved";
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// Alt-X (the usual exit key of DOS programs) sends the introducer of SOS,
// Alt-P of DCS, Alt-] of OSC, Alt-^ of PM, Alt-_ of APC: what is typed in
// the second after it is refused with it, and a key typed on after that
// second is a key, however soon it follows the one before.
TEST_F(InputTiming, AnAltKeyThatBeginsAStringHoldsTheKeysASecondAtMost) {
  pty::Session& s = StartAndWait();
  int bells = 0;
  for (const char introducer : std::string("XP]^_")) {
    SCOPED_TRACE(std::string("Alt-") + introducer);
    s.Send(std::string("\x1b") + introducer);
    Pause(s, milliseconds(600));
    s.Send("S");  // within the second: part of the refused input
    Pause(s, milliseconds(700));
    s.Send("H");
    ASSERT_TRUE(ShowsText(s, 32, 3, "GENERAL HELP")) << "H after Alt-" << introducer;
    EXPECT_EQ(s.bells(), ++bells);
    s.Key(VTERM_KEY_LEFT);  // closes the help
    ASSERT_TRUE(Eventually(
        s, [&] { return s.Text(32, 3, 12) != "GENERAL HELP"; }, "help closed"));
  }
  EXPECT_FALSE(std::filesystem::exists(File("Kelvar.Col"))) << "S was taken as a key";
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0)) << "Esc after Alt-X did not end the program";
}

// While S flushes the file (as slowly as a USB stick), Esc is pressed and
// 200 ms later another key: the Esc is the Esc key, since each byte is
// timed when it comes, not when the program is free to read it.
TEST_F(InputTiming, KeysTypedWhileASaveFlushesAreTimedWhenTheyCame) {
  struct Case {
    const char* what;
    std::string after;  // 200 ms after the Esc
  };
  const Case cases[] = {{"Esc, then x", "x"}, {"Esc, then Down", "\x1b[B"}, {"Esc, Esc", "\x1b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(File("flush.begun"));
    std::filesystem::remove(File("flush.go"));
    pty::Options options = EditorOptions();
    options.program = HUE_HELD_FLUSH_EDITOR;
    pty::Session& s = StartAndWait(options);
    s.Char('s');
    ASSERT_TRUE(Eventually(
        s, [&] { return std::filesystem::exists(File("flush.begun")); }, "the save's flush"));
    s.Key(VTERM_KEY_ESCAPE);
    Pause(s, milliseconds(200));
    s.Send(c.after);
    Pause(s, milliseconds(100));
    pty::WriteFile(File("flush.go"), "");
    EXPECT_TRUE(Exits(s, 0)) << "the Esc was no Esc key";
    EXPECT_EQ(s.bells(), 0);
  }
}

// Over a slow link the answers to the start-up questions come late. Esc
// right away: the program reads them before it gives the terminal back, so
// that the shell (here one that stays a while) does not echo them.
TEST_F(InputTiming, LateAnswersAreReadBeforeTheEnd) {
  pty::Options options = EditorOptions();
  options.answers = false;  // the test answers, late
  options.args = {"-c", "\"$0\"; sleep 2", options.program};
  options.program = "/bin/sh";
  pty::Session& s = StartAndWait(options);
  s.Key(VTERM_KEY_ESCAPE);
  Pause(s, milliseconds(150));
  s.Send("\x1b[?0u\x1b[?62;22c");
  ASSERT_TRUE(Eventually(
      s, [&] { return !s.alt_screen(); }, "the end"));
  s.Drain(milliseconds(500), milliseconds(300));
  const std::string shown = ScreenText(s);
  EXPECT_EQ(shown.find("62;22c"), std::string::npos) << "echoed on the shell\n" << s.Dump();
  EXPECT_EQ(shown.find("?0u"), std::string::npos) << "echoed on the shell\n" << s.Dump();
  EXPECT_TRUE(Exits(s, 0));
}

// The same for every question asked after the first frame (the keyboard
// protocol, the device attributes, and the cursor position behind the
// repeat and width probes), answered in the order asked, each on its own as
// a slow link may bring them.
TEST_F(InputTiming, LateAnswersToEveryQuestionAreReadBeforeTheEnd) {
  pty::Options options = EditorOptions();
  options.answers = false;  // the test answers, late
  options.args = {"-c", "\"$0\"; sleep 2", options.program};
  options.program = "/bin/sh";
  pty::Session& s = Start(options);
  s.Record(true);
  ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << s.Dump();
  s.Key(VTERM_KEY_ESCAPE);
  struct Answer {
    std::string question, answer;
  };
  const Answer answers[] = {
      {"\x1b[?u", "\x1b[?0u"}, {"\x1b[c", "\x1b[?62;22c"}, {"\x1b[6n", "\x1b[2;5R"}};
  std::vector<std::string> late;
  for (std::size_t at = 0; at < s.output().size(); ++at) {
    for (const Answer& a : answers) {
      if (s.output().compare(at, a.question.size(), a.question) == 0) late.push_back(a.answer);
    }
  }
  ASSERT_GE(late.size(), 3u) << "fewer questions than the keyboard's and a cursor position";
  for (const std::string& answer : late) {
    Pause(s, milliseconds(60));
    s.Send(answer);
  }
  ASSERT_TRUE(Eventually(
      s, [&] { return !s.alt_screen(); }, "the end"));
  s.Drain(milliseconds(500), milliseconds(300));
  EXPECT_EQ(ScreenText(s).find("^["), std::string::npos) << "echoed on the shell\n" << s.Dump();
  EXPECT_TRUE(Exits(s, 0));
}

// Where the palette is set, one changed entry is asked for again to see
// that the change shows. Over a slow link its answer comes after a quick
// Esc: the program reads it before it gives the terminal back, as it reads
// the start-up answers, so that the shell does not echo it.
TEST_F(InputTiming, ALatePaletteCheckAnswerIsReadBeforeTheEnd) {
  pty::Options options = EditorOptions();
  options.env["TERM"] = "xterm";
  options.answers = false;  // the test answers, the check's answer late
  options.args = {"-c", "\"$0\"; sleep 2", options.program};
  options.program = "/bin/sh";
  pty::Session& s = Start(options);
  s.Record(true);
  ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << s.Dump();
  std::string answers;
  for (int index = 0; index < 16; ++index) {  // every entry a grey, no VGA colour
    answers += "\x1b]4;" + std::to_string(index) + ";rgb:1010/1010/1010\x07\x1b[?62;22c";
  }
  s.Send(answers + "\x1b[?62;22c");            // the last for the keyboard question
  constexpr char kCheck[] = "\x1b]4;0;?\x07";  // entry 0, black once changed
  ASSERT_TRUE(Eventually(
      s,
      [&] {
        const std::size_t first = s.output().find(kCheck);
        return first != std::string::npos &&
               s.output().find(kCheck, first + 1) != std::string::npos;
      },
      "the palette check"));
  s.Key(VTERM_KEY_ESCAPE);
  Pause(s, milliseconds(150));
  s.Send("\x1b]4;0;rgb:0000/0000/0000\x07\x1b[?62;22c");
  ASSERT_TRUE(Eventually(
      s, [&] { return !s.alt_screen(); }, "the end"));
  s.Drain(milliseconds(500), milliseconds(300));
  const std::string shown = ScreenText(s);
  EXPECT_EQ(shown.find("rgb:"), std::string::npos) << "echoed on the shell\n" << s.Dump();
  EXPECT_EQ(shown.find("62;22c"), std::string::npos) << "echoed on the shell\n" << s.Dump();
  EXPECT_TRUE(Exits(s, 0));
}

// Where the terminal answers nothing, typed bytes shaped as a palette answer
// and a device-attributes answer, with a key in the same read: the typed
// colour is never written back; every entry ends as the terminal's own.
TEST_F(InputTiming, ATypedPaletteAnswerIsNotGivenBack) {
  const std::vector<pty::Rgb> theme = {
      {0x10, 0x10, 0x10}, {0xc0, 0x20, 0x20}, {0x20, 0xc0, 0x20}, {0xc0, 0xc0, 0x20},
      {0x20, 0x20, 0xc0}, {0xc0, 0x20, 0xc0}, {0x20, 0xc0, 0xc0}, {0xc0, 0xc0, 0xc0},
      {0x60, 0x60, 0x60}, {0xff, 0x60, 0x60}, {0x60, 0xff, 0x60}, {0xff, 0xff, 0x60},
      {0x60, 0x60, 0xff}, {0xff, 0x60, 0xff}, {0x60, 0xff, 0xff}, {0xf0, 0xf0, 0xf0}};
  pty::Options options = EditorOptions();
  options.env["TERM"] = "xterm";
  options.theme = theme;
  options.answers = false;
  pty::Session& s = Start(options);
  ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << s.Dump();
  s.Send("q\x1b]4;3;rgb:dead/beef/cafe\x07\x1b[?62;22c");
  ASSERT_TRUE(Beeped(s, 1));
  ASSERT_TRUE(HandledUpToHere(s));
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  for (int index = 0; index < 16; ++index) {
    EXPECT_EQ(s.palette_entry(index), theme[static_cast<std::size_t>(index)])
        << "entry " << index << " is " << pty::ToString(s.palette_entry(index));
  }
}

}  // namespace

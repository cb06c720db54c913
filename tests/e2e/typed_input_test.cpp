// Input that comes faster than the program handles it: keys typed ahead in
// bursts, sequences split between two reads, and pastes. None of it may be
// taken for Esc, and pasted text must not run commands.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

using TypedInput = EditorTest;

// Each refused key beeps for 50 ms; a burst of them keeps the program busy
// for seconds.
constexpr std::chrono::milliseconds kBurstDeadline{60000};
constexpr char kF1[] = "\x1bOP";
constexpr char kRightHint[] = "RIGHT= move selection bar Right.                          ";

std::string Times(int count, const std::string& text) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

::testing::AssertionResult Beeped(pty::Session& s, int bells) {
  return Eventually(
      s, [&] { return s.bells() >= bells; }, std::to_string(bells) + " beeps", kBurstDeadline);
}

// A key that moves the bar, answered on screen: every key before it has
// been handled.
::testing::AssertionResult HandledUpToHere(pty::Session& s) {
  s.Key(VTERM_KEY_RIGHT);
  return ShowsText(s, 21, 46, kRightHint, kBurstDeadline);
}

// A function key held down: far more bytes than one read takes, handled
// for seconds. Each is one refused key, and none ends the program.
TEST_F(TypedInput, BurstOfFunctionKeysIsRefusedKeyByKey) {
  pty::Session& s = StartAndWait();
  s.Send(Times(86, kF1));
  ASSERT_TRUE(Beeped(s, 86));
  ASSERT_TRUE(HandledUpToHere(s));
  EXPECT_EQ(s.bells(), 86);
  EXPECT_TRUE(s.Running());
  EXPECT_TRUE(s.alt_screen());
  EXPECT_FALSE(std::filesystem::exists(File("AutoSave.Col")));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// The terminal's bytes of one key arrive in two writes while the program
// is still busy with keys typed before: the key is whole. Both parts come
// at once, as a key's bytes do; a pause of the Esc timeout between them
// would make the first a real Esc, since every byte is judged by when it
// came, busy or not.
TEST_F(TypedInput, SequenceSplitAcrossReadsWhileBusyIsOneKey) {
  pty::Session& s = StartAndWait();
  s.Send(Times(80, "k"));
  ASSERT_TRUE(Beeped(s, 1));  // the first read is in, the rest takes 4 s
  s.Send("\x1b");
  s.Send("OP");
  ASSERT_TRUE(Beeped(s, 81));
  ASSERT_TRUE(HandledUpToHere(s));
  EXPECT_EQ(s.bells(), 81);
  EXPECT_TRUE(s.Running());
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// Esc typed ahead behind other keys is still Esc once its silence has come.
TEST_F(TypedInput, EscTypedAheadEndsTheSessionAfterTheKeysBeforeIt) {
  pty::Session& s = StartAndWait();
  s.Send(Times(5, "k") + "\x1b");
  ASSERT_TRUE(Exits(s, 0, kBurstDeadline));
  EXPECT_EQ(s.bells(), 5);
  EXPECT_TRUE(std::filesystem::exists(File("AutoSave.Col")));
}

// After an unsaved edit, a pasted word with L and S in it: one refused
// key, the edit stays and the file is not written. The terminal brackets
// pastes only while the program's screen is up.
TEST_F(TypedInput, PasteIsOneRefusedKeyAndRunsNoCommand) {
  const std::string file = DefaultColourFile();
  pty::WriteFile(File("Kelvar.Col"), file);
  pty::Session& s = StartAndWait();
  EXPECT_TRUE(s.bracketed_paste());
  s.Key(VTERM_KEY_ENTER);
  s.Key(VTERM_KEY_UP);
  s.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(ShowsText(s, 73, 8, " 8"));

  s.Paste("glass");
  ASSERT_TRUE(Beeped(s, 1));
  ASSERT_TRUE(HandledUpToHere(s));
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(s.Text(73, 8, 2), " 8") << s.Dump();
  EXPECT_EQ(Hex(pty::ReadFile(File("Kelvar.Col")).value_or("missing")), Hex(file));

  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  EXPECT_FALSE(s.bracketed_paste());
}

// Bracketed paste by the terminfo entry's own strings, else xterm's on a
// terminal that switches its alternate screen as xterm does; none where
// neither says the terminal takes it.
TEST_F(TypedInput, BracketedPasteWhereTheTerminalTakesIt) {
  struct Case {
    const char* term;
    bool bracketed;
  };
  for (const Case& c : {Case{"xterm-256color", true}, Case{"screen", true}, Case{"linux", false},
                        Case{"vt100", false}}) {
    SCOPED_TRACE(c.term);
    pty::Options options = EditorOptions();
    options.env["TERM"] = c.term;
    pty::Session& s = Start(options);
    ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
    EXPECT_EQ(s.bracketed_paste(), c.bracketed);
    s.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(Exits(s, 0));
    EXPECT_FALSE(s.bracketed_paste());
  }
}

// A signal or a crash gives the terminal back with bracketed paste off.
TEST_F(TypedInput, SignalsAndCrashesSwitchBracketedPasteOff) {
  for (const int sig : {SIGTERM, SIGSEGV}) {
    SCOPED_TRACE(sig);
    pty::Session& s = StartAndWait();
    ASSERT_TRUE(s.bracketed_paste());
    s.Signal(sig);
    ASSERT_TRUE(s.WaitExit(kDeadline));
    EXPECT_FALSE(s.bracketed_paste());
    EXPECT_FALSE(s.alt_screen());
  }
}

}  // namespace

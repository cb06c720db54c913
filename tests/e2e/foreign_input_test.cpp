// Input that no key pressed must run no command: the reproductions of an
// adversarial run, each on an idle program at 80 x 50, TERM=xterm-256color.
// S would write Kelvar.Col over the file, L would read it again over an
// unsaved edit, H would open the help window; none of them may happen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;
using std::chrono::milliseconds;

// A burst of refused keys beeps for 50 ms each.
constexpr milliseconds kBusyDeadline{30000};

std::string Times(int count, const std::string& text) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// Bytes sent in one write after a pause (in ms) with nothing sent.
struct Step {
  int pause_ms;
  std::string bytes;
};

// Lets `ms` pass on the terminal's clock, reading the output meanwhile.
void Pause(pty::Session& s, int ms) {
  if (ms > 0) s.WaitFor([] { return false; }, milliseconds(ms));
}

void Play(pty::Session& s, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    Pause(s, step.pause_ms);
    s.Send(step.bytes);
  }
}

class ForeignInput : public EditorTest {
 protected:
  // The default file as Kelvar.Col, and the first cell edited from 7 to 8
  // and not saved: S would write the file, L would put the 7 back.
  pty::Session& StartWithUnsavedEdit() { return StartWithUnsavedEdit(EditorOptions()); }
  pty::Session& StartWithUnsavedEdit(pty::Options options) {
    pty::WriteFile(File("Kelvar.Col"), DefaultColourFile());
    pty::Session& s = StartAndWait(std::move(options));
    s.Key(VTERM_KEY_ENTER);
    s.Key(VTERM_KEY_UP);
    s.Key(VTERM_KEY_ENTER);
    EXPECT_TRUE(ShowsText(s, 73, 8, " 8"));
    EXPECT_TRUE(ShowsText(s, 21, 46, kEnterHint));
    return s;
  }

  // A key with a known effect, after whatever was sent: once it shows, all
  // before it was handled. Then no command has run: the program goes on,
  // the file is as it was, the edit is still there, no window is open.
  ::testing::AssertionResult NothingRan(pty::Session& s, const std::string& what,
                                        milliseconds deadline = kBusyDeadline) {
    left_ = !left_;
    s.Key(left_ ? VTERM_KEY_LEFT : VTERM_KEY_RIGHT);
    const int bar_column = left_ ? 59 : 73;
    const bool moved = s.WaitFor(
        [&] {
          return s.Text(21, 46, 58) == (left_ ? kLeftHint : kRightHint) &&
                 HasColours(s, bar_column, 8, kYellow, kBlack);
        },
        deadline);
    if (!s.Running()) return ::testing::AssertionFailure() << what << " ended the program";
    if (!moved) {
      return ::testing::AssertionFailure() << "the " << (left_ ? "Left" : "Right") << " key after "
                                           << what << " had no effect in time\n"
                                           << s.Dump();
    }
    if (pty::ReadFile(File("Kelvar.Col")) != DefaultColourFile()) {
      return ::testing::AssertionFailure() << what << " wrote Kelvar.Col";
    }
    if (s.Text(73, 8, 2) != " 8") {
      return ::testing::AssertionFailure() << what << " read Kelvar.Col again\n" << s.Dump();
    }
    return ::testing::AssertionSuccess();
  }

  // At most one beep since `bells`.
  ::testing::AssertionResult AtMostOneBeep(pty::Session& s, int bells, const std::string& what) {
    s.Drain(milliseconds(200), milliseconds(80));
    if (s.bells() - bells <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " beeped " << s.bells() - bells << " times";
  }

  bool left_ = false;
};

// Past 256 bytes of a CSI or 4,096 of an OSC the rest was read
// as typed keys. A control string of any length is one foreign input.
TEST_F(ForeignInput, OverLongControlStringsAreOneInput) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"CSI of 255 digits then S", "\x1b[" + std::string(255, '1') + "S"},
      {"CSI of 257 digits then S", "\x1b[" + std::string(257, '1') + "S"},
      {"CSI of 257 digits then L", "\x1b[" + std::string(257, '1') + "L"},
      {"OSC of 4,097 bytes then S and BEL", "\x1b]" + std::string(4097, 'x') + "S\a"},
      {"CSI of 10,000 digits then L", "\x1b[" + std::string(10000, '1') + "L"},
      {"DCS of 10,000 bytes with S and L", "\x1bP" + Times(5000, "SL") + "\x1b\\"},
  };
  pty::Session& s = StartWithUnsavedEdit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int bells = s.bells();
    s.Send(c.bytes);
    ASSERT_TRUE(NothingRan(s, c.what));
    EXPECT_TRUE(AtMostOneBeep(s, bells, c.what));
  }
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// A control sequence with '$' among its intermediate bytes after one
// parameter was read as rxvt's Shift key (CSI 2 $ is Shift-Ins) and its
// final byte as a typed key. It is one foreign input; rxvt's key alone is
// still one refused key.
TEST_F(ForeignInput, ASequenceWithADollarIntermediateIsOneInput) {
  pty::Session& s = StartWithUnsavedEdit();
  for (const char* bytes : {"\x1b[1$S", "\x1b[70521$!l", "\x1b[2$ L", "\x1b[2$"}) {
    SCOPED_TRACE(bytes + 1);
    const int bells = s.bells();
    s.Send(bytes);
    ASSERT_TRUE(NothingRan(s, bytes + 1));
    EXPECT_TRUE(AtMostOneBeep(s, bells, bytes + 1));
  }
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// A 600-byte CSI was some 344 refused keys: 17 s of beeps during which no
// key was read. Now one beep at most, and the next key is read at once.
TEST_F(ForeignInput, ALongControlStringCostsOneBeepAtMost) {
  pty::Session& s = StartWithUnsavedEdit();
  const int bells = s.bells();
  s.Send("\x1b[" + std::string(598, '1') + "~");
  const auto sent = pty::Clock::now();
  ASSERT_TRUE(NothingRan(s, "a 600-byte CSI"));
  EXPECT_LT(pty::Clock::now() - sent, milliseconds(2000));
  EXPECT_TRUE(AtMostOneBeep(s, bells, "a 600-byte CSI"));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// A pause of 50 ms inside a sequence split it, and its tail ran as
// keys. Once the byte after ESC shows that a sequence has begun, its end is
// waited for a second.
TEST_F(ForeignInput, ASequenceSplitInTransitIsStillOneKey) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"ESC O, 50 ms, S (a split F4)", {{0, "\x1bO"}, {50, "S"}}},
      {"ESC [, 50 ms, H (a split Home)", {{0, "\x1b["}, {50, "H"}}},
      {"a paste whose start marker is split by 50 ms", {{0, "\x1b[20"}, {50, "0~S\x1b[201~"}}},
      {"ESC O, 400 ms, S", {{0, "\x1bO"}, {400, "S"}}},
      {"a paste split all over",
       {{0, "\x1b["}, {300, "200"}, {300, "~L"}, {300, "S\x1b[2"}, {300, "01~"}}},
  };
  pty::Session& s = StartWithUnsavedEdit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int bells = s.bells();
    Play(s, c.steps);
    ASSERT_TRUE(NothingRan(s, c.what));
    EXPECT_TRUE(AtMostOneBeep(s, bells, c.what));
  }
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// An Esc just before a paste made the paste's text run as keys.
// The paste is inert whatever comes before it; the Esc is the Esc key.
TEST_F(ForeignInput, AnEscJustBeforeAPasteLeavesThePasteInert) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"ESC ESC [200~ S ESC [201~ in one write", {{0, "\x1b\x1b[200~S\x1b[201~"}}},
      {"ESC, 20 ms, a paste holding S", {{0, "\x1b"}, {20, "\x1b[200~S\x1b[201~"}}},
      {"ESC, 20 ms, a paste holding L", {{0, "\x1b"}, {20, "\x1b[200~L\x1b[201~"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pty::Session& s = StartWithUnsavedEdit();
    Play(s, c.steps);
    ASSERT_TRUE(Exits(s, 0)) << "the Esc was lost";
    EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), DefaultColourFile())
        << "the paste wrote Kelvar.Col";
    // The edit was not read over: it is in the autosave.
    const auto autosave = pty::ReadFile(File("AutoSave.Col"));
    ASSERT_TRUE(autosave.has_value());
    EXPECT_NE(*autosave, DefaultColourFile());
  }
}

// The decoder's clock ran only while the program waited for a key,
// so bytes that came while it beeped were judged by their order, not by
// when they came. Each refused key (K, k) beeps for 50 ms.
TEST_F(ForeignInput, BytesThatComeDuringBeepsAreJudgedByWhenTheyCame) {
  {
    SCOPED_TRACE("KKKK ESC, 100 ms, K: the Esc had 100 ms of silence behind it");
    pty::Session& s = StartWithUnsavedEdit();
    Play(s, {{0, "KKKK\x1b"}, {100, "K"}});
    ASSERT_TRUE(Exits(s, 0, kBusyDeadline)) << "the Esc was lost";
    EXPECT_EQ(s.bells(), 4);
  }
  // The same bytes at the same times on an idle program and on a busy one
  // do the same. ESC [, 103 ms, h is CSI h, one refused key: no help
  // window on either.
  for (const std::string& before : {std::string(), std::string("KKKK")}) {
    SCOPED_TRACE(before.empty() ? "idle, 103 ms" : "busy, 103 ms");
    pty::Session& s = StartWithUnsavedEdit();
    Play(s, {{0, before + "\x1b["}, {103, "h"}});
    ASSERT_TRUE(NothingRan(s, "ESC [, 103 ms, h"));
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0, kBusyDeadline));
  }
  // ESC [ cut by more than a second is refused, and the h after it opens
  // the help window, on either.
  for (const std::string& before : {std::string(), Times(30, "k")}) {
    SCOPED_TRACE(before.empty() ? "idle" : "busy for 1.5 s");
    pty::Session& s = StartWithUnsavedEdit();
    Play(s, {{0, before + "\x1b["}, {1100, "h"}});
    EXPECT_TRUE(ShowsText(s, 32, 3, "GENERAL HELP", kBusyDeadline));
    s.Char('x');  // closes the window
    ASSERT_TRUE(Eventually(
        s, [&] { return s.Text(32, 3, 12) != "GENERAL HELP"; }, "the help window closed"));
    ASSERT_TRUE(NothingRan(s, "the help window"));
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0, kBusyDeadline));
  }
}

// Bytes that come while the program draws after a signal (here a resize
// whose frame the terminal does not take yet) are judged from when the
// input was last seen empty, not from when the drawing ended: the B of a
// Down key split after ESC [ still ends that key, although the drawing
// took longer than the sequence wait.
TEST_F(ForeignInput, BytesThatComeWhileASignalIsHandledAreJudgedByWhenTheyCame) {
  pty::Session& s = StartWithUnsavedEdit();
  s.HoldOutput(true);
  s.Send("\x1b[");
  Pause(s, 20);
  s.Resize(81, 50);  // SIGWINCH: a whole frame, which waits for the terminal
  Pause(s, 20);
  s.Send("B");
  Pause(s, 1500);
  s.HoldOutput(false);
  EXPECT_TRUE(ShowsText(s, 21, 46, kDownHint));
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 73, 9, kYellow, kBlack); }, "the bar on row 9"));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// A paste whose text ends in ESC, or in the start of a sequence,
// just before its end marker. The marker still ends it: the key typed
// right after the paste is a key.
TEST_F(ForeignInput, APasteEndingInEscEndsAtItsMarker) {
  pty::Session& s = StartWithUnsavedEdit();
  for (const std::string text : {"S\x1b", "L\x1b[", "S\x1b[20", "\x1b\x1b"}) {
    SCOPED_TRACE(text);
    const int bells = s.bells();
    s.Send("\x1b[200~" + text + "\x1b[201~");
    ASSERT_TRUE(NothingRan(s, "the paste"));
    EXPECT_TRUE(AtMostOneBeep(s, bells, "the paste"));
  }
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// The width question's answers are taken as such only when whole and
// exactly what was asked (row 2, a column of the terminal). On a terminal
// that never answers, an answer is expected all along: ESC ESC [5;10R is
// then no answer but Alt with a sequence of no key, one refused key, and
// the program goes on. An Esc typed just before a real answer is the Esc
// key.
TEST_F(ForeignInput, OnlyTheAnswerAskedForIsTakenAsOne) {
  pty::Options options = EditorOptions();
  options.cursor_reports = pty::CursorReports::kNever;
  pty::Session& s = StartWithUnsavedEdit(options);
  ASSERT_GT(s.position_requests(), 0);
  for (const char* bytes : {"\x1b\x1b[5;10R", "\x1b[5;10R", "\x1b[2;81R", "\x1b[2;0R"}) {
    SCOPED_TRACE(bytes + 1);
    const int bells = s.bells();
    s.Send(bytes);
    ASSERT_TRUE(NothingRan(s, bytes + 1));
    EXPECT_TRUE(AtMostOneBeep(s, bells, bytes + 1));
  }
  s.Send("\x1b\x1b[2;10R");
  EXPECT_TRUE(Exits(s, 0));
}

}  // namespace

// Input that no key pressed must run no command: the reproductions of an
// adversarial run, each on an idle program at 80 x 50, TERM=xterm-256color.
// S would write Kelvar.Col over the file, L would read it again over an
// unsaved edit, H would open the help window; none of them may happen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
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

class ForeignInput : public EditorTest {
 protected:
  // The default file as Kelvar.Col, and the first cell edited from 7 to 8
  // and not saved: S would write the file, L would put the 7 back.
  pty::Session& StartWithUnsavedEdit() {
    pty::WriteFile(File("Kelvar.Col"), DefaultColourFile());
    pty::Session& s = StartAndWait();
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

// Fault 1: past 256 bytes of a CSI or 4,096 of an OSC the rest was read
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

}  // namespace

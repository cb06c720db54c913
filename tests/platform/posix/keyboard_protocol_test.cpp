// The keyboard protocol's negotiation: who is asked, and what each stage
// of the session sends once the answer is, or is not, in.
#include "platform/posix/keyboard_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Question = KeyDecoder::Question;

TEST(KeyboardProtocol, OnlyATerminalOfEcma48SequencesIsAskedAndOnce) {
  struct Case {
    const char* what;
    const char* move_pattern;
    std::string bytes;
    // The answers to wait for, in the order their questions stand in bytes: for xterm ESC [ ? u
    // asks for the keyboard flags and ESC [ c for the device attributes.
    std::vector<Question> awaited;
  };
  const Case cases[] = {
      {"xterm's cup",
       "\033[%i%p1%d;%p2%dH",
       "\033[?u\033[c",
       {Question::kKeyboardFlags, Question::kDeviceAttributes}},
      {"a VT52's", "\033Y%p1%' '%+%c%p2%' '%+%c", "", {}},
      {"no cup at all", "", "", {}},
  };
  for (const Case& c : cases) {
    KeyboardProtocol keyboard;
    EXPECT_FALSE(keyboard.asked()) << c.what;
    const TerminalQuestions asked = keyboard.Ask(c.move_pattern);
    EXPECT_EQ(asked.bytes, c.bytes) << c.what;
    EXPECT_EQ(asked.awaited, c.awaited) << c.what;
    // True in the two rows that send nothing as well, so asked() tells that Ask has run, not that
    // a question went out.
    EXPECT_TRUE(keyboard.asked()) << c.what;
  }
}

TEST(KeyboardProtocol, TheFlagIsPushedOnlyOnceKnownAndPoppedOnlyWherePushed) {
  struct Case {
    const char* what;
    bool answered_before_entering;
    bool answered_on_screen;
    std::string enter, push_now, leave, crash_pop;
  };
  const Case cases[] = {
      {"no answer", false, false, "", "", "", ""},
      {"answered before the screen came up", true, false, "\033[>1u", "", "\033[<u", "\033[<u"},
      {"answered on the program's screen", false, true, "", "\033[>1u", "\033[<u", "\033[<u"},
  };
  for (const Case& c : cases) {
    KeyboardProtocol keyboard;
    // A pattern that begins with ESC [, so the questions are sent; the rows differ only in when
    // the answer comes.
    keyboard.Ask("\033[H");
    if (c.answered_before_entering) {
      EXPECT_TRUE(keyboard.TakeAnswer()) << c.what;
    }
    EXPECT_EQ(keyboard.Enter(), c.enter) << c.what;
    std::string pushed;
    // TakeAnswer runs only in the row answered on screen, after Enter; elsewhere pushed stays
    // empty.
    if (c.answered_on_screen && keyboard.TakeAnswer()) pushed = keyboard.PushNow();
    EXPECT_EQ(pushed, c.push_now) << c.what;
    // Read before Leave, which must still return the pop afterwards: CrashPop does not use it up.
    EXPECT_EQ(keyboard.CrashPop(), c.crash_pop) << c.what;
    EXPECT_EQ(keyboard.Leave(), c.leave) << c.what;
    EXPECT_EQ(keyboard.Leave(), "") << c.what << ": popped once";
    // Taking the pop leaves the answer known; a crash_pop that isn't empty marks the rows that
    // were answered.
    EXPECT_EQ(keyboard.known(), !c.crash_pop.empty()) << c.what;
  }
}

TEST(KeyboardProtocol, OnlyTheFirstAnswerCounts) {
  KeyboardProtocol keyboard;
  EXPECT_TRUE(keyboard.TakeAnswer());
  EXPECT_FALSE(keyboard.TakeAnswer()) << "a second answer pushes nothing more";
}

}  // namespace

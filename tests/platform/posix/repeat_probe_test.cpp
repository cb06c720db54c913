// The question that finds out whether the terminal repeats a character on
// rep: the bytes it sends for xterm's strings, and what each answer makes
// of it.
#include "platform/posix/repeat_probe.h"

#include <gtest/gtest.h>

namespace {

constexpr char kRep[] = "%p1%c\x1b[%p2%{1}%-%db";  // xterm-256color's
constexpr char kCup[] = "\x1b[%i%p1%d;%p2%dH";
constexpr char kU7[] = "\x1b[6n";

TEST(RepeatProbe, WritesACharacterAndItsRepeatThenAsksWhereTheCursorIs) {
  EXPECT_EQ(RepeatProbe(kRep, kCup, kU7, 1).bytes(), "\x1b[2;1Hx\x1b[3b\x1b[6n");
  struct Missing {
    const char *rep, *cup, *u7;
  };
  for (const Missing& m :
       {Missing{"", kCup, kU7}, Missing{kRep, "", kU7}, Missing{kRep, kCup, ""}}) {
    EXPECT_EQ(RepeatProbe(m.rep, m.cup, m.u7, 1).bytes(), "") << "nothing to ask with";
  }
}

TEST(RepeatProbe, OnlyACursorPastTheRepeatedCellsShowsThatTheTerminalRepeats) {
  const RepeatProbe probe(kRep, kCup, kU7, 1);
  struct Case {
    CursorPosition at;
    bool repeats;
  };
  const Case cases[] = {
      {{2, 5}, true},                    // x and three more
      {{2, 2}, false},                   // urxvt: the repeat ignored
      {{2, 3}, false},                   // some other count
      {{2, 8}, false}, {{3, 5}, false},  // another line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(probe.Repeats(c.at), c.repeats) << c.at.row << ";" << c.at.column;
  }
}

}  // namespace

// The terminal's own palette, as it names it: which answers are taken, and
// the bytes that put it back.
#include "platform/posix/palette_answers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(PaletteAnswers, OneQuestionASequenceForEachEntry) {
  const std::string questions = PaletteQuestions();
  // Ended by BEL, so that urxvt ends its answers with BEL too.
  EXPECT_TRUE(questions.starts_with("\033]4;0;?\a\033]4;1;?\a")) << questions;
  EXPECT_TRUE(questions.ends_with("\033]4;15;?\a")) << questions;
  EXPECT_EQ(questions.size(), 10 * 8 + 6 * 9u);
}

TEST(PaletteAnswers, OnlyAnEntryNamedInRgbFormIsTaken) {
  struct Case {
    const char* osc;
    std::optional<PaletteAnswer> answer;
  };
  const Case cases[] = {
      {"4;0;rgb:0000/0000/0000", PaletteAnswer{0, "rgb:0000/0000/0000"}},  // xterm, 16 bits
      {"4;15;rgb:ff/ff/ff", PaletteAnswer{15, "rgb:ff/ff/ff"}},            // 8 bits
      {"4;7;rgb:E5E5/e5/c", PaletteAnswer{7, "rgb:E5E5/e5/c"}},            // mixed, as sent
      {"4;16;rgb:ff/ff/ff", std::nullopt},                                 // not ours
      {"4;-1;rgb:ff/ff/ff", std::nullopt},
      {"4;100;rgb:ff/ff/ff", std::nullopt},
      {"4;;rgb:ff/ff/ff", std::nullopt},
      {"4;3;?", std::nullopt},  // the question echoed
      {"4;3;#ffffff", std::nullopt},
      {"4;3;rgba:ff/ff/ff/ff", std::nullopt},
      {"4;3;rgb:fffff/ff/ff", std::nullopt},      // more than 16 bits
      {"4;3;rgb:ff/ff", std::nullopt},            // two channels
      {"4;3;rgb:ff//ff", std::nullopt},           // an empty one
      {"4;3;rgb:ff/ff/ff;", std::nullopt},        // something after
      {"4;3;rgb:ff/gg/ff", std::nullopt},         // not hex
      {"4;3;rgb:ff/ff/ff\033[2J", std::nullopt},  // controls must never be sent back
      {"10;rgb:ff/ff/ff", std::nullopt},
      {"104;3", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadPaletteAnswer(c.osc), c.answer) << c.osc;
  }
}

TEST(PaletteAnswers, NamedEntriesComeBackExactlyTheOthersByTheirOwnReset) {
  OwnPalette own;
  EXPECT_EQ(own.Known(), 0);
  own.Take({1, "rgb:cdcd/0000/0000"});
  own.Take({0, "rgb:dead/beef/cafe"});  // asked before the one answered: no answer
  own.Take({15, "rgb:ff/ff/ff"});
  own.Take({1, "rgb:cccc/0000/0000"});  // named again: it was asked once
  own.Take({15, "rgb:dead/beef/cafe"});
  EXPECT_EQ(own.Known(), 2);
  std::string want = "\033]104;0\033\\\033]4;1;rgb:cdcd/0000/0000\033\\";
  for (int index = 2; index < 15; ++index) want += "\033]104;" + std::to_string(index) + "\033\\";
  want += "\033]4;15;rgb:ff/ff/ff\033\\";
  EXPECT_EQ(own.GiveBack(), want);
}

}  // namespace

// The terminal's own palette, as it names it: which answers are taken, and
// the bytes that put it back.
#include "platform/posix/palette_answers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(PaletteAnswers, OneQuestionASequenceForEachEntry) {
  const std::string questions = PaletteQuestions();
  // Ended by BEL, so that urxvt ends its answers with BEL too; each followed
  // by the device-attributes request, whose answer marks where the answer
  // to it would have come.
  EXPECT_TRUE(questions.starts_with("\033]4;0;?\a\033[c\033]4;1;?\a\033[c")) << questions;
  EXPECT_TRUE(questions.ends_with("\033]4;15;?\a\033[c")) << questions;
  EXPECT_EQ(questions.size(), 10 * 11 + 6 * 12u);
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
      {"4;rgb:8a8a/1f1f/3333", std::nullopt},  // no entry, and no question before it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadPaletteAnswer(c.osc), c.answer) << c.osc;
  }
}

// tmux 3.3a names no entry: its answer is the one to the question it
// follows. An answer that names one keeps its own.
TEST(PaletteAnswers, AnAnswerWithoutItsEntryIsTheQuestionsBeforeIt) {
  struct Case {
    const char* osc;
    int asked;
    std::optional<PaletteAnswer> answer;
  };
  const Case cases[] = {
      {"4;rgb:8a8a/1f1f/3333", 1, PaletteAnswer{1, "rgb:8a8a/1f1f/3333"}},
      {"4;rgb:8a8a/1f1f/3333", 15, PaletteAnswer{15, "rgb:8a8a/1f1f/3333"}},
      {"4;rgb:8a8a/1f1f/3333", 16, std::nullopt},  // past the questions
      {"4;rgb:8a8a/1f1f/3333", -1, std::nullopt},
      {"4;rgb:8a8a/1f1f/3333;", 1, std::nullopt},
      {"4;rgb:ff/ff/ff\033[2J", 1, std::nullopt},
      {"4;rgb:", 1, std::nullopt},
      {"4;3;rgb:ff/ff/ff", 1, PaletteAnswer{3, "rgb:ff/ff/ff"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadPaletteAnswer(c.osc, c.asked), c.answer) << c.osc << " after " << c.asked;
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

// The question that finds out whether the terminal draws the glyphs of
// ambiguous width one cell wide: the bytes it sends for xterm's strings, and
// what the answers make of it.
#include "platform/posix/width_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// xterm-256color's strings, as terminfo holds them.
const ProbeStrings kXterm{"\x1b[%i%p1%d;%p2%dH", "\x1b(0", "\x1b(B", "\x1b[6n"};

TEST(WidthProbe, AsksOnlyTerminalsThatAnswerInTheKnownForm) {
  EXPECT_TRUE(AnswersInKnownForm("\x1b[6n", "\x1b[%i%d;%dR"));
  EXPECT_FALSE(AnswersInKnownForm("", "\x1b[%i%d;%dR"));  // vte-256color has neither
  EXPECT_FALSE(AnswersInKnownForm("\x1b[6n", ""));
  EXPECT_FALSE(AnswersInKnownForm("\x1b[6n", "\x1b[%d;%dR"));  // counted from 0
}

TEST(WidthProbe, WritesRunsOnTheSecondLineThatFitEvenWhenWide) {
  const std::vector<std::string> glyphs = {"▲", "▼", "─", "│", "é"};
  struct Case {
    int columns;
    std::string bytes;
    int questions;
  };
  const Case cases[] = {
      {80, "\x1b[2;1H▲▼─│é\x1b[6n\x1b[2;1H\x1b(0qx\x1b(B\x1b[6n", 2},
      // two glyphs a run: five columns take 2 x 2 + 1
      {5, "\x1b[2;1H▲▼\x1b[6n\x1b[2;1H─│\x1b[6n\x1b[2;1Hé\x1b[6n\x1b[2;1H\x1b(0qx\x1b(B\x1b[6n", 4},
      {2, "", 0},  // no room for one glyph that may be wide
  };
  for (const Case& c : cases) {
    const WidthProbe probe(glyphs, "qx", c.columns, kXterm);
    EXPECT_EQ(probe.bytes(), c.bytes) << c.columns << " columns";
    EXPECT_EQ(probe.questions(), c.questions) << c.columns << " columns";
  }
  ProbeStrings no_line_drawing = kXterm;
  no_line_drawing.smacs.clear();
  EXPECT_EQ(WidthProbe(glyphs, "qx", 80, no_line_drawing).bytes(), "\x1b[2;1H▲▼─│é\x1b[6n");
  EXPECT_EQ(WidthProbe({}, "", 80, kXterm).bytes(), "");
}

TEST(WidthProbe, OnlyOneCellAGlyphKeepsTheGlyphs) {
  struct Case {
    const char* what;
    std::vector<CursorPosition> answers;
    bool charset, line_drawing;
  };
  // Runs of 3 and 2 glyphs, then 2 line-drawing ones: narrow answers are
  // columns 4, 3 and 3.
  const Case cases[] = {
      {"narrow", {{2, 4}, {2, 3}, {2, 3}}, true, true},
      {"wide", {{2, 7}, {2, 5}, {2, 5}}, false, false},
      {"one glyph wide", {{2, 4}, {2, 4}, {2, 3}}, false, true},
      {"line drawing wide", {{2, 4}, {2, 3}, {2, 5}}, true, false},
      {"another row", {{3, 4}, {2, 3}, {2, 3}}, false, true},
  };
  for (const Case& c : cases) {
    WidthProbe probe({"▲", "▼", "─", "│", "é"}, "qx", 7, kXterm);
    ASSERT_EQ(probe.questions(), 3);
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      EXPECT_EQ(probe.Answer(c.answers[i]), i + 1 == c.answers.size()) << c.what;
    }
    EXPECT_EQ(probe.result().charset, c.charset) << c.what;
    EXPECT_EQ(probe.result().line_drawing, c.line_drawing) << c.what;
  }
}

}  // namespace

// The probes behind the first frame: when they go out, in which order, and
// which of their answers says what.
#include "platform/posix/terminal_probes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// xterm-256color's strings, as terminfo holds them.
constexpr char kRep[] = "%p1%c\x1b[%p2%{1}%-%db";
const ProbeStrings kXterm{"\x1b[%i%p1%d;%p2%dH", "\x1b(0", "\x1b(B", "\x1b[6n"};
const LineDrawing kLines{true, "qqxx"};

// Builds the width probe by itself from the same inputs Send gets, so the expected bytes and
// question count are computed, not spelled out. `columns` has to match the width given to Send, 80
// here.
WidthProbe WidthProbeOf(const GlyphTable& glyphs, int columns) {
  const AmbiguousGlyphs ambiguous = AmbiguousGlyphsOf(glyphs, kLines);
  return WidthProbe(ambiguous.charset, ambiguous.line_bytes, columns, kXterm);
}

TEST(TerminalProbes, GoOutOnceWithTheRepeatProbeFirstWhereTheTerminalCanAnswer) {
  const GlyphTable glyphs = GlyphsFor(NarrowGlyphs{}, kLines);
  const WidthProbe width = WidthProbeOf(glyphs, 80);
  // With no width questions, the case without rep would expect no reports, and the order of the
  // two probes would go unchecked.
  ASSERT_GT(width.questions(), 0);
  const std::string repeat =
      RepeatProbe(kRep, kXterm.cup, kXterm.u7, TerminalProbes::kLine).bytes();
  ProbeStrings no_u7 = kXterm;
  no_u7.u7.clear();
  struct Case {
    const char* what;
    ProbeStrings strings;
    int lines;
    const char* rep;
    bool sent;
    std::string bytes;
    // How many cursor answers the caller has to expect: one for the repeat probe, if it goes out,
    // plus one per width question.
    int position_reports;
  };
  const Case cases[] = {
      {"xterm", kXterm, 50, kRep, true, repeat + width.bytes(), 1 + width.questions()},
      {"no rep: the width probe alone", kXterm, 50, "", true, width.bytes(), width.questions()},
      {"no cursor position to ask for", no_u7, 50, kRep, false, "", 0},
      {"no room for the probe's line", kXterm, 1, kRep, false, "", 0},
  };
  for (const Case& c : cases) {
    TerminalProbes probes;
    const TerminalProbes::Sent sent = probes.Send(glyphs, kLines, c.lines, 80, c.rep, c.strings);
    EXPECT_EQ(probes.sent(), c.sent) << c.what;
    EXPECT_EQ(sent.bytes, c.bytes) << c.what;
    EXPECT_EQ(sent.position_reports, c.position_reports) << c.what;
  }
}

TEST(TerminalProbes, TheFirstAnswerIsTheRepeatProbesAndTheWidthsComeWithTheLast) {
  const GlyphTable glyphs = GlyphsFor(NarrowGlyphs{}, kLines);
  struct Case {
    const char* what;
    // Row and column. A glyph repeated four times from column 1 leaves the cursor at column 5;
    // where rep is ignored, the single glyph leaves it at 2.
    CursorPosition repeat_answer;
    bool repeats;
  };
  const Case cases[] = {
      {"repeats", {2, 5}, true},
      {"ignores rep", {2, 2}, false},
  };
  for (const Case& c : cases) {
    TerminalProbes probes;
    const TerminalProbes::Sent sent = probes.Send(glyphs, kLines, 50, 80, kRep, kXterm);
    const TerminalProbes::Answer first = probes.Take(c.repeat_answer);
    EXPECT_EQ(first.repeats, c.repeats) << c.what;
    EXPECT_FALSE(first.narrow) << c.what;
    // Starts at 1 because the repeat probe used up the first report. With five reports, i runs
    // from 1 to 4 and `narrow` is filled only at 4.
    for (int i = 1; i < sent.position_reports; ++i) {
      const TerminalProbes::Answer answer = probes.Take({2, 80});  // every run drawn wide
      EXPECT_FALSE(answer.repeats) << c.what << " #" << i;
      EXPECT_EQ(answer.narrow.has_value(), i == sent.position_reports - 1) << c.what << " #" << i;
    }
    // The same position that meant "repeats" as the first answer now yields nothing.
    const TerminalProbes::Answer late = probes.Take({2, 5});
    EXPECT_FALSE(late.repeats || late.narrow) << c.what << ": nothing more is asked";
  }
}

}  // namespace

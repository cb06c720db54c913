// The palette's negotiation: the questions for the terminal's own entries,
// what their answers make of the colours set and given back, and the check
// of the change once it is sent.
#include "platform/posix/palette_negotiation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Question = KeyDecoder::Question;
using Outcome = PaletteNegotiation::Outcome;

// Plain marks instead of escape sequences: the negotiation hands them on unchanged, so a test can
// see exactly where the colours stand among the questions.
constexpr char kVgaOn[] = "<vga on>";
constexpr char kOwnOff[] = "<own off>";

KeyDecoder::Answer Entry(const std::string& text) { return {Question::kPaletteEntry, 0, text}; }
KeyDecoder::Answer Attributes() { return {Question::kDeviceAttributes}; }

// What Enter's questions await: 16 pairs, 32 answers. The device attributes close each pair, so an
// entry the terminal does not name still comes to an end.
std::vector<Question> PaletteAwaited() {
  std::vector<Question> awaited;
  for (int entry = 0; entry < 16; ++entry) {
    awaited.push_back(Question::kPaletteEntry);
    awaited.push_back(Question::kDeviceAttributes);
  }
  return awaited;
}

// Entry n named as the colour `rgb`, then the device attributes, for each
// entry given; the rest answered by the device attributes alone.
Outcome AnswerAll(PaletteNegotiation& palette, const std::vector<std::string>& named,
                  bool with_keys = false) {
  Outcome last = Outcome::kNothing;
  for (int entry = 0; entry < 16; ++entry) {
    // Names go to entries from 0 up without gaps: two strings name entries 0 and 1, and entries 2
    // to 15 get the attributes alone.
    if (entry < static_cast<int>(named.size())) {
      EXPECT_EQ(
          palette.TakeAnswer(Entry("4;" + std::to_string(entry) + ";" + named[entry]), with_keys),
          Outcome::kNothing);
    }
    // with_keys applies to the entry's answer only; the attributes are always taken as having come
    // without keys.
    last = palette.TakeAnswer(Attributes(), false);
    // Settling any earlier would fix the colours to give back while entries could still be named.
    // The sixteenth outcome is left to the caller to judge.
    if (entry < 15) {
      EXPECT_EQ(last, Outcome::kNothing) << "entry " << entry;
    }
  }
  return last;
}

TEST(PaletteNegotiation, ASwitchThatNeedsNoAnswersIsSetAtOnce) {
  PaletteNegotiation palette(PaletteSwitch{kVgaOn, kOwnOff, false});
  EXPECT_EQ(palette.on(), kVgaOn);
  EXPECT_EQ(palette.off(), kOwnOff);
  for (int time = 0; time < 2; ++time) {
    const TerminalQuestions entered = palette.Enter();
    EXPECT_EQ(entered.bytes, kVgaOn) << "each time the screen comes up";
    EXPECT_TRUE(entered.awaited.empty());
  }
  // No question is open here, so a stray answer must change nothing.
  EXPECT_EQ(palette.TakeAnswer(Attributes(), false), Outcome::kNothing);
}

TEST(PaletteNegotiation, TheTerminalIsAskedOnceAndTheColoursComeOnlyWithTheLastAnswer) {
  PaletteNegotiation palette(PaletteSwitch{kVgaOn, kOwnOff, true});
  const TerminalQuestions first = palette.Enter();
  EXPECT_EQ(first.bytes, PaletteQuestions()) << "no colours before the answers";
  EXPECT_EQ(first.awaited, PaletteAwaited());
  EXPECT_EQ(palette.on(), "");
  // Nothing to give back either, as no colours have been set yet.
  EXPECT_EQ(palette.off(), "");
  const TerminalQuestions again = palette.Enter();
  EXPECT_EQ(again.bytes, "") << "asked once; still no colours";
  EXPECT_TRUE(again.awaited.empty());

  EXPECT_EQ(AnswerAll(palette, {"rgb:0000/0000/0000", "rgb:cdcd/0000/0000"}), Outcome::kSettled);
  EXPECT_EQ(palette.on(), kVgaOn);
  // The expected bytes come from OwnPalette, since off() is no longer kOwnOff once the answers are
  // in: entries 0 and 1 are set to the named colours and 2 to 15 reset.
  OwnPalette named;
  named.Take({0, "rgb:0000/0000/0000"});
  named.Take({1, "rgb:cdcd/0000/0000"});
  EXPECT_EQ(palette.off(), named.GiveBack()) << "the entries named set back, the others reset";
  // The colours alone, without the check's question that SetColours adds after them.
  EXPECT_EQ(palette.Enter().bytes, kVgaOn) << "the next screen sets the colours at once";
}

TEST(PaletteNegotiation, AnEntryThatCameWithTypedKeysIsNotTakenAsNamed) {
  PaletteNegotiation palette(PaletteSwitch{kVgaOn, kOwnOff, true});
  palette.Enter();
  // The entry's text is dropped, but its pair still counts, so the negotiation settles all the
  // same.
  EXPECT_EQ(AnswerAll(palette, {"rgb:0000/0000/0000"}, true), Outcome::kSettled);
  EXPECT_EQ(palette.off(), OwnPalette{}.GiveBack()) << "entry 0 is reset, not set back";
}

TEST(PaletteNegotiation, TheChangeIsCheckedByTheFirstNamedEntryItMoves) {
  struct Case {
    const char* what;
    std::vector<std::string> named;
    // With xterm's colours entry 0 is black before and after the change and would prove nothing;
    // entry 1 goes from cdcd to the VGA aaaa, so it is the one asked for.
    std::string check;  // the question sent after the colours
    // An empty check has two meanings. With nothing named the change can't be seen, so the looks
    // are set apart at once; with only the VGA black named there is no change to doubt, and they
    // stay.
    bool looks_apart_at_once;
  };
  const Case cases[] = {
      {"xterm's black and red: red is asked for",
       {"rgb:0000/0000/0000", "rgb:cdcd/0000/0000"},
       "\033]4;1;?\a\033[c",
       false},
      {"nothing named: nothing shows the change", {}, "", true},
      {"only the VGA black named: the change moves nothing", {"rgb:00/00/00"}, "", false},
  };
  for (const Case& c : cases) {
    PaletteNegotiation palette(PaletteSwitch{kVgaOn, kOwnOff, true});
    palette.Enter();
    ASSERT_EQ(AnswerAll(palette, c.named), Outcome::kSettled) << c.what;
    const PaletteNegotiation::ColoursSet set = palette.SetColours();
    // The question follows the colours, so that its answer tells of the palette after the change.
    EXPECT_EQ(set.sent.bytes, kVgaOn + c.check) << c.what;
    const std::vector<Question> awaited =
        c.check.empty()
            ? std::vector<Question>{}
            : std::vector<Question>{Question::kPaletteEntry, Question::kDeviceAttributes};
    EXPECT_EQ(set.sent.awaited, awaited) << c.what;
    EXPECT_EQ(set.looks_apart, c.looks_apart_at_once) << c.what;
  }
}

TEST(PaletteNegotiation, OnlyTheCheckedEntrysAnswerNamingAnotherColourChangesTheLooks) {
  struct Case {
    const char* what;
    std::vector<KeyDecoder::Answer> answers;
    // One outcome for each answer, in the same order; the loop below indexes both by the answers'
    // count.
    std::vector<Outcome> outcomes;
  };
  const Case cases[] = {
      {"the VGA red shown", {Entry("4;1;rgb:aaaa/0000/0000")}, {Outcome::kNothing}},
      {"the old red still", {Entry("4;1;rgb:cdcd/0000/0000")}, {Outcome::kLooksApart}},
      {"judged once",
       {Entry("4;1;rgb:cdcd/0000/0000"), Entry("4;1;rgb:cdcd/0000/0000")},
       {Outcome::kLooksApart, Outcome::kNothing}},
      {"the device attributes alone judge nothing",
       {Attributes(), Entry("4;1;rgb:aaaa/0000/0000")},
       {Outcome::kNothing, Outcome::kNothing}},
  };
  for (const Case& c : cases) {
    // A fresh negotiation for each row, because a check is judged only once.
    PaletteNegotiation palette(PaletteSwitch{kVgaOn, kOwnOff, true});
    palette.Enter();
    ASSERT_EQ(AnswerAll(palette, {"rgb:0000/0000/0000", "rgb:cdcd/0000/0000"}), Outcome::kSettled);
    // Opens the check of entry 1; its bytes are covered by the test above. Without this call the
    // old red would pass unjudged, as the last case shows.
    palette.SetColours();
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      EXPECT_EQ(palette.TakeAnswer(c.answers[i], false), c.outcomes[i]) << c.what << " #" << i;
    }
  }
  // Settled like the others but without SetColours: the old red, which gives kLooksApart in the
  // second row, gives kNothing here.
  PaletteNegotiation unchecked(PaletteSwitch{kVgaOn, kOwnOff, true});
  unchecked.Enter();
  AnswerAll(unchecked, {"rgb:0000/0000/0000", "rgb:cdcd/0000/0000"});
  EXPECT_EQ(unchecked.TakeAnswer(Entry("4;1;rgb:cdcd/0000/0000"), false), Outcome::kNothing)
      << "colours never sent are not checked";
}

}  // namespace

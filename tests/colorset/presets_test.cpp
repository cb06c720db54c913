// Each preset keeps its promise, by the same check `huecol contrast` runs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "colorset/painted_pairs.h"
#include "colorset/presets.h"
#include "colorset/readability.h"
#include "colorset_tables.h"

namespace {

// Holds every preset to measurable rules: contrast for each painted pair, distinct states for each
// kind of vision, and numbers within range. Colours finds a preset by name, and its set goes
// through ContrastWorstFirst, StatusDistinctions or ContrastOf, whose results are compared with a
// limit. An unknown name is recorded as a failure, and the first preset is returned so that the
// reference stays valid and the test can go on.
const ColorSet& Colours(const char* name) {
  const Preset* preset = FindPreset(name);
  EXPECT_NE(preset, nullptr) << name;
  return preset ? preset->colours : kPresets[0].colours;
}

void ExpectEveryPairAtLeast(const ColorSet& set, double bar) {
  for (const PairContrast& p : ContrastWorstFirst(set)) {
    EXPECT_GE(p.ratio, bar) << p.pair->element << ": " << p.foreground << " on " << p.background;
  }
}

TEST(Presets, NamesInOrder) {
  const char* expected[] = {"defaults", "high-contrast", "colour-blind", "monochrome"};
  // Stops here on a different count, since the loop indexes expected by the size of kPresets.
  ASSERT_EQ(kPresets.size(), 4u);
  for (std::size_t i = 0; i < kPresets.size(); ++i) {
    EXPECT_STREQ(kPresets[i].name, expected[i]);
    EXPECT_EQ(FindPreset(expected[i]), &kPresets[i]);
  }
  // Both spellings must lead to the same entry, not to two copies.
  EXPECT_EQ(FindPreset("color-blind"), FindPreset("colour-blind"));
  EXPECT_EQ(FindPreset("Monochrome"), nullptr);
  EXPECT_EQ(FindPreset(""), nullptr);
}

TEST(Presets, DefaultsAreTheBuiltInColours) { EXPECT_EQ(Colours("defaults"), ColorSet{}); }

TEST(Presets, HighContrastReachesSevenToOneEverywhere) {
  ExpectEveryPairAtLeast(Colours("high-contrast"), kAaaContrast);
}

TEST(Presets, ColourBlindKeepsTheStatesApartForEveryColourVision) {
  const ColorSet& set = Colours("colour-blind");
  ExpectEveryPairAtLeast(set, kAaContrast);
  for (const StatusDistinction& d : StatusDistinctions(set)) {
    EXPECT_TRUE(d.DistinguishableByAll());
    for (std::size_t v = 0; v < kVisions.size(); ++v) {
      if (kVisions[v] == Deficiency::kAchromatopsia) continue;  // not promised: lightness alone
      EXPECT_TRUE(d.Distinguishable(v))
          << d.field << " " << d.first_state << "/" << d.second_state << " with "
          << VisionName(kVisions[v]) << ": " << d.delta_e[v];
    }
  }
}

TEST(Presets, MonochromeUsesOnlyBlackGreysAndWhite) {
  const ColorSet& set = Colours("monochrome");
  ExpectEveryPairAtLeast(set, kAaContrast);
  const std::set<int> greys = {0, 7, 8, 15};
  for (const NamedVariable& v : kVariables) EXPECT_TRUE(greys.contains(set.*v.member)) << v.name;
}

// Judged as someone who sees only lightness: what the preset tells apart by
// its greys, mono vision tells apart just as well, and an unpaid entry
// stands apart from every other state.
TEST(Presets, MonochromeJudgedInGrey) {
  for (const StatusDistinction& d : StatusDistinctions(Colours("monochrome"))) {
    const std::size_t mono = kVisions.size() - 1, normal = 0;
    EXPECT_NEAR(d.delta_e[mono], d.delta_e[normal], 0.5) << d.field;
    EXPECT_EQ(d.DistinguishableInGrey(), d.first != d.second) << d.field;
    if (std::string(d.first_state) == "unpaid" || std::string(d.second_state) == "unpaid") {
      EXPECT_TRUE(d.DistinguishableInGrey())
          << d.field << " " << d.first_state << "/" << d.second_state;
    }
  }
}

// Every number is in range, every background one of the eight that any PC
// screen shows as chosen (0-7), and
// in the new presets an unpaid entry stands out from the other states at
// least as much as any of them, on both backgrounds of every field.
TEST(Presets, ShowAsChosenAndUnpaidStandsOutMost) {
  for (const Preset& preset : kPresets) {
    for (const NamedVariable& v : kVariables) {
      const int value = preset.colours.*v.member;
      // Backgrounds are recognised by BC in the name; anything else is allowed the full range up
      // to 15.
      const bool background = std::string(v.name).find("BC") != std::string::npos;
      EXPECT_TRUE(value >= 0 && value <= (background ? 7 : 15)) << preset.name << " " << v.name;
    }
    // The built-in colours do not meet this rule: on cyan their light red unpaid name has a ratio
    // of about 1.10, against about 2.16 for the light green of a paid amount.
    if (preset.colours == ColorSet{}) continue;
    for (const StatusForegrounds& field : kStatusForegrounds) {
      for (const PaintedPair& pair : kPaintedPairs) {
        if (pair.foreground != field.unpaid) continue;
        const double unpaid = ContrastOf(preset.colours, pair).ratio;
        for (ColorVariable other : {field.tagged, field.paid, field.hold}) {
          if (other == ColorVariable::kNone) continue;
          // A temporary pair puts the other state on the same background, so the two ratios differ
          // by foreground alone. Its element is empty because just the ratio is read.
          const PaintedPair rival{"", other, pair.background};
          EXPECT_GE(unpaid, ContrastOf(preset.colours, rival).ratio)
              << preset.name << " " << pair.element;
        }
      }
    }
  }
}

}  // namespace

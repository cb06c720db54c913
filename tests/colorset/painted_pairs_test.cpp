// The table of what the finance product paints, checked against the
// variables' names: each foreground stands on its own field's backgrounds.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "colorset/painted_pairs.h"
#include "colorset_tables.h"

namespace {

// The enumeration follows the declaration order of the set.
std::string NameOf(ColorVariable variable) {
  // kNone has no entry in kVariables, so it must be caught before IndexOf is used as a subscript.
  // The "?" also serves as the expected text for a missing variable in the tables below.
  return variable == ColorVariable::kNone ? "?" : kVariables[IndexOf(variable)].name;
}

// The element a variable colours, from the end of its name; the comment
// field is spelled Acc and ACC.
std::string ElementOf(const std::string& name) {
  // This name ends in FC, not in its element, so the suffix search below would miss it.
  if (name == "sGLOBStatusFC") return "Stat";
  for (const char* element :
       {"Name", "Amt", "Stat", "Date", "Acc", "ACC", "Cursor", "PDs", "Tot"}) {
    const std::string suffix = element;
    // The name must be longer than the suffix, so a bare "Name" is not taken for a variable.
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      // Both spellings become Acc, which lets sGLOBFCAcc match sGLOBBCACC when elements are
      // compared.
      return suffix == "ACC" ? "Acc" : suffix;
    }
  }
  return "?";
}

// Looks for FC anywhere, since it stands in the middle of most names but at the end of
// sGLOBStatusFC.
bool IsForeground(const std::string& name) { return name.find("FC") != std::string::npos; }

TEST(PaintedPairs, EveryForegroundStandsOnItsOwnFieldsBackgrounds) {
  std::map<std::string, std::set<std::string>> backgrounds_of;
  std::set<std::string> seen;
  for (const PaintedPair& pair : kPaintedPairs) {
    // A kNone on either side becomes "?". As a foreground that fails the next check; as a
    // background it fails the element comparison.
    const std::string fg = NameOf(pair.foreground), bg = NameOf(pair.background);
    EXPECT_TRUE(IsForeground(fg)) << pair.element << ": " << fg;
    EXPECT_FALSE(IsForeground(bg)) << pair.element << ": " << bg;
    EXPECT_EQ(ElementOf(fg), ElementOf(bg)) << pair.element << ": " << fg << " on " << bg;
    // insert reports false in second when the combination is already there, so a pair listed twice
    // fails.
    EXPECT_TRUE(seen.insert(fg + " on " + bg).second) << pair.element << " twice";
    backgrounds_of[fg].insert(bg);
  }
  // Every foreground of the set is painted, each on both backgrounds of its
  // field but the cursor's, which has one.
  int foregrounds = 0;
  for (const NamedVariable& v : kVariables) {
    const std::string name = v.name;
    if (!IsForeground(name)) continue;
    ++foregrounds;
    const std::string element = ElementOf(name);
    // Worked out from the names alone, independently of kPaintedPairs, so a background left out of
    // that table is noticed.
    std::set<std::string> expected;
    for (const NamedVariable& b : kVariables) {
      const std::string bg = b.name;
      if (!IsForeground(bg) && ElementOf(bg) == element) expected.insert(bg);
    }
    // operator[] adds an empty set for a foreground that was never painted, which then differs
    // from the expected backgrounds and fails.
    EXPECT_EQ(backgrounds_of[name], expected) << name;
    EXPECT_EQ(expected.size(), element == "Cursor" ? 1u : 2u) << name;
  }
  // The other 42 - 27 = 15 variables are backgrounds: two for each of seven elements and one for
  // the cursor.
  EXPECT_EQ(foregrounds, 27);
  // The loop above has already put all 27 foregrounds into the map, so a larger size means the
  // table painted something else.
  EXPECT_EQ(backgrounds_of.size(), 27u);
}

TEST(PaintedPairs, StatusForegroundsOfEachField) {
  // Columns are field, tagged, unpaid, paid and on hold. The status field has no tagged
  // foreground, hence its "?".
  const char* expected[kStatusFieldCount][5] = {
      {"name", "sGLOBTAGFCName", "sGLOBUnPaidFCName", "sGLOBPaidFCName", "sGLOBHOLDFCName"},
      {"amount", "sGLOBTAGFCAmt", "sGLOBUnPaidFCAmt", "sGLOBPaidFCAmt", "sGLOBHOLDFCAmt"},
      {"status", "?", "sGLOBUnPaidFCStat", "sGLOBPaidFCStat", "sGLOBHOLDFCStat"},
      {"date", "sGLOBTAGFCDate", "sGLOBUnPaidFCDate", "sGLOBPaidFCDate", "sGLOBHOLDFCDate"},
      {"comment", "sGLOBTAGFCAcc", "sGLOBUnPaidFCAcc", "sGLOBPaidFCAcc", "sGLOBHOLDFCAcc"},
  };
  for (std::size_t f = 0; f < kStatusFieldCount; ++f) {
    const StatusForegrounds& s = kStatusForegrounds[f];
    EXPECT_STREQ(s.field, expected[f][0]);
    EXPECT_EQ(NameOf(s.tagged), expected[f][1]);
    EXPECT_EQ(NameOf(s.unpaid), expected[f][2]);
    EXPECT_EQ(NameOf(s.paid), expected[f][3]);
    EXPECT_EQ(NameOf(s.hold), expected[f][4]);
  }
}

TEST(PaintedPairs, FoundByTheirTwoVariables) {
  for (const PaintedPair& pair : kPaintedPairs) {
    // Compares addresses, so the lookup must return the table's own entry; two entries with the
    // same variables could not both pass.
    EXPECT_EQ(FindPaintedPair(pair.foreground, pair.background), &pair) << pair.element;
  }
  // Both variables exist but belong to different fields, so there is no such pair.
  EXPECT_EQ(FindPaintedPair(ColorVariable::sGLOBFCName, ColorVariable::sGLOBBCAmt), nullptr);
  // The order of the arguments matters: a real pair given background first is not found.
  EXPECT_EQ(FindPaintedPair(ColorVariable::sGLOBBCName, ColorVariable::sGLOBFCName), nullptr);
  EXPECT_EQ(FindPaintedPair(ColorVariable::kNone, ColorVariable::kNone), nullptr);
}

TEST(PaintedPairs, NumbersOutsideTheRangePaintTheNearestColour) {
  // Values are clamped, not masked to four bits: 16 paints 15, where 16 & 15 would give 0, and -1
  // paints 0, where masking would give 15.
  const std::pair<std::int16_t, int> cases[] = {{0, 0},   {7, 7},     {8, 8},       {15, 15},
                                                {16, 15}, {20, 15},   {0x7FFF, 15}, {-1, 0},
                                                {-16, 0}, {-32768, 0}};
  for (const auto& [value, colour] : cases) EXPECT_EQ(PaintedColour(value), colour) << value;
}

// The fields as a plain entry paints them, by hand; and every pair they make
// with the status foregrounds is one the table lists.
TEST(PaintedPairs, FieldsOfBothListsAndThePairsTheyMake) {
  const char* expense[kExpenseFieldCount][4] = {
      {"name", "sGLOBFCName", "sGLOBBCName", "sGLOBALTBCName"},
      {"amount", "sGLOBFCAmt", "sGLOBBCAmt", "sGLOBALTBCAmt"},
      {"status", "sGLOBStatusFC", "sGLOBBCStat", "sGLOBALTBCStat"},
      {"date", "sGLOBFCDate", "sGLOBBCDate", "sGLOBALTBCDate"},
      {"comment", "sGLOBFCAcc", "sGLOBBCACC", "sGLOBALTBCACC"},
  };
  const char* income[kIncomeFieldCount][4] = {
      {"name", "sGLOBFCName", "sGLOBBCName", "sGLOBALTBCName"},
      {"payday", "sGLOBFCPDs", "sGLOBBCPDs", "sGLOBALTBCPDs"},
      {"total", "sGLOBFCTot", "sGLOBBCTot", "sGLOBALTBCTot"},
  };
  // Shared by both lists. Besides the names, it requires each field's plain foreground to be a
  // listed pair on both of its backgrounds.
  auto check = [](const PaintedField& field, const char* const expected[4]) {
    EXPECT_STREQ(field.field, expected[0]);
    EXPECT_EQ(NameOf(field.foreground), expected[1]);
    EXPECT_EQ(NameOf(field.background), expected[2]);
    EXPECT_EQ(NameOf(field.alternate_background), expected[3]);
    for (ColorVariable background : {field.background, field.alternate_background}) {
      EXPECT_NE(FindPaintedPair(field.foreground, background), nullptr) << field.field;
    }
  };
  for (std::size_t f = 0; f < kExpenseFieldCount; ++f) {
    check(kExpenseFields[f], expense[f]);
    // The two tables are read with the same index, so kStatusForegrounds must keep the field order
    // of kExpenseFields.
    const StatusForegrounds& s = kStatusForegrounds[f];
    for (ColorVariable foreground : {s.tagged, s.unpaid, s.paid, s.hold}) {
      // The status field has no tagged foreground, and a lookup with kNone would find nothing and
      // fail.
      if (foreground == ColorVariable::kNone) continue;
      for (ColorVariable background :
           {kExpenseFields[f].background, kExpenseFields[f].alternate_background}) {
        EXPECT_NE(FindPaintedPair(foreground, background), nullptr) << NameOf(foreground);
      }
    }
  }
  // Income fields have no status foregrounds, so the plain check is enough for them.
  for (std::size_t f = 0; f < kIncomeFieldCount; ++f) check(kIncomeFields[f], income[f]);
}

}  // namespace

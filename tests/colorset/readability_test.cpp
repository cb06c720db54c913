// The contrast of each painted pair and the distinctions between status
// foregrounds, for the built-in colours and for sets that break them.
#include <gtest/gtest.h>

#include <string>

#include "colorset/readability.h"

namespace {

const PairContrast& Find(const std::vector<PairContrast>& pairs, const std::string& element) {
  for (const PairContrast& p : pairs) {
    if (element == p.pair->element) return p;
  }
  ADD_FAILURE() << "no pair " << element;
  return pairs.front();
}

TEST(Readability, TheBuiltInColoursWorstFirst) {
  const std::vector<PairContrast> pairs = ContrastWorstFirst(ColorSet{});
  ASSERT_EQ(pairs.size(), kPaintedPairCount);
  for (std::size_t i = 1; i < pairs.size(); ++i) EXPECT_LE(pairs[i - 1].ratio, pairs[i].ratio);

  struct Case {
    const char* element;
    int foreground, background;
    double ratio;
  };
  const Case cases[] = {
      {"Unpaid name, alternate row", 12, 3, 1.0969},  // light red on cyan
      {"Paid amount, alternate row", 10, 3, 2.1582},  // light green on cyan
      {"Name", 15, 7, 2.3231},                        // white on light grey
      {"Status, alternate row", 15, 3, 2.8648},       // white on cyan
      {"Tagged date", 9, 7, 2.1890},                  // light blue on light grey
      {"On-hold comment", 0, 7, 9.0396},              // black on light grey
      {"Cursor", 14, 1, 12.4566},                     // yellow on blue
  };
  for (const Case& c : cases) {
    const PairContrast& p = Find(pairs, c.element);
    EXPECT_EQ(p.foreground, c.foreground) << c.element;
    EXPECT_EQ(p.background, c.background) << c.element;
    EXPECT_NEAR(p.ratio, c.ratio, 5e-4) << c.element;
  }
  EXPECT_NEAR(LowestContrast(ColorSet{}), 1.0969, 5e-4);
  // The five unpaid fields on cyan tie, and keep the table's order.
  const char* worst[] = {"Unpaid name, alternate row", "Unpaid amount, alternate row",
                         "Unpaid status, alternate row", "Unpaid date, alternate row",
                         "Unpaid comment, alternate row"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_STREQ(pairs[i].pair->element, worst[i]);
}

TEST(Readability, InvisiblePairsAndNumbersOutsideTheRange) {
  ColorSet set;
  set.sGLOBUnPaidFCAmt = 7;  // light grey on light grey
  set.sGLOBFCCursor = -3;    // paints black, on the blue cursor background
  set.sGLOBBCCursor = 0;     // ... now on black
  set.sGLOBALTBCTot = 40;    // paints white, under white totals
  set.sGLOBBCPDs = 15;       // a bright background is shown as such
  const std::vector<PairContrast> pairs = ContrastWorstFirst(set);

  const PairContrast& unpaid = Find(pairs, "Unpaid amount");
  EXPECT_TRUE(unpaid.invisible());
  EXPECT_DOUBLE_EQ(unpaid.ratio, 1.0);

  const PairContrast& cursor = Find(pairs, "Cursor");
  EXPECT_EQ(cursor.foreground_value, -3);
  EXPECT_EQ(cursor.foreground, 0);
  EXPECT_TRUE(cursor.invisible());

  const PairContrast& totals = Find(pairs, "Totals, alternate row");
  EXPECT_EQ(totals.background_value, 40);
  EXPECT_EQ(totals.background, 15);
  EXPECT_TRUE(totals.invisible());

  const PairContrast& paydays = Find(pairs, "Paydays");
  EXPECT_EQ(paydays.background, 15);
  EXPECT_TRUE(paydays.invisible());

  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(pairs[i].invisible()) << i;
  EXPECT_FALSE(pairs[4].invisible());
  EXPECT_STREQ(pairs[0].pair->element, "Unpaid amount");  // ties keep the table's order
}

const StatusDistinction& Find(const std::vector<StatusDistinction>& all, const std::string& field,
                              const std::string& first, const std::string& second) {
  for (const StatusDistinction& d : all) {
    if (field == d.field && first == d.first_state && second == d.second_state) return d;
  }
  ADD_FAILURE() << "no distinction " << field << " " << first << "/" << second;
  return all.front();
}

TEST(Readability, StatusForegroundsPairedWithinEachField) {
  const std::vector<StatusDistinction> all = StatusDistinctions(ColorSet{});
  ASSERT_EQ(all.size(), 4u * 6u + 3u);
  // The built-in tagged light blue, unpaid light red, paid light green and
  // on-hold black stay apart for everyone.
  for (const StatusDistinction& d : all) EXPECT_TRUE(d.DistinguishableByAll()) << d.field;
  const StatusDistinction& d = Find(all, "amount", "unpaid", "paid");
  EXPECT_EQ(d.first, 12);
  EXPECT_EQ(d.second, 10);
  EXPECT_NEAR(d.delta_e[0], 81.8, 0.05);
  EXPECT_NEAR(d.delta_e[2], 16.4, 0.05);  // deuteranopia brings them closest
}

TEST(Readability, YellowAndLightGreenMergeForRedGreenDichromats) {
  ColorSet set;
  set.sGLOBUnPaidFCDate = 14;
  set.sGLOBPaidFCDate = 10;
  set.sGLOBHOLDFCStat = set.sGLOBPaidFCStat;  // the same colour: apart for nobody
  const std::vector<StatusDistinction> all = StatusDistinctions(set);

  const StatusDistinction& date = Find(all, "date", "unpaid", "paid");
  EXPECT_TRUE(date.Distinguishable(0));
  EXPECT_FALSE(date.Distinguishable(1));
  EXPECT_FALSE(date.Distinguishable(2));
  EXPECT_TRUE(date.Distinguishable(3));
  EXPECT_FALSE(date.DistinguishableByAll());

  const StatusDistinction& status = Find(all, "status", "paid", "on hold");
  for (std::size_t v = 0; v < kVisions.size(); ++v) EXPECT_FALSE(status.Distinguishable(v));
  EXPECT_TRUE(Find(all, "amount", "unpaid", "paid").DistinguishableByAll());
}

}  // namespace

// What huecol contrast and huecol preset list print, line by line.
#include "tools/huecol/readability_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colorset/presets.h"

namespace {

// std::getline drops the line ends, so a final newline adds no extra entry while a blank line in
// the middle stays as an empty string. The line counts asserted below rest on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Two spaces on either side make the match take the whole padded column: "Unpaid name" does not
// match "Unpaid name, alternate row", where a comma follows. When nothing matches, the returned
// text carries the element's name, so the failed comparison shows which one was sought.
std::string LineOf(const std::string& text, const std::string& element) {
  for (const std::string& line : Lines(text)) {
    if (line.find("  " + element + "  ") != std::string::npos) return line;
  }
  return "no line for " + element;
}

// Two decimals, rounded to nearest: 20.999999999 must come out as 21.00, and 4.4949 as 4.49, not
// 4.50.
TEST(ReadabilityText, Ratios) {
  const std::pair<double, const char*> cases[] = {
      {21.0, "21.00:1"},  {20.999999999, "21.00:1"}, {2.3231, "2.32:1"},
      {1.0969, "1.10:1"}, {1.0, "1.00:1"},           {4.4949, "4.49:1"},
  };
  for (const auto& [ratio, text] : cases) EXPECT_EQ(huecol::RatioText(ratio), text);
}

TEST(ReadabilityText, BuiltInColoursWorstFirst) {
  const std::vector<std::string> lines = Lines(huecol::ContrastText(ColorSet{}, 4.5));
  // 53 pairs, lowest ratio first, then one summary line; the assertion stops the test before the
  // fixed indexes below are used.
  ASSERT_EQ(lines.size(), 54u);
  EXPECT_EQ(lines[0],
            "1.10:1  below 3:1  Unpaid name, alternate row      sGLOBUnPaidFCName 12 light red on "
            "sGLOBALTBCName 3 cyan");
  EXPECT_EQ(
      lines[28],
      "2.32:1  below 3:1  Name                            sGLOBFCName 15 white on sGLOBBCName "
      "7 light grey");
  EXPECT_EQ(lines[52],
            "12.46:1 AAA        Cursor                          sGLOBFCCursor 14 yellow on "
            "sGLOBBCCursor 1 blue");
  EXPECT_EQ(lines[53], "42 of 53 pairs are below 4.5:1.");
  EXPECT_EQ(Lines(huecol::ContrastText(ColorSet{}, 1.0)).back(), "Every pair reaches 1:1.");
  // The bar is held against the unrounded ratio. Black on light grey prints as 9.04:1 but is
  // 9.0396, so it counts as below 9.04 and not as below 9.0395; five pairs make the step from 47
  // to 52.
  EXPECT_EQ(Lines(huecol::ContrastText(ColorSet{}, 9.04)).back(),
            "52 of 53 pairs are below 9.04:1.");
  EXPECT_EQ(huecol::PairsBelow(ColorSet{}, 4.5), 42);
  EXPECT_EQ(huecol::PairsBelow(ColorSet{}, 9.0395), 47) << "black on light grey is 9.0396:1";
}

// One pair in each band, and numbers outside 0-15 as they are shown.
TEST(ReadabilityText, MarksAndValuesOutsideTheRange) {
  ColorSet set = FindPreset("high-contrast")->colours;  // every field on black
  set.sGLOBUnPaidFCName = 0;                            // black on black
  set.sGLOBPaidFCName = 8;                              // dark grey, 2.8:1
  set.sGLOBTAGFCName = 9;                               // light blue, 4.1:1
  set.sGLOBHOLDFCName = 2;                              // green, 6.7:1
  // Out-of-range numbers go to the nearer end of 0-15: 40 shows as 15 and -2 as 0. Keeping only
  // the low four bits would give 8 and 14 instead. The line still prints the stored number.
  set.sGLOBFCName = 40;                                 // shown as white
  set.sGLOBALTBCName = -2;                              // shown as black
  set.sGLOBFCAmt = 8;                                   // dark grey on yellow: 6.99:1, not AAA
  set.sGLOBBCAmt = 14;
  set.sGLOBFCDate = 14;  // yellow on dark grey: the same, either way round
  set.sGLOBBCDate = 8;
  const std::string text = huecol::ContrastText(set, 4.5);
  EXPECT_EQ(LineOf(text, "Unpaid name"),
            "1.00:1  invisible  Unpaid name                     sGLOBUnPaidFCName 0 black on "
            "sGLOBBCName 0 black");
  // The first 19 characters are the ratio padded to 8 and the mark padded to 11, so these
  // comparisons hold the column widths as well as the band.
  EXPECT_EQ(LineOf(text, "Paid name").substr(0, 19), "2.82:1  below 3:1  ");
  EXPECT_EQ(LineOf(text, "Tagged name").substr(0, 19), "4.13:1  below AA   ");
  EXPECT_EQ(LineOf(text, "On-hold name").substr(0, 19), "6.75:1  AA         ");
  EXPECT_EQ(LineOf(text, "Amount").substr(0, 19), "6.99:1  AA         ");
  EXPECT_EQ(LineOf(text, "Date").substr(0, 19), "6.99:1  AA         ");
  EXPECT_EQ(LineOf(text, "Name, alternate row"),
            "21.00:1 AAA        Name, alternate row             sGLOBFCName 40 (shown as white) on "
            "sGLOBALTBCName -2 (shown as black)");
}

TEST(ReadabilityText, StatusColoursForEachVision) {
  ColorSet set;
  set.sGLOBUnPaidFCDate = 14;  // yellow and light green: alike for red-green dichromats
  const std::vector<std::string> lines = Lines(huecol::StatusColoursText(set));
  // Two heading lines, 27 comparisons, two closing sentences.
  ASSERT_EQ(lines.size(), 2u + 27u + 2u);
  EXPECT_EQ(lines[0],
            "Status colours, CIEDE2000 apart (\"!\": below 10, too close to tell apart):");
  EXPECT_EQ(lines[1],
            "                                                                 normal  protan  "
            "deutan  tritan    mono");
  EXPECT_EQ(lines[2],
            "name: tagged / unpaid             light blue / light red           43.8    49.1    "
            "62.9    62.4    13.3");
  // The "!" takes the place of a padding space, so the columns stay aligned. 22.0 and 30.0 pass
  // the limit of 10; 3.8, 8.1 and 5.1 do not.
  EXPECT_EQ(lines[20],
            "date: unpaid / paid               yellow / light green             22.0     3.8!    "
            "8.1!   30.0     5.1!");
  // A pair counts once however many visions confuse it: this one fails for both protan and deutan.
  // Grey has its own count in the last line.
  EXPECT_EQ(lines[lines.size() - 2], "1 pairs of status colours look too alike for some viewers.");
  EXPECT_EQ(lines.back(), "In grey (mono, lightness alone) 1 pairs look too alike.");
  const std::vector<std::string> defaults = Lines(huecol::StatusColoursText(ColorSet{}));
  EXPECT_EQ(defaults[defaults.size() - 2],
            "Every two status colours stay apart, with normal vision and each dichromacy.");
  EXPECT_EQ(defaults.back(), "In grey (mono, lightness alone) every two stay apart too.");
}

TEST(ReadabilityText, PresetList) {
  const std::vector<std::string> lines = Lines(huecol::PresetListText());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "defaults       lowest 1.10:1   the built-in colours");
  EXPECT_EQ(lines[1], "high-contrast  lowest 9.04:1   every pair at least 7:1, on black");
  // Only the name, padded to 15, and the lowest ratio, padded to 16, are compared; the description
  // after them is left open.
  EXPECT_EQ(lines[2].substr(0, 31), "colour-blind   lowest 5.06:1   ");
  EXPECT_EQ(
      lines[3],
      "monochrome     lowest 9.04:1   black, greys and white only, every pair at least 4.5:1; "
      "unpaid stands apart in grey (mono)");
}

}  // namespace

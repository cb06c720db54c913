// huecol contrast --json and --palette: the report as data, and the palette
// as each vision sees it.
#include "tools/huecol/vision_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "colorset/readability.h"

namespace {

// Splits at runs of whitespace, so padding between columns never yields an empty word.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(VisionData, PaletteOneLinePerVisionInColourNumberOrder) {
  const std::string text = huecol::PaletteLines();
  std::istringstream in(text);
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(Words(line));
  ASSERT_EQ(lines.size(), 5u) << text;
  const char* names[] = {"normal", "protanopia", "deuteranopia", "tritanopia", "mono"};
  for (std::size_t v = 0; v < lines.size(); ++v) {
    // The vision's name and 16 colours. Colour n is therefore word 1 + n, and the assertion keeps
    // the lookups below inside the line.
    ASSERT_EQ(lines[v].size(), 17u) << text;
    EXPECT_EQ(lines[v][0], names[v]);
  }
  // Compared as raw text, not as words, so the single spaces between the colours count too.
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "normal #000000 #0000aa #00aa00 #00aaaa #aa0000 #aa00aa #aa5500 #aaaaaa #555555 "
            "#5555ff #55ff55 #55ffff #ff5555 #ff55ff #ffff55 #ffffff");
  // Light red and light green with deuteranopia; light red in grey.
  EXPECT_EQ(lines[2][1 + 12], "#ae9f50");
  EXPECT_EQ(lines[2][1 + 10], "#f0da65");
  EXPECT_EQ(lines[4][1 + 12], "#919191");
  // Grey means that the three two-digit channels of #rrggbb are equal, for each of the 16 colours.
  for (int pc = 0; pc < 16; ++pc) {
    const std::string& grey = lines[4][1 + pc];
    EXPECT_TRUE(grey.substr(1, 2) == grey.substr(3, 2) && grey.substr(3, 2) == grey.substr(5, 2))
        << grey;
  }
}

TEST(VisionData, JsonHoldsWhatTheReportSays) {
  ColorSet set;
  set.sGLOBUnPaidFCDate = 14;  // yellow and light green: alike for red-green dichromats
  // The parser throws on malformed text, which fails the test, so reaching the checks already
  // shows that the output is valid JSON.
  const nlohmann::json report =
      nlohmann::json::parse(huecol::ContrastJson(set, 4.5, "Kelvar.Col", "read"));
  EXPECT_EQ(report["file"], "Kelvar.Col");
  EXPECT_EQ(report["read"], "read");
  EXPECT_EQ(report["bar"], 4.5);
  EXPECT_EQ(report["pairs"].size(), kPaintedPairCount);
  // The same count as for the built-in colours: a yellow unpaid date moves no pair across 4.5.
  EXPECT_EQ(report["pairs_below_bar"], 42);
  const nlohmann::json& worst = report["pairs"][0];
  EXPECT_EQ(worst["element"], "Unpaid name, alternate row");
  EXPECT_EQ(worst["foreground"]["variable"], "sGLOBUnPaidFCName");
  EXPECT_EQ(worst["foreground"]["shown"], "light red");
  EXPECT_EQ(worst["background"]["value"], 3);
  // A number rounded to two decimals, where the text report prints "1.10:1". The mark names a
  // fixed band, while reaches_bar depends on the bar passed in.
  EXPECT_EQ(worst["ratio"], 1.1);
  EXPECT_EQ(worst["mark"], "below 3:1");
  EXPECT_EQ(worst["reaches_bar"], false);

  // The same order as the lines of the palette.
  EXPECT_EQ(report["visions"],
            nlohmann::json::parse(R"(["normal","protanopia","deuteranopia","tritanopia","mono"])"));
  EXPECT_EQ(report["distinguishable_delta_e"], kDistinguishableDeltaE);
  EXPECT_EQ(report["status_colours"].size(), StatusDistinctions(set).size());
  for (const nlohmann::json& d : report["status_colours"]) {
    // Of all the comparisons, only the date's unpaid / paid one is looked at, with its states in
    // that order; colours follows the order of states, so yellow comes first.
    if (d["field"] != "date" || d["states"][0] != "unpaid" || d["states"][1] != "paid") continue;
    EXPECT_EQ(d["colours"][0], "yellow");
    // Two decimals here, where the text table rounds the same distance to 3.8.
    EXPECT_EQ(d["delta_e"]["protanopia"], 3.78);
    EXPECT_EQ(d["apart"], nlohmann::json::parse(R"({"normal":true,"protanopia":false,
        "deuteranopia":false,"tritanopia":true,"mono":false})"));
  }
  // One answer per vision over all the comparisons: the single date pair that runs together is
  // enough to turn protanopia, deuteranopia and mono false.
  EXPECT_EQ(report["status_colours_apart"], nlohmann::json::parse(R"({"normal":true,
      "protanopia":false,"deuteranopia":false,"tritanopia":true,"mono":false})"));
}

}  // namespace

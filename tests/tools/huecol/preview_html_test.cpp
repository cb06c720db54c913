// The HTML page on its own: self-contained, the whole sample in it, text
// from outside escaped.
#include "tools/huecol/preview_html.h"

#include <gtest/gtest.h>

#include "colorset/color_science.h"
#include "console/cp437.h"
#include "screen/live_sample.h"

namespace huecol {
namespace {

using namespace preview_layout;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(PreviewHtmlTest, OnePageWithNothingFetchedFromElsewhere) {
  const std::string html = PreviewHtml(ColorSet{}, {"Kelvar.Col", true, "read"});
  for (const char* outside : {"http:", "https:", "<script", "<link", "<img", "url(", "@import"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  EXPECT_EQ(Count(html, "<span class=\"f"),
            std::size_t{kPanels * LiveSample::kColumns * LiveSample::kRows});
  EXPECT_NE(html.find(".b6{background:#aa5500}"), std::string::npos);
  EXPECT_NE(html.find(".f14{color:#ffff55}"), std::string::npos);
  EXPECT_EQ(Count(html, "<tr><td>sGLOB"), 42u);
  EXPECT_NE(html.find("<tr><td>sGLOBBCName</td><td>Income  Name (background)</td><td>7</td>"
                      "<td>light grey</td><td class=\"swatch b7\"></td></tr>"),
            std::string::npos);
}

TEST(PreviewHtmlTest, NamesFromOutsideAreEscapedAndOddValuesNamed) {
  ColorSet set;
  set.sGLOBFCName = -3;
  const std::string html = PreviewHtml(set, {"<a&b>.Col", false, "not found"});
  EXPECT_NE(html.find("<title>Kelvarnstoke colours: &lt;a&amp;b&gt;.Col (not found)</title>"),
            std::string::npos);
  EXPECT_EQ(html.find("<a&b>"), std::string::npos);
  EXPECT_NE(html.find("<td>-3</td><td>out of range</td><td class=\"swatch\"></td>"),
            std::string::npos);
}

// The page's sample names the file it paints, as the editor's panel names
// Kelvar.Col, or says that the built-in colours stand in.
TEST(PreviewHtmlTest, TheSampleNamesTheFileItPaints) {
  auto source_row = [](const PreviewSource& source) {
    const LiveSample sample = BuildLiveSample(PreviewSampleInput(ColorSet{}, source));
    std::string row;
    for (int column = 1; column <= LiveSample::kColumns; ++column) {
      row += static_cast<char>(sample.At(column, 2).ch);
    }
    row = Cp437ToUtf8(row);
    return row.substr(0, row.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(source_row({"mine.col", true, "read"}), " Colours of mine.col as read");
  EXPECT_EQ(source_row({"gone.col", false, "not found"}), " Built-in colours: no usable gone.col");
  // A name from outside in the PC font: its letters where it has them.
  EXPECT_EQ(source_row({"schéma.col", true, "read"}), " Colours of schéma.col as read");
  EXPECT_EQ(source_row({"日\xff\n.col", true, "read"}), " Colours of ???.col as read");
}

// Four panels side by side, each painting the same sample in the colours
// its vision sees, with the states that run together named under it.
TEST(PreviewHtmlTest, FourPanelsAsEachVisionSeesThem) {
  ColorSet set;
  set.sGLOBUnPaidFCDate = set.sGLOBUnPaidFCAcc = 14;  // yellow beside light green
  const std::string html = PreviewHtml(set, {"Kelvar.Col", true, "read"});
  for (int panel = 0; panel < kPanels; ++panel) {
    const std::string left = "style=\"left:" + std::to_string(16 + panel * kPanelStride) + "px\"";
    EXPECT_NE(html.find("<div class=\"sample v" + std::to_string(panel) + "\" " + left),
              std::string::npos);
    EXPECT_NE(html.find("<div class=\"names\" " + left), std::string::npos) << panel;
  }
  EXPECT_EQ(PanelVision(2), Deficiency::kDeuteranopia);
  // Light red with deuteranopia, as `huecol contrast --palette` prints it.
  EXPECT_NE(html.find(".v2 .f12{color:#ae9f50}.v2 .b12{background:#ae9f50}"), std::string::npos);
  EXPECT_NE(html.find(".f12{color:#ff5555}"), std::string::npos);

  EXPECT_EQ(RunTogetherLines(set, Deficiency::kNone),
            (std::vector<std::string>{"Normal vision", "No two states run together."}));
  EXPECT_EQ(RunTogetherLines(set, Deficiency::kProtanopia),
            (std::vector<std::string>{
                "Protanopia", "unpaid / paid run together: date, comment (yellow / light green)"}));
  ColorSet mixed = set;
  mixed.sGLOBPaidFCName = 2;
  mixed.sGLOBUnPaidFCName = 12;  // light red and green, alike with deuteranopia
  EXPECT_EQ(RunTogetherLines(mixed, Deficiency::kDeuteranopia),
            (std::vector<std::string>{"Deuteranopia",
                                      "unpaid / paid run together: name (light red / green); "
                                      "date, comment (yellow / light green)"}));
  EXPECT_NE(html.find("<p title=\"unpaid / paid run together: date, comment (yellow / light "
                      "green)\">"),
            std::string::npos);
}

}  // namespace
}  // namespace huecol

/*
 * Builds the preview page as one string: PreviewHtml joins the style sheet, the four panels, the
 * palette and the table of variables. Markup names a colour by its number, as a class, and
 * ColourClasses alone turns the numbers into RGB, once for normal vision and again for each
 * deficiency. PanelVision ties a panel's number to its vision for the style sheet, the samples and
 * the lists of names, so the three agree. The parts are placed absolutely from the preview_layout
 * constants, and no function keeps state between calls.
 */
#include "tools/huecol/preview_html.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "colorset/color_names.h"
#include "colorset/color_variables.h"
#include "colorset/readability.h"
#include "console/cp437.h"
#include "console/pc_colors.h"
#include "screen/live_sample.h"
#include "tools/huecol/color_text.h"

namespace huecol {

namespace {

using namespace preview_layout;

// One pass over the bytes, so the "&" of an entity just written is not escaped again: "a<b" gives
// "a&lt;b". The bytes of a multi-byte UTF-8 character are all above 127 and go through unchanged.
// The single quote is not escaped, so attributes that take this text must stand in double quotes.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The colour indexes the palette unchecked and must be 0 to 15. An RGB of 170, 85, 0 gives
// "#aa5500"; with the closing NUL that fills the 8 bytes exactly.
std::string Hex(int colour, Deficiency vision = Deficiency::kNone) {
  const Rgb rgb = SeenAs(kVgaPalette[colour], vision);
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
  return text;
}

std::string Px(int pixels) { return std::to_string(pixels) + "px"; }

// One class per colour for text (f0-f15) and for backgrounds (b0-b15); in
// the panel of a deficiency (class v1-v3) the same classes take the
// colours as it sees them.
std::string ColourClasses() {
  std::string css;
  for (int colour = 0; colour < 16; ++colour) {
    css += ".f" + std::to_string(colour) + "{color:" + Hex(colour) + "}.b" +
           std::to_string(colour) + "{background:" + Hex(colour) + "}\n";
  }
  // Starts at 1: panel 0 has normal vision and takes the plain classes above. A rule such as ".v1
  // .f4" names two classes and so outranks ".f4" wherever it stands. The palette and the table lie
  // outside the panels and keep the normal colours.
  for (int panel = 1; panel < kPanels; ++panel) {
    const std::string scope = ".v" + std::to_string(panel) + " ";
    for (int colour = 0; colour < 16; ++colour) {
      const std::string seen = Hex(colour, PanelVision(panel));
      css += scope + ".f" + std::to_string(colour) + "{color:" + seen + "}" + scope + ".b" +
             std::to_string(colour) + "{background:" + seen + "}\n";
    }
  }
  return css;
}

// Sizes that the layout depends on come from preview_layout, where later positions are worked out
// from earlier ones; a number changed here alone would make parts overlap. The heading ends at 8 +
// 40 = 48 pixels, above the samples at 56. A cell's line height equals its row height, which
// centres the glyph, and white-space:pre keeps blank cells.
std::string Style() {
  return "html,body{margin:0;background:#000;color:#aaaaaa;"
         "font-family:'DejaVu Sans Mono','Liberation Mono',monospace}\n"
         "h1{position:absolute;left:" +
         Px(kSampleLeft) +
         ";top:8px;margin:0;height:40px;"
         "font-size:20px;line-height:40px;font-weight:normal;color:#ffffff;white-space:nowrap}\n"
         ".sample{position:absolute;top:" +
         Px(kSampleTop) + ";display:grid;grid-template-columns:repeat(" +
         std::to_string(LiveSample::kColumns) + "," + Px(kCellWidth) +
         ");grid-auto-rows:" + Px(kCellHeight) +
         "}\n"
         ".sample span{display:block;overflow:hidden;white-space:pre;text-align:center;"
         "font-size:26px;line-height:" +
         Px(kCellHeight) +
         "}\n"
         ".names{position:absolute;top:" +
         Px(kNamesTop) + ";width:" + Px(LiveSample::kColumns * kCellWidth) +
         ";margin:0;font-size:14px;line-height:" + Px(kNameLineHeight) +
         "}\n"
         ".names p{margin:0;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}\n"
         ".names p:first-child{color:#ffffff}\n"
         ".palette{position:absolute;left:" +
         Px(kPaletteLeft) + ";top:" + Px(kPaletteTop) +
         ";display:grid;grid-template-columns:repeat(" + std::to_string(kPaletteColumns) + "," +
         Px(kSwatchWidth) +
         ")}\n"
         ".palette div{height:" +
         Px(kSwatchHeight) +
         "}\n"
         // Two lines, the number and the name, each half the band high.
         ".palette p{margin:0;height:" +
         Px(kCaptionHeight) + ";font-size:11px;line-height:" + Px(kCaptionHeight / 2) +
         ";text-align:center;white-space:nowrap}\n"
         // A thin line round every swatch, so that black shows on the black page.
         ".palette div,td.swatch{box-shadow:inset 0 0 0 1px #555555}\n"
         "table{position:absolute;left:" +
         Px(kSampleLeft) + ";top:" + Px(kTableTop) +
         ";border-collapse:collapse;font-size:14px}\n"
         "td,th{padding:2px 12px 2px 0;text-align:left;white-space:pre}\n"
         "td.swatch{width:32px;padding:0}\n" +
         ColourClasses();
}

// The stride is one sample's width plus 32 pixels, so that gap separates neighbouring panels.
// Sample and Names both use this, which keeps a list under its own sample.
std::string PanelLeft(int panel) {
  return "style=\"left:" + Px(kSampleLeft + panel * kPanelStride) + "\"";
}

std::string Sample(const LiveSample& sample, int panel) {
  std::string html = "<div class=\"sample v" + std::to_string(panel) + "\" " + PanelLeft(panel) +
                     " title=\"" + std::string(VisionName(PanelVision(panel))) + "\">\n";
  // The grid fills itself row by row and has no row elements, so every row must give exactly
  // kColumns spans or all later cells shift. Rows and columns count from 1, and At takes the
  // column first.
  for (int row = 1; row <= LiveSample::kRows; ++row) {
    for (int column = 1; column <= LiveSample::kColumns; ++column) {
      const SampleCell& cell = sample.At(column, row);
      // The glyph is turned from CP437 into the page's UTF-8 first and escaped after that, since a
      // cell may hold "<" or "&".
      html += "<span class=\"f" + std::to_string(cell.foreground) + " b" +
              std::to_string(cell.background) + "\">" + Escaped(Cp437GlyphUtf8(cell.ch)) +
              "</span>";
    }
    html += "\n";
  }
  return html + "</div>\n";
}

std::string Names(const ColorSet& set, int panel) {
  std::string html = "<div class=\"names\" " + PanelLeft(panel) + ">\n";
  for (const std::string& line : RunTogetherLines(set, PanelVision(panel))) {
    // The style sheet cuts a line that is too wide with an ellipsis; the title still gives it in
    // full. Lines never wrap, so the height kept for kNameLines holds.
    html += "<p title=\"" + Escaped(line) + "\">" + Escaped(line) + "</p>\n";
  }
  return html + "</div>\n";
}

std::string Panels(const ColorSet& set, const PreviewSource& source) {
  // Built once for all panels: the cells are the same in each, and only the class on the
  // surrounding element changes what their colours look like.
  const LiveSample sample = BuildLiveSample(PreviewSampleInput(set, source));
  std::string html;
  for (int panel = 0; panel < kPanels; ++panel) html += Sample(sample, panel) + Names(set, panel);
  return html;
}

std::string Palette() {
  std::string html = "<div class=\"palette\">\n";
  // Each half writes eight swatches and then their eight captions. With eight columns in the grid,
  // the captions of 0-7 land right under their swatches, and 8-15 follow in the next two rows.
  // kTableTop counts on these two bands.
  for (int half = 0; half < 2; ++half) {
    for (int colour = half * 8; colour < half * 8 + 8; ++colour) {
      html += "<div class=\"b" + std::to_string(colour) + "\" title=\"" + ColorName(colour) +
              "\"></div>";
    }
    html += "\n";
    for (int colour = half * 8; colour < half * 8 + 8; ++colour) {
      html += "<p>" + std::to_string(colour) + "<br>" + ColorName(colour) + "</p>";
    }
    html += "\n";
  }
  return html + "</div>\n";
}

std::string VariableTable(const ColorSet& set) {
  std::string html =
      "<table>\n<tr><th>variable</th><th>screen label</th><th>value</th><th>colour</th>"
      "<th></th></tr>\n";
  for (const ColorVariable variable : kColorFileOrder) {
    const int value = ValueOf(set, variable);
    // A value without a colour name has no background class to use; its swatch cell stays empty,
    // with just the outline.
    const bool named = ColorName(value) != nullptr;
    html += "<tr><td>" + std::string(VariableName(variable)) + "</td><td>" +
            Escaped(ScreenLabelOf(variable)) + "</td><td>" + std::to_string(value) + "</td><td>" +
            ColourWords(value) + "</td><td class=\"swatch" +
            (named ? " b" + std::to_string(value) : std::string()) + "\"></td></tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace

// The order here decides what the classes v1 to v3 mean. The index is not checked, and a larger
// kPanels without a new entry here would leave a value-initialised vision at the end.
Deficiency PanelVision(int panel) {
  constexpr Deficiency kPanelVisions[kPanels] = {Deficiency::kNone, Deficiency::kProtanopia,
                                                 Deficiency::kDeuteranopia,
                                                 Deficiency::kTritanopia};
  return kPanelVisions[panel];
}

std::vector<std::string> RunTogetherLines(const ColorSet& set, Deficiency vision) {
  std::string name(VisionName(vision));
  // The cast matters: toupper is undefined for a negative char.
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  std::vector<std::string> lines = {name};
  const std::size_t v = VisionIndex(vision);
  // One line per two states, with the fields where they meet; colours that
  // differ between fields are named for each group of fields.
  for (const StatusDistinction& d : StatusDistinctions(set)) {
    if (d.Distinguishable(v)) continue;
    // This opening text is also the key by which a later field finds the line of the same two
    // states.
    const std::string states =
        std::string(d.first_state) + " / " + d.second_state + " run together: ";
    const std::string colours =
        std::string(" (") + ColorName(d.first) + " / " + ColorName(d.second) + ")";
    // The search skips the first line, which is the name of the vision and not a pair.
    auto line = std::find_if(lines.begin() + 1, lines.end(),
                             [&](const std::string& l) { return l.rfind(states, 0) == 0; });
    if (line == lines.end()) {
      lines.push_back(states + d.field + colours);
    } else if (line->size() >= colours.size() &&
               line->compare(line->size() - colours.size(), colours.size(), colours) == 0) {
      // Same colours as the group that ends the line: the field goes in before the bracket, so "A
      // (yellow / white)" becomes "A, B (yellow / white)". Other colours start a new group after a
      // semicolon. Just the last group is compared, so colours that return after a different group
      // are written again.
      line->insert(line->size() - colours.size(), std::string(", ") + d.field);
    } else {
      *line += std::string("; ") + d.field + colours;
    }
  }
  // One line means that the loop added nothing below the name.
  if (lines.size() == 1) lines.push_back("No two states run together.");
  return lines;
}

SampleInput PreviewSampleInput(const ColorSet& set, const PreviewSource& source) {
  SampleInput input;
  input.colours = set;
  input.from_file = source.from_file;
  // The sample's cells hold CP437 codes, so the name is converted here and Sample turns it back
  // for the page.
  input.file_name = Utf8ToCp437(source.name);
  input.as_read = set;
  input.sIndex = 0;
  input.sWhich = 1;
  return input;
}

std::string PreviewHtml(const ColorSet& set, const PreviewSource& source) {
  // The title, as the tab or a bookmark shows it, says what was read too.
  const std::string title =
      Escaped("Kelvarnstoke colours: " + source.name + " (" + source.summary + ")");
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
         "</title>\n<style>\n" + Style() + "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n" +
         Panels(set, source) + Palette() + VariableTable(set) + "</body>\n</html>\n";
}

}  // namespace huecol

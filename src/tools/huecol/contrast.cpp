// huecol contrast: whether the text a colour file paints can be read.
#include <CLI/CLI.hpp>
#include <charconv>
#include <memory>
#include <string>

#include "colorset/color_file.h"
#include "colorset/readability.h"
#include "tools/huecol/commands.h"
#include "tools/huecol/readability_text.h"
#include "tools/huecol/tool_io.h"
#include "tools/huecol/vision_data.h"

namespace huecol {

namespace {

struct ContrastOptions {
  std::string file = kColorFileName;
  std::string bar = "4.5";
  bool json = false;
  bool palette = false;
};

// The ratio, read the same in every locale ("4.5", never "4,5"); "nan",
// "inf" and anything outside 1-21 are refused: "nan" would pass every pair.
double Bar(const std::string& text) {
  double bar = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bar);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !(bar >= 1 && bar <= 21)) {
    throw UsageError("--min: \"" + text + "\" is not a contrast ratio from 1 to 21");
  }
  return bar;
}

int RunContrast(const ContrastOptions& options) {
  // The palette is the same for every file; no file is read for it.
  if (options.palette) return WriteText(PaletteLines(), "-") ? kExitOk : kExitWriteFailed;
  const std::string file = AsTheEditorNamesIt(options.file);
  const double bar = Bar(options.bar);
  const ColorFileRead read = ReadColorFile(file);
  using Outcome = ColorFileRead::Outcome;
  // A file cut short or longer than a colour file is checked as the editor
  // loads it; one it would not load at all is not checked.
  if (!read.loaded()) {
    Complain(Shown(file) + ": " + DescribeOutcome(read));
    return kExitRefused;
  }
  std::string what = DescribeOutcome(read);
  if (read.outcome == Outcome::kCut) what += "; the colours past its end are the built-in ones";
  if (read.outcome == Outcome::kLonger) what += "; the bytes past 116 are ignored";
  const int status = PairsBelow(read.set, bar) == 0 ? kExitOk : kExitRefused;
  if (options.json) {
    return WriteText(ContrastJson(read.set, bar, file, what), "-") ? status : kExitWriteFailed;
  }
  std::string text = Shown(file) + ": " + what;
  text += "\nContrast of each pair it paints, worst first (WCAG 2; AA is 4.5:1, AAA 7:1):\n";
  text += ContrastText(read.set, bar) + "\n" + StatusColoursText(read.set);
  if (!WriteText(text, "-")) return kExitWriteFailed;
  return status;
}

}  // namespace

Command AddContrastCommand(CLI::App& app) {
  auto options = std::make_shared<ContrastOptions>();
  CLI::App* command = app.add_subcommand(
      "contrast",
      "Lists the contrast of every foreground on every background the colour file paints, worst "
      "first, and whether the colours of unpaid, paid, on-hold and tagged entries stay apart "
      "with protanopia, deuteranopia and tritanopia, and in grey (mono). Exit 0 when every pair "
      "reaches the bar, 1 "
      "when some do not or the file is refused.");
  command->add_option("FILE", options->file, "the colour file, \"-\" for standard input")
      ->capture_default_str();
  command
      ->add_option("--min", options->bar,
                   "the contrast every pair must reach, 1 to 21 (AA for text is 4.5)")
      ->type_name("RATIO")
      ->capture_default_str();
  CLI::Option* json = command->add_flag(
      "--json", options->json,
      "the same report as JSON: every pair, and the status colours' differences and verdicts "
      "for normal, protanopia, deuteranopia, tritanopia and mono");
  command
      ->add_flag("--palette", options->palette,
                 "print one line per vision (normal, protanopia, deuteranopia, tritanopia, mono): "
                 "its name and the 16 VGA colours as it sees them, #rrggbb in colour-number "
                 "order; reads no file")
      ->excludes(json);
  return {command, [options] { return RunContrast(*options); }};
}

}  // namespace huecol

// huecol contrast: whether the text a colour file paints can be read.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "colorset/color_file.h"
#include "colorset/readability.h"
#include "tools/huecol/commands.h"
#include "tools/huecol/readability_text.h"
#include "tools/huecol/tool_io.h"

namespace huecol {

namespace {

// 0 every pair reaches the bar, 1 some do not, 2 trouble.
constexpr int kExitBelowBar = 1;
constexpr int kExitTrouble = 2;

struct ContrastOptions {
  std::string file = kColorFileName;
  double bar = kAaContrast;
};

int RunContrast(const ContrastOptions& options) {
  const std::string file = AsTheEditorNamesIt(options.file);
  // The range check lets "nan" through, which would pass every pair.
  if (!(options.bar >= 1 && options.bar <= 21)) {
    throw UsageError("--min: a contrast ratio from 1 to 21");
  }
  const ColorFileRead read = ReadColorFile(file);
  using Outcome = ColorFileRead::Outcome;
  // A file cut short or longer than a colour file is checked as the editor
  // loads it; one it would not load at all is not checked.
  if (!read.loaded()) {
    Complain(Shown(file) + ": " + DescribeOutcome(read));
    return kExitTrouble;
  }
  std::string text = Shown(file) + ": " + DescribeOutcome(read);
  if (read.outcome == Outcome::kCut) text += "; the colours past its end are the built-in ones";
  if (read.outcome == Outcome::kLonger) text += "; the bytes past 116 are ignored";
  text += "\nContrast of each pair it paints, worst first (WCAG 2; AA is 4.5:1, AAA 7:1):\n";
  text += ContrastText(read.set, options.bar) + "\n" + StatusColoursText(read.set);
  if (!WriteText(text, "-")) return kExitTrouble;
  return PairsBelow(read.set, options.bar) == 0 ? kExitOk : kExitBelowBar;
}

}  // namespace

Command AddContrastCommand(CLI::App& app) {
  auto options = std::make_shared<ContrastOptions>();
  CLI::App* command = app.add_subcommand(
      "contrast",
      "Lists the contrast of every foreground on every background the colour file paints, worst "
      "first, and whether the colours of unpaid, paid, on-hold and tagged entries stay apart "
      "with protanopia, deuteranopia and tritanopia. Exit 0 when every pair reaches the bar, 1 "
      "when some do not, 2 on trouble.");
  command->add_option("FILE", options->file, "the colour file, \"-\" for standard input")
      ->capture_default_str();
  command
      ->add_option("--min", options->bar,
                   "the contrast every pair must reach, 1 to 21 (AA for text is 4.5)")
      ->check(CLI::Range(1.0, 21.0))
      ->capture_default_str();
  return {command, [options] { return RunContrast(*options); }};
}

}  // namespace huecol

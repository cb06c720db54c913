// huecol import: a colour file from its text or JSON form.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <string>

#include "colorset/color_codec.h"
#include "colorset/color_variables.h"
#include "tools/huecol/color_text.h"
#include "tools/huecol/commands.h"
#include "tools/huecol/text_encoding.h"
#include "tools/huecol/tool_io.h"

namespace huecol {

namespace {

// A binary file has a mistake in nearly every "line": the errors after
// these are only counted.
constexpr std::size_t kErrorsShown = 10;

// Said instead of the mistakes of a colour file taken for its text.
constexpr char kColourFileGiven[] = "this is a colour file; `huecol export` turns it into text";

struct ImportOptions {
  std::string input;
  std::string output;
  ValueRules rules;
};

int RunImport(const ImportOptions& options) {
  const std::string input = AsTheEditorNamesIt(options.input);
  const std::string output = AsTheEditorNamesIt(options.output);
  RefuseOutputOverInput(input, output);
  const auto text = ReadText(input);
  if (!text) return kExitRefused;
  const std::string where = Shown(input);
  if (text->starts_with(kColorFileHeader)) {
    Complain(where + ": " + kColourFileGiven);
    Complain(ShownOutput(output) + " is not written");
    return kExitRefused;
  }
  const DecodedText decoded = AsUtf8Text(*text);
  if (!decoded.error.empty()) {
    Complain(where + ": " + decoded.error);
    Complain(ShownOutput(output) + " is not written");
    return kExitRefused;
  }
  const ImportResult result = FromEitherForm(decoded.utf8, options.rules);
  const std::size_t shown = std::min(result.errors.size(), kErrorsShown);
  for (std::size_t i = 0; i < shown; ++i) {
    const ImportProblem& problem = result.errors[i];
    Complain(where + ":" + std::to_string(problem.line) + ": " + problem.message);
  }
  if (result.errors.size() > shown) {
    Complain(where + ": " + std::to_string(result.errors.size() - shown) +
             " more errors are not shown");
  }
  // An input without a single assignment is a mistake (the wrong file, an
  // empty pipe), not a request for the defaults: `defaults` writes those.
  if (result.errors.empty() && result.left_out.size() == kColorVariableCount) {
    Complain(where + ": no variable is given");
  }
  if (!result.errors.empty() || result.left_out.size() == kColorVariableCount) {
    Complain(ShownOutput(output) + " is not written");
    return kExitRefused;
  }
  if (!result.left_out.empty()) {
    std::string names;
    for (const std::string& name : result.left_out) names += (names.empty() ? "" : ", ") + name;
    Warn(where + ": " + std::to_string(result.left_out.size()) +
         " variables not given keep their built-in defaults: " + names);
  }
  return WriteColorFile(result.set, output) ? kExitOk : kExitWriteFailed;
}

}  // namespace

Command AddImportCommand(CLI::App& app) {
  auto options = std::make_shared<ImportOptions>();
  CLI::App* command = app.add_subcommand(
      "import",
      "Makes a colour file from the text or JSON form of `huecol export` (detected). Values are "
      "numbers or colour names (\"light blue\"). On any error nothing is written.");
  command->add_option("INPUT", options->input, "text or JSON, \"-\" for standard input")
      ->required();
  command
      ->add_option("-o,--output", options->output,
                   "the colour file to write, \"-\" for "
                   "standard output")
      ->required();
  // The flag is bound to the rules inside the shared options, so RunImport hands the parser's
  // choice straight to FromEitherForm.
  command->add_flag("--allow-out-of-range", options->rules.allow_out_of_range,
                    "take values outside 0-15 (any 16-bit number), as a file may hold them");
  return {command, [options] { return RunImport(*options); }};
}

}  // namespace huecol

// huecol diff: the variables in which two colour files differ.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "colorset/color_variables.h"
#include "tools/huecol/color_text.h"
#include "tools/huecol/commands.h"
#include "tools/huecol/tool_io.h"

namespace huecol {

namespace {

struct DiffOptions {
  std::string first;
  std::string second;
};

// A value with no colour name is still shown with its number, as in "300 (out of range)".
std::string ValueText(int value) { return std::to_string(value) + " (" + ColourWords(value) + ")"; }

int RunDiff(const DiffOptions& options) {
  // Standard input can be read through only once, so the second read would find nothing left.
  if (options.first == "-" && options.second == "-") {
    throw UsageError("standard input can be only one of the two files");
  }
  const auto first = ReadCompleteColorFile(AsTheEditorNamesIt(options.first));
  // Read even when the first file gave nothing; the two results are tested together afterwards.
  const auto second = ReadCompleteColorFile(AsTheEditorNamesIt(options.second));
  if (!first || !second) return kExitRefused;
  std::string out;
  for (const ColorVariable variable : kColorFileOrder) {
    const int a = ValueOf(*first, variable);
    const int b = ValueOf(*second, variable);
    if (a != b)
      out +=
          std::string(VariableName(variable)) + ": " + ValueText(a) + " -> " + ValueText(b) + "\n";
  }
  if (out.empty()) return kExitOk;
  // Here kExitRefused means that the files differ, and a failed write takes precedence over it.
  // Equal files print nothing.
  return WriteText(out, "-") ? kExitRefused : kExitWriteFailed;
}

}  // namespace

Command AddDiffCommand(CLI::App& app) {
  // The options are bound by reference and filled in only when the command line is parsed, after
  // this function has returned; the copy held by the returned lambda keeps them alive until then.
  auto options = std::make_shared<DiffOptions>();
  CLI::App* command = app.add_subcommand(
      "diff",
      "Lists the variables whose values differ between two colour files, with both values. "
      "Exit 0 when they are the same, 1 when they differ or a file is refused.");
  command->add_option("A", options->first, "the first colour file, \"-\" for standard input")
      ->required();
  command->add_option("B", options->second, "the second colour file")->required();
  return {command, [options] { return RunDiff(*options); }};
}

}  // namespace huecol

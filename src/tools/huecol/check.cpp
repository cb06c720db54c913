// huecol check: whether files are colour files the finance product can use.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "colorset/color_variables.h"
#include "tools/huecol/commands.h"
#include "tools/huecol/tool_io.h"

namespace huecol {

namespace {

// What is wrong with a file, or "" when nothing is.
std::string Problem(const ColorFileRead& read) {
  // Only a file read whole goes on to the value check; any other outcome is itself the problem.
  if (read.outcome != ColorFileRead::Outcome::kWhole) return DescribeOutcome(read);
  std::string values;
  for (const ColorVariable variable : kColorFileOrder) {
    const int value = ValueOf(read.set, variable);
    if (value >= 0 && value <= 15) continue;
    // The comma goes before every entry but the first, so values 16 and -1 give "NAME = 16, OTHER
    // = -1".
    values += (values.empty() ? "" : ", ") + std::string(VariableName(variable)) + " = " +
              std::to_string(value);
  }
  return values.empty() ? std::string() : "outside 0-15: " + values;
}

// The verdict is the exit status; why a file is bad goes to standard error.
int RunCheck(const std::vector<std::string>& files) {
  bool all_good = true;
  for (const std::string& given : files) {
    const std::string file = AsTheEditorNamesIt(given);
    const std::string problem = Problem(ReadColorFile(file));
    if (problem.empty()) continue;
    Complain(Shown(file) + ": " + problem);
    all_good = false;
  }
  return all_good ? kExitOk : kExitRefused;
}

}  // namespace

Command AddCheckCommand(CLI::App& app) {
  auto files = std::make_shared<std::vector<std::string>>();
  CLI::App* check = app.add_subcommand(
      "check",
      "Exit 0 when every FILE is a 116-byte colour file with all values 0-15; otherwise exit 1 "
      "and one line per bad file on standard error saying why.");
  check->add_option("FILE", *files, "colour files, \"-\" for standard input")->required();
  return {check, [files] { return RunCheck(*files); }};
}

}  // namespace huecol

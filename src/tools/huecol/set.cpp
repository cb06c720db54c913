// huecol set: changes some variables of a colour file in place.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "colorset/color_variables.h"
#include "tools/huecol/color_text.h"
#include "tools/huecol/commands.h"
#include "tools/huecol/tool_io.h"

namespace huecol {

namespace {

struct SetOptions {
  std::string file;
  std::vector<std::string> assignments;
  ValueRules rules;
};

// Every assignment is checked before anything is written.
ColorSet Assigned(ColorSet set, const SetOptions& options) {
  std::vector<bool> given(kColorVariableCount, false);
  for (const std::string& assignment : options.assignments) {
    const auto equals = assignment.find('=');
    if (equals == std::string::npos || Trimmed(assignment.substr(0, equals)).empty()) {
      throw UsageError("expected NAME=VALUE, found \"" + assignment + "\"");
    }
    // Blanks around the name are no part of it, as in the text form.
    const std::string name(Trimmed(std::string_view(assignment).substr(0, equals)));
    const ColorVariable variable = VariableNamed(name);
    if (variable == ColorVariable::kNone) throw InputRefused("unknown variable \"" + name + "\"");
    if (given[IndexOf(variable)]) throw InputRefused(name + " is given twice");
    given[IndexOf(variable)] = true;
    const ParsedValue parsed = ParseValue(assignment.substr(equals + 1), options.rules);
    if (!parsed.value) throw InputRefused(name + ": " + parsed.error);
    ValueIn(set, variable) = static_cast<std::int16_t>(*parsed.value);
  }
  return set;
}

int RunSet(const SetOptions& options) {
  // Read and written back under the spelling that exists, as the editor does.
  const std::string file = AsTheEditorNamesIt(options.file);
  const FileLock lock = LockedForChange(file);  // from the read to the rename
  if (!lock.ok()) return kExitWriteFailed;
  // Whatever a longer file holds after its colours is written back as it was.
  const auto read = ReadColorFileToChange(file);
  if (!read) return kExitRefused;
  const ColorSet changed = Assigned(read->set, options);
  return WriteColorFile(changed, file, read->rest) ? kExitOk : kExitWriteFailed;
}

}  // namespace

Command AddSetCommand(CLI::App& app) {
  auto options = std::make_shared<SetOptions>();
  CLI::App* command = app.add_subcommand(
      "set",
      "Changes variables of a colour file in place, all or none, with the editor's atomic save. "
      "A FILE of \"-\" reads standard input and writes standard output.");
  command->add_option("FILE", options->file, "the colour file")->required();
  command
      ->add_option("NAME=VALUE", options->assignments,
                   "a variable and its new colour: a number 0-15 or a name (\"light blue\")")
      ->required();
  command->add_flag("--allow-out-of-range", options->rules.allow_out_of_range,
                    "take values outside 0-15 (any 16-bit number)");
  return {command, [options] { return RunSet(*options); }};
}

}  // namespace huecol

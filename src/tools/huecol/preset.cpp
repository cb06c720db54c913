// huecol preset: ready-made colour files that keep a promise.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "colorset/presets.h"
#include "tools/huecol/commands.h"
#include "tools/huecol/readability_text.h"
#include "tools/huecol/tool_io.h"

namespace huecol {

namespace {

struct PresetOptions {
  std::string name;
  std::string output;
};

// Both the help and the error for an unknown name use this list, so a preset added to kPresets
// appears in both.
std::string Names() {
  std::string names;
  for (const Preset& preset : kPresets)
    names += (names.empty() ? "" : ", ") + std::string(preset.name);
  return names;
}

// "list" is tested before the presets are searched, so a preset of that name could never be
// reached.
int RunPreset(const PresetOptions& options) {
  if (options.name == "list") {
    // An -o that would have no effect is refused, so nobody waits for a file that is never
    // written.
    if (!options.output.empty()) throw UsageError("preset list writes no file: leave out -o");
    return WriteText(PresetListText(), "-") ? kExitOk : kExitWriteFailed;
  }
  const Preset* preset = FindPreset(options.name);
  if (!preset) throw UsageError("no preset \"" + options.name + "\"; there are " + Names());
  // The parser cannot require -o, because "list" goes without it, so the check is made here. It
  // follows the search, so a misspelt name is reported before a missing -o.
  if (options.output.empty()) throw UsageError("give -o FILE for the colour file to write");
  return WriteColorFile(preset->colours, AsTheEditorNamesIt(options.output)) ? kExitOk
                                                                             : kExitWriteFailed;
}

}  // namespace

Command AddPresetCommand(CLI::App& app) {
  auto options = std::make_shared<PresetOptions>();
  CLI::App* command = app.add_subcommand(
      "preset",
      "\"preset list\" names the ready-made colour sets and what each promises; \"preset NAME -o "
      "FILE\" writes one as a colour file.");
  // The names are put into the help text while the command is registered, before anything is
  // parsed.
  command->add_option("NAME", options->name, "list, or a preset: " + Names())->required();
  command->add_option("-o,--output", options->output,
                      "the colour file to write, \"-\" for standard output");
  return {command, [options] { return RunPreset(*options); }};
}

}  // namespace huecol

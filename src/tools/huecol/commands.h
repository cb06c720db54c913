// The commands of huecol, one file each. A command adds its subcommand to
// the program's command line, with its options bound to its own state, and
// hands back what runs it once the line is parsed.
#pragma once

#include <functional>

namespace CLI {
class App;
}

namespace huecol {

struct Command {
  CLI::App* subcommand;
  std::function<int()> run;  // returns the exit status
};

Command AddShowCommand(CLI::App& app);
Command AddCheckCommand(CLI::App& app);
Command AddExportCommand(CLI::App& app);
Command AddImportCommand(CLI::App& app);
Command AddSetCommand(CLI::App& app);
Command AddDiffCommand(CLI::App& app);
Command AddDefaultsCommand(CLI::App& app);
Command AddContrastCommand(CLI::App& app);
Command AddPresetCommand(CLI::App& app);
Command AddPreviewCommand(CLI::App& app);

// The commands in the order that --help lists them.
inline constexpr Command (*kCommands[])(CLI::App&) = {
    AddShowCommand, AddCheckCommand,    AddExportCommand,   AddImportCommand, AddSetCommand,
    AddDiffCommand, AddDefaultsCommand, AddContrastCommand, AddPresetCommand, AddPreviewCommand,
};

}  // namespace huecol

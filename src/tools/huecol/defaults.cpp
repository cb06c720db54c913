// huecol defaults: a colour file with the built-in defaults.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "tools/huecol/commands.h"
#include "tools/huecol/tool_io.h"

namespace huecol {

// The parser fills the output name only after this function has returned, and the option is bound
// to the string itself. The pointer copied into the returned function keeps that string alive
// until the command runs.
Command AddDefaultsCommand(CLI::App& app) {
  auto output = std::make_shared<std::string>();
  CLI::App* command =
      app.add_subcommand("defaults",
                         "Writes a colour file with the built-in defaults, the colours the finance "
                         "product starts with.");
  command->add_option("-o,--output", *output, "the colour file to write, \"-\" for standard output")
      ->required();
  return {command, [output] {
            return WriteColorFile(ColorSet{}, AsTheEditorNamesIt(*output)) ? kExitOk
                                                                           : kExitWriteFailed;
          }};
}

}  // namespace huecol

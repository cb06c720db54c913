// huecol: the colour data file from the shell.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <clocale>
#include <exception>
#include <iostream>
#include <vector>

#include "tools/huecol/commands.h"
#include "tools/huecol/tool_io.h"

namespace {

// Returns the usage status so that a caller can report and leave in one statement.
int Usage(const std::string& message) {
  huecol::Complain(message);
  std::cerr << "Run '" << huecol::kProgramName << " --help' for the commands and options.\n";
  return huecol::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  CLI::App app{
      "Shows, checks, converts and changes the colour data file of Kelvarnstoke "
      "(Kelvar.Col) from the command line.",
      huecol::kProgramName};
  app.set_version_flag("--version", std::string(huecol::kProgramName) + " " HUE_VERSION);
  app.require_subcommand(1);
  app.footer(
      "A FILE of \"-\" is standard input (or standard output for -o). Exit status, the same for "
      "every command: 0 success (or yes), 1 the input is refused (or no), 2 usage error, 3 an "
      "output could not be written; see huecol(1).");

  // Every command must be registered before the line is parsed. The subcommand pointers point into
  // app, which therefore has to outlive this vector.
  std::vector<huecol::Command> commands;
  for (const auto add : huecol::kCommands) commands.push_back(add(app));

  // Otherwise the parser's own words, about a "subcommand", would say it.
  if (argc < 2) return Usage("no command given");
  // Otherwise an unknown option or command before the command would only be
  // reported as a missing command.
  for (int i = 1; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; ++i) {
    // The loop ends at the first argument that is not an option, or at a lone "-". For "huecol
    // --foo show" it refuses "--foo"; for "huecol show --foo" it ends at "show" and leaves the
    // rest to the parser.
    const std::string option = argv[i];
    if (option != "-h" && option != "--help" && option != "--version") {
      return Usage("unknown option \"" + option + "\"");
    }
  }
  if (argc > 1 && argv[1][0] != '-' &&
      std::none_of(commands.begin(), commands.end(), [&](const huecol::Command& command) {
        return command.subcommand->get_name() == argv[1];
      })) {
    return Usage(std::string("unknown command \"") + argv[1] + "\"");
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    // CLI11 reports help and version requests as exceptions derived from ParseError, so these
    // handlers must stand before the general one, or --help would end as a usage error.
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    // Usage replaces the parser's own exit codes with the one documented status 2.
    return Usage(error.what());
  }

  try {
    for (const huecol::Command& command : commands) {
      // require_subcommand(1) allows exactly one command, so the first one marked as parsed is the
      // one to run.
      if (command.subcommand->parsed()) return command.run();
    }
  } catch (const huecol::UsageError& error) {
    return Usage(error.what());
  } catch (const huecol::InputRefused& error) {
    huecol::Complain(error.what());
    return huecol::kExitRefused;
  } catch (const std::exception& error) {
    // Other exceptions, such as std::bad_alloc, also end as a message and exit 1.
    huecol::Complain(error.what());
    return huecol::kExitRefused;
  }
  return Usage("no command given");
}

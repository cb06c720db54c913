// huecol show: the 42 variables of a colour file, as the editor would load it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "colorset/color_codec.h"
#include "colorset/color_file.h"
#include "colorset/color_names.h"
#include "colorset/color_variables.h"
#include "console/pc_colors.h"
#include "platform/color_depth.h"
#include "platform/tool_files.h"
#include "tools/huecol/color_text.h"
#include "tools/huecol/commands.h"
#include "tools/huecol/tool_io.h"

namespace huecol {

namespace {

struct ShowOptions {
  std::string file = kColorFileName;
  std::string color = "auto";
};

bool SetInEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// NO_COLOR and a terminal without colours (dumb, vt100, or one that TERM
// does not name) turn the swatches off unless asked for.
bool UseColour(const std::string& choice, int terminal_colours) {
  if (choice == "always") return true;
  if (choice == "never") return false;
  return StandardOutputIsTerminal() && !SetInEnvironment("NO_COLOR") && terminal_colours >= 8;
}

// The editor's choice of depth, but never below the 16 ANSI colours (a
// swatch has no bold to brighten it) and with RGB as the ECMA-48 sequence.
ColorDepth SwatchDepth(int terminal_colours) {
  switch (TerminalColorDepth(terminal_colours)) {
    case ColorDepth::kRgb:
    case ColorDepth::kDirect:
      return ColorDepth::kRgb;
    case ColorDepth::k256:
      return ColorDepth::k256;
    default:
      return ColorDepth::k16;
  }
}

// Two blanks on the colour `value` as the background.
std::string Swatch(int value, ColorDepth depth) {
  // As a foreground, the colour keeps all four bits.
  const int colour = ColoursFor(depth, static_cast<std::uint8_t>(value)).foreground;
  std::string sgr;
  switch (depth) {
    case ColorDepth::kRgb:
      sgr = "48;2;" + std::to_string((colour >> 16) & 0xFF) + ";" +
            std::to_string((colour >> 8) & 0xFF) + ";" + std::to_string(colour & 0xFF);
      break;
    case ColorDepth::k256:
      sgr = "48;5;" + std::to_string(colour);
      break;
    default:
      sgr = std::to_string(colour < 8 ? 40 + colour : 100 + colour - 8);
      break;
  }
  return "\x1b[" + sgr + "m  \x1b[0m";
}

int RunShow(const ShowOptions& options) {
  const std::string file = AsTheEditorNamesIt(options.file);
  const ColorFileRead read = ReadColorFile(file);
  const int terminal_colours = TerminalColors();
  const bool colour = UseColour(options.color, terminal_colours);
  const ColorDepth depth = SwatchDepth(terminal_colours);
  const std::string summary = Shown(file) + ": " + DescribeColoursShown(read);
  // Why the defaults stand in is said where errors go, as well as atop the list.
  if (!read.complete()) Warn(summary);
  std::string out = summary + "\n";
  for (const ColorVariable variable : kColorFileOrder) {
    const int value = ValueOf(read.set, variable);
    const bool named = ColorName(value) != nullptr;
    std::string value_text = std::to_string(value);
    std::string line = Padded(VariableName(variable), 19) + Padded(ScreenLabelOf(variable), 34) +
                       Padded(value_text, 6, Align::kRight) + "  " + Padded(ColourWords(value), 15);
    if (colour && named) line += Swatch(value, depth);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  if (!WriteText(out, "-")) return kExitWriteFailed;
  return read.complete() ? kExitOk : kExitRefused;
}

}  // namespace

Command AddShowCommand(CLI::App& app) {
  auto options = std::make_shared<ShowOptions>();
  CLI::App* show = app.add_subcommand(
      "show",
      "Lists the 42 variables in the file's order: name, screen label, value, colour. Exit 0 "
      "when the file was read whole, 1 when the built-in defaults stand in for some or all.");
  show->add_option("FILE", options->file, "colour file, \"-\" for standard input")
      ->capture_default_str();
  show->add_option(
          "--color", options->color,
          "swatches in each colour: auto (on a terminal that shows colours, unless NO_COLOR "
          "is set), "
          "always or never")
      ->check(CLI::IsMember({"auto", "always", "never"}))
      ->capture_default_str();
  return {show, [options] { return RunShow(*options); }};
}

}  // namespace huecol

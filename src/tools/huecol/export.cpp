// huecol export: a colour file as text or JSON, to keep or edit.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "colorset/color_file.h"
#include "platform/tool_files.h"
#include "tools/huecol/color_text.h"
#include "tools/huecol/commands.h"
#include "tools/huecol/tool_io.h"

namespace huecol {

namespace {

// The text in the system's own line ends: Notepad before Windows 10 1809
// shows LF-only text as one long line.
std::string WithSystemLineEnds(const std::string& text) {
  const std::string line_end = TextFileLineEnd();
  // With LF as the system's line end there is nothing to replace, and the text goes back as it
  // came.
  if (line_end == "\n") return text;
  std::string out;
  for (const char ch : text) {
    // Each LF becomes the whole line end: with CR LF, "a", LF, "b" grows from 3 bytes to 4. A CR
    // that already stood before an LF would be doubled, so the input has to use LF alone.
    if (ch == '\n') {
      out += line_end;
    } else {
      out += ch;
    }
  }
  return out;
}

struct ExportOptions {
  std::string file = kColorFileName;
  std::string format = "text";
  std::string output;
};

int RunExport(const ExportOptions& options) {
  const std::string file = AsTheEditorNamesIt(options.file);
  const std::string output = AsTheEditorNamesIt(options.output);
  // Checked before the first read, on the same names that the read and the write below use.
  RefuseOutputOverInput(file, output);
  const auto set = ReadCompleteColorFile(file);
  if (!set) return kExitRefused;
  // Anything but "json" means text here; the IsMember check on --format keeps other words out.
  const std::string text = options.format == "json" ? ToJson(*set) : ToText(*set);
  return WriteText(WithSystemLineEnds(text), output) ? kExitOk : kExitWriteFailed;
}

}  // namespace

Command AddExportCommand(CLI::App& app) {
  // CLI11 fills these fields when it parses, after this function has returned. The lambda's copy
  // of the pointer keeps them alive, so the returned Command has to be held through the parse.
  auto options = std::make_shared<ExportOptions>();
  CLI::App* command = app.add_subcommand(
      "export",
      "Writes a colour file as text (one \"name = value\" line per variable, with the colour "
      "and the screen label as a comment) or as JSON, in UTF-8 with the system's line ends (CR LF "
      "on Windows, LF elsewhere). `huecol import` reads both back, with either line end.");
  command->add_option("FILE", options->file, "colour file, \"-\" for standard input")
      ->capture_default_str();
  command->add_option("--format", options->format, "text or json")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  command->add_option("-o,--output", options->output,
                      "write to this file (default: standard output)");
  return {command, [options] { return RunExport(*options); }};
}

}  // namespace huecol

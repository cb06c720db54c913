// huecol preview: the scheme as a picture, one self-contained HTML page.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "colorset/color_file.h"
#include "tools/huecol/commands.h"
#include "tools/huecol/preview_html.h"
#include "tools/huecol/tool_io.h"

namespace huecol {

namespace {

struct PreviewOptions {
  std::string file = kColorFileName;
  bool html = false;
  std::string output;
};

// As show does: the set the editor would load, with a word on where it came
// from, and exit 1 when the built-in defaults stand in for some or all.
int RunPreview(const PreviewOptions& options) {
  const std::string file = AsTheEditorNamesIt(options.file);
  const std::string output = AsTheEditorNamesIt(options.output);
  RefuseOutputOverInput(file, output);
  const ColorFileRead read = ReadColorFile(file);
  const PreviewSource source{Shown(file), read.loaded(), DescribeColoursShown(read)};
  if (!read.complete()) Warn(source.name + ": " + source.summary);
  if (!WriteText(PreviewHtml(read.set, source), output)) return kExitWriteFailed;
  return read.complete() ? kExitOk : kExitRefused;
}

}  // namespace

Command AddPreviewCommand(CLI::App& app) {
  auto options = std::make_shared<PreviewOptions>();
  CLI::App* command = app.add_subcommand(
      "preview",
      "Writes one self-contained HTML page that shows the scheme as the finance product's lists "
      "(the editor's live sample) in the exact VGA colours, with the palette.");
  command->add_option("FILE", options->file, "colour file, \"-\" for standard input")
      ->capture_default_str();
  command->add_flag("--html", options->html, "an HTML page (the one form there is)")->required();
  command->add_option("-o,--output", options->output,
                      "write to this file (default: standard output)");
  return {command, [options] { return RunPreview(*options); }};
}

}  // namespace huecol

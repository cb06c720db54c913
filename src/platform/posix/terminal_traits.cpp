#include "platform/posix/terminal_traits.h"

#include "platform/color_depth.h"
#include "platform/vt/xterm_strings.h"

bool IsGnuScreen(std::string_view term, bool inside_tmux, bool screen_window) {
  if (inside_tmux) return false;
  if (screen_window) return true;
  return term == "screen" || term.starts_with("screen.") || term.starts_with("screen-");
}

ColorStrings ChooseColorStrings(const ColorTerminal& terminal) {
  ColorStrings chosen{ColorDepth::kNone, terminal.setaf, terminal.setab};
  // The same test as ncurses' has_colors: colours need both strings and at
  // least one pair besides the default.
  if (terminal.setaf.empty() || terminal.setab.empty() || terminal.pairs < 2) return chosen;
  chosen.depth = TerminalColorDepth(terminal.colours);
  if (chosen.depth == ColorDepth::kRgb) {
    // Every terminal that announces 24-bit colour takes the ECMA-48 RGB form.
    chosen.setaf = kRgbForeground;
    chosen.setab = kRgbBackground;
  } else if (chosen.depth == ColorDepth::k8 && terminal.bright_sgr) {
    chosen.depth = ColorDepth::k16;
    chosen.setaf = kAixtermForeground;
    chosen.setab = kAixtermBackground;
  }
  return chosen;
}

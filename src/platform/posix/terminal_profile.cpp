#include "platform/posix/terminal_profile.h"

#include <term.h>  // setupterm, tigetstr, tigetflag, tigetnum
// terminfo names its capabilities with macros; these clash with ours.
#undef columns
#undef lines
#include <unistd.h>

#include <string_view>

#include "platform/posix/terminal_traits.h"
#include "platform/terminfo_bytes.h"

namespace {

// A terminfo string as the database holds it; empty when the terminal
// lacks it. Only valid between setupterm and del_curterm.
std::string RawCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Whether the terminal switches its alternate screen with xterm's private
// modes: then it takes (or quietly ignores) xterm's other private modes,
// such as bracketed paste, which older terminfo entries do not list.
bool TakesXtermPrivateModes(std::string_view enter_alternate) {
  for (const std::string_view mode : {"\033[?1049h", "\033[?1047h", "\033[?47h"}) {
    if (enter_alternate.find(mode) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

ProfileRead ReadTerminalProfile(const char* term, bool inside_tmux, bool screen_window) {
  if (term == nullptr || *term == '\0') {
    return {
        false, "TERM is not set; set it to your terminal's type (e.g. TERM=xterm-256color).", {}};
  }
  const std::string name = term;
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != 0) {
    if (error == -1) return {false, "no terminfo database found for TERM=" + name + ".", {}};
    if (error == 1) {
      return {false, "TERM=" + name + " is a hardcopy terminal; a screen is needed.", {}};
    }
    return {false,
            "unknown terminal type TERM=" + name +
                "; set TERM to your terminal's type (e.g. TERM=xterm-256color).",
            {}};
  }
  ProfileRead read;
  TerminalProfile& p = read.profile;
  TerminalStrings& strings = p.strings;
  strings.cup = RawCapability("cup");
  strings.setaf = RawCapability("setaf");
  strings.setab = RawCapability("setab");
  strings.sgr0 = RawCapability("sgr0");
  strings.bold = RawCapability("bold");
  strings.rev = RawCapability("rev");
  strings.smul = RawCapability("smul");
  strings.smacs = RawCapability("smacs");
  strings.rmacs = RawCapability("rmacs");
  strings.clear = RawCapability("clear");
  strings.rep = RawCapability("rep");
  strings.ech = RawCapability("ech");
  strings.bce = tigetflag("bce") > 0;
  strings.cuf = RawCapability("cuf");
  strings.last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  p.acsc = RawCapability("acsc");
  p.line_drawing = !strings.smacs.empty() && !strings.rmacs.empty();
  if (AnswersInKnownForm(RawCapability("u7"), RawCapability("u6"))) {
    p.probe_strings = {strings.cup, strings.smacs, strings.rmacs, RawCapability("u7")};
  }
  const int colours = tigetnum("colors");
  const int pairs = tigetnum("pairs");
  if (tigetnum("lines") > 0) p.default_lines = tigetnum("lines");
  if (tigetnum("cols") > 0) p.default_columns = tigetnum("cols");
  p.enter_alternate = TerminfoBytes(RawCapability("smcup")) + TerminfoBytes(RawCapability("enacs"));
  p.leave_alternate = TerminfoBytes(RawCapability("rmcup"));
  p.hide_cursor = TerminfoBytes(RawCapability("civis"));
  p.show_cursor = TerminfoBytes(RawCapability("cnorm"));
  p.paste_on = TerminfoBytes(RawCapability("BE"));
  p.paste_off = TerminfoBytes(RawCapability("BD"));
  if (p.paste_on.empty() || p.paste_off.empty()) {
    p.paste_on.clear();
    p.paste_off.clear();
    if (TakesXtermPrivateModes(p.enter_alternate)) {
      p.paste_on = "\033[?2004h";
      p.paste_off = "\033[?2004l";
    }
  }
  // GNU screen keeps the palette of the terminal it runs in to itself, and
  // with mouse reports on it holds a lone Esc until the next byte comes: the
  // Esc key would end nothing. There the mouse stays off.
  const bool gnu_screen = IsGnuScreen(name, inside_tmux, screen_window);
  // A window of GNU screen erases in the default colours (its default
  // `defbce off`) whatever TERM its screenrc sets: an erase would leave
  // default-coloured holes in the frame.
  if (gnu_screen) strings.bce = false;
  PaletteCapabilities palette{.ccc = tigetflag("ccc") > 0 && !gnu_screen,
                              .initc = RawCapability("initc"),
                              .oc = RawCapability("oc"),
                              .xt = tigetflag("XT") > 0 && !gnu_screen};
  const ColorStrings colour_strings =
      ChooseColorStrings({.colours = colours,
                          .pairs = pairs,
                          .setaf = strings.setaf,
                          .setab = strings.setab,
                          .bright_sgr = tigetflag("XT") > 0 || gnu_screen});
  if (!RawCapability("kmous").empty() && !gnu_screen) {
    // 1000: presses, releases and the wheel, no motion; 1006: as SGR. A
    // terminal without 1006 sends the old form, which the decoder reads too.
    p.mouse_on = "\033[?1000h\033[?1006h";
    p.mouse_off = "\033[?1006l\033[?1000l";
  }
  p.bell_bytes = TerminfoBytes(RawCapability("bel"));
  if (p.bell_bytes.empty()) p.bell_bytes = TerminfoBytes(RawCapability("flash"));
  if (p.bell_bytes.empty()) p.bell_bytes = "\a";
  del_curterm(cur_term);
  cur_term = nullptr;

  if (strings.cup.empty()) {
    return {false,
            "TERM=" + name +
                " cannot place the cursor; set TERM to your terminal's type (e.g. "
                "TERM=xterm-256color).",
            {}};
  }
  p.move_pattern = strings.cup;
  p.clear_bytes = TerminfoBytes(strings.clear);
  if (!p.leave_alternate.empty()) {
    // The program's screen is cleared before it is left, on every terminal:
    // one that takes smcup but ignores the alternate screen (GNU screen's
    // default altscreen off, under any TERM; some serial and embedded
    // terminals) would keep the frame under the closing text and the shell.
    // Where the alternate screen is real, the clear falls on it, and the
    // user's own screen comes back as it was.
    p.leave_alternate = TerminfoBytes(strings.sgr0) + p.clear_bytes + p.leave_alternate;
  }
  p.depth = colour_strings.depth;
  strings.setaf = colour_strings.setaf;
  strings.setab = colour_strings.setab;
  palette.depth = p.depth;
  p.vga_palette = VgaPaletteSwitch(palette);
  return read;
}

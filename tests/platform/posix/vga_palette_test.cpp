// Which terminals get the VGA colours, and with which bytes: the entry's
// own initc and oc where it has them, xterm's OSC 4 and OSC 104 where it
// only says it is xterm-like, nothing where it has 256 colours or more.
#include "platform/posix/vga_palette.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// As Debian's terminfo database holds them.
constexpr char kXtermInitc[] =
    "\033]4;%p1%d;rgb:%p2%{255}%*%{1000}%/%2.2X/%p3%{255}%*%{1000}%/%2.2X/"
    "%p4%{255}%*%{1000}%/%2.2X\033\\";
constexpr char kXtermOc[] = "\033]104\007";
constexpr char kLinuxInitc[] =
    "\033]P%p1%x%p2%{255}%*%{1000}%/%02x%p3%{255}%*%{1000}%/%02x%p4%{255}%*%{1000}%/%02x";
constexpr char kLinuxOc[] = "\033]R";

// The VGA colours in ANSI order, as rgb:RR/GG/BB.
constexpr const char* kVgaByAnsi[16] = {
    "00/00/00", "AA/00/00", "00/AA/00", "AA/55/00", "00/00/AA", "AA/00/AA", "00/AA/AA", "AA/AA/AA",
    "55/55/55", "FF/55/55", "55/FF/55", "FF/FF/55", "55/55/FF", "FF/55/FF", "55/FF/FF", "FF/FF/FF"};

// Entries 0 to `count` - 1 in the order of the PC colours they stand for.
std::string XtermEntries(int count) {
  std::string bytes;
  for (const int ansi : {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15}) {
    if (ansi >= count) continue;
    bytes += "\033]4;" + std::to_string(ansi) + ";rgb:" + kVgaByAnsi[ansi] + "\033\\";
  }
  return bytes;
}

TEST(VgaPalette, ChosenFromTheTerminfoEntry) {
  const std::string xterm_reset = "\033]104;0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15\033\\";
  struct Case {
    const char* terminal;
    PaletteCapabilities capabilities;
    std::string on, off;
  };
  const Case cases[] = {
      {"xterm-16color",
       {ColorDepth::k16, true, kXtermInitc, kXtermOc, false},
       XtermEntries(16),
       kXtermOc},
      {"linux: 8 colours, and bold paints with 8-15",
       {ColorDepth::k8, true, kLinuxInitc, kLinuxOc, false},
       "\033]P0000000\033]P40000aa\033]P200aa00\033]P600aaaa\033]P1aa0000\033]P5aa00aa"
       "\033]P3aa5500\033]P7aaaaaa\033]P8555555\033]Pc5555ff\033]Pa55ff55\033]Pe55ffff"
       "\033]P9ff5555\033]Pdff55ff\033]Pbffff55\033]Pfffffff",
       kLinuxOc},
      {"xterm: XT only, all 16 for bold's bright colours",
       {ColorDepth::k8, false, "", "", true},
       XtermEntries(16),
       xterm_reset},
      {"mlterm: XT only", {ColorDepth::k8, false, "", "", true}, XtermEntries(16), xterm_reset},
      {"konsole-16color: XT only",
       {ColorDepth::k16, false, "", "", true},
       XtermEntries(16),
       xterm_reset},
      {"st: oc and XT, no ccc",
       {ColorDepth::k8, false, "", kXtermOc, true},
       XtermEntries(16),
       xterm_reset},
      {"initc without oc, XT",
       {ColorDepth::k16, true, kXtermInitc, "", true},
       XtermEntries(16),
       xterm_reset},
      {"initc without oc", {ColorDepth::k16, true, kXtermInitc, "", false}, "", ""},
      {"initc without ccc", {ColorDepth::k16, false, kXtermInitc, kXtermOc, false}, "", ""},
      {"screen, tmux: neither", {ColorDepth::k8, false, "", "", false}, "", ""},
      {"xterm-256color", {ColorDepth::k256, true, kXtermInitc, kXtermOc, true}, "", ""},
      {"xterm-direct", {ColorDepth::kDirect, false, "", "", true}, "", ""},
      {"COLORTERM=truecolor", {ColorDepth::kRgb, false, "", "", true}, "", ""},
      {"no colours", {ColorDepth::kNone, false, "", "", true}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    const PaletteSwitch palette = VgaPaletteSwitch(c.capabilities);
    EXPECT_EQ(palette.on, c.on);
    EXPECT_EQ(palette.off, c.off);
    // Whatever sets the palette with OSC 4 can be asked for its own first;
    // the Linux console cannot.
    EXPECT_EQ(palette.asks_first, palette.on.starts_with("\033]4;")) << palette.on;
  }
}

}  // namespace

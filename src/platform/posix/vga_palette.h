// The bytes that set a terminal's first colours to the VGA ones while the
// program's screen is up, and the bytes that give the terminal's own back.
// A terminal of 8 or 16 colours paints them from its own palette (brown as
// dark yellow, light grey near white); one of 256 or more colours is sent
// its fixed entries and keeps its palette.
#pragma once

#include <string>

#include "console/pc_colors.h"

// What the terminfo entry offers, its strings as the database holds them.
struct PaletteCapabilities {
  ColorDepth depth = ColorDepth::kNone;  // the colours the program sends
  bool ccc = false;                      // initc can change the colours
  std::string initc;
  std::string oc;   // every colour back to the terminal's own
  bool xt = false;  // XT: the terminal takes xterm's OSC sequences
};

struct PaletteSwitch {
  std::string on;  // empty: the terminal's palette is left alone
  std::string off;
  // Set with xterm's OSC 4: the terminal can name its own entries first,
  // and those are what an end puts back (palette_answers.h); `off` is for
  // a terminal that cannot be asked.
  bool asks_first = false;
};

// Entries 0-15 in every case, also where the entry names 8 colours: the
// bright colours come from 8-15 (through bold, or the aixterm SGRs). With
// ccc, initc and oc, the entry's own strings. Otherwise, where the entry
// says the terminal is xterm-like (XT), xterm's OSC 4 sets them and OSC 104
// resets just those.
PaletteSwitch VgaPaletteSwitch(const PaletteCapabilities& terminal);

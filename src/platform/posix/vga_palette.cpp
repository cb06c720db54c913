#include "platform/posix/vga_palette.h"

#include <cstdint>

#include "platform/vt/frame_writer.h"

namespace {

// xterm's OSC 4 in initc's form, as xterm's own 256-colour entry has it:
// channels 0-1000 in, two hex digits out.
constexpr char kXtermInitc[] =
    "\033]4;%p1%d;rgb:%p2%{255}%*%{1000}%/%2.2X/%p3%{255}%*%{1000}%/%2.2X/"
    "%p4%{255}%*%{1000}%/%2.2X\033\\";

// Sets ANSI colours 0-15 to the VGA colours of the PC colours they stand
// for: also where the entry counts 8, since the bright colours are painted
// from 8-15 there too (the Linux console takes bold as entry n + 8). initc
// takes each channel as 0-1000 and scales it back to the terminal's range,
// rounding down: rounding up here gives the exact byte back.
std::string VgaPaletteBytes(const std::string& initc) {
  std::string bytes;
  for (int pc = 0; pc < 16; ++pc) {
    const int ansi = kPcToAnsi[pc];
    const Rgb vga = kVgaPalette[pc];
    const auto scaled = [](std::uint8_t channel) { return (channel * 1000 + 254) / 255; };
    bytes += TerminfoBytes(initc, ansi, scaled(vga.r), scaled(vga.g), scaled(vga.b));
  }
  return bytes;
}

}  // namespace

PaletteSwitch VgaPaletteSwitch(const PaletteCapabilities& terminal) {
  if (terminal.depth != ColorDepth::k8 && terminal.depth != ColorDepth::k16) return {};
  const std::string own_palette = TerminfoBytes(terminal.oc);
  if (terminal.ccc && !terminal.initc.empty() && !own_palette.empty()) {
    return {VgaPaletteBytes(terminal.initc), own_palette, terminal.initc.starts_with("\033]4;")};
  }
  if (!terminal.xt) return {};
  std::string reset = "\033]104";
  for (int ansi = 0; ansi < 16; ++ansi) reset += ";" + std::to_string(ansi);
  reset += "\033\\";
  return {VgaPaletteBytes(kXtermInitc), reset, true};
}

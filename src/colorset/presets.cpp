#include "colorset/presets.h"

namespace {

// What each element of a list is painted with; every field follows the
// same roles.
struct Roles {
  std::int16_t text, background, alternate;
  std::int16_t tagged, unpaid, paid, hold;
  std::int16_t cursor_text, cursor_background;
  std::int16_t paydays, totals, income_background, income_alternate;
};

constexpr ColorSet Painted(const Roles& r) {
  ColorSet s;
  s.sGLOBFCName = s.sGLOBFCAmt = s.sGLOBFCDate = s.sGLOBFCAcc = s.sGLOBStatusFC = r.text;
  s.sGLOBBCName = s.sGLOBBCAmt = s.sGLOBBCStat = s.sGLOBBCDate = s.sGLOBBCACC = r.background;
  s.sGLOBALTBCName = s.sGLOBALTBCAmt = s.sGLOBALTBCStat = s.sGLOBALTBCDate = s.sGLOBALTBCACC =
      r.alternate;
  s.sGLOBTAGFCName = s.sGLOBTAGFCAmt = s.sGLOBTAGFCDate = s.sGLOBTAGFCAcc = r.tagged;
  s.sGLOBUnPaidFCName = s.sGLOBUnPaidFCAmt = s.sGLOBUnPaidFCStat = s.sGLOBUnPaidFCDate =
      s.sGLOBUnPaidFCAcc = r.unpaid;
  s.sGLOBPaidFCName = s.sGLOBPaidFCAmt = s.sGLOBPaidFCStat = s.sGLOBPaidFCDate = s.sGLOBPaidFCAcc =
      r.paid;
  s.sGLOBHOLDFCName = s.sGLOBHOLDFCAmt = s.sGLOBHOLDFCStat = s.sGLOBHOLDFCDate = s.sGLOBHOLDFCAcc =
      r.hold;
  s.sGLOBFCCursor = r.cursor_text;
  s.sGLOBBCCursor = r.cursor_background;
  s.sGLOBFCPDs = r.paydays;
  s.sGLOBFCTot = r.totals;
  s.sGLOBBCPDs = s.sGLOBBCTot = r.income_background;
  s.sGLOBALTBCPDs = s.sGLOBALTBCTot = r.income_alternate;
  return s;
}

// PC colour numbers. Backgrounds stay within 0-7, the eight a PC attribute
// byte holds beside the blink bit, so they show as chosen on any PC screen.
enum : std::int16_t {
  kBlack = 0,
  kBlue = 1,
  kCyan = 3,
  kLightGrey = 7,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// Only yellow, light cyan, light green and white reach 7:1 on blue, one too
// few for plain text and four states, so both backgrounds are black. Unpaid
// takes yellow, the brightest after white; paid keeps its green; on hold is
// the quiet light grey; tagged the light cyan nearest the usual light blue.
constexpr Roles kHighContrast = {kWhite,      kBlack,     kBlack, kLightCyan, kYellow,
                                 kLightGreen, kLightGrey, kBlack, kLightGrey, kWhite,
                                 kWhite,      kBlack,     kBlack};

// Alternate rows on blue. Red and green are the pair dichromats confuse, so
// unpaid is yellow and paid the bluish light cyan; yellow and light green
// would look alike with protanopia, yellow and white nearly so with
// tritanopia. Tagged takes light magenta, on hold light grey.
constexpr Roles kColourBlind = {kWhite,     kBlack,     kBlue,  kLightMagenta, kYellow,
                                kLightCyan, kLightGrey, kBlack, kCyan,         kWhite,
                                kWhite,     kBlack,     kBlue};

// Only white and light grey reach 4.5:1 on black (dark grey gives 2.8:1), and
// only black on light grey, so there are two levels of text: unpaid entries
// and totals are the bright ones. The cursor is reverse video.
constexpr Roles kMonochrome = {kLightGrey, kBlack,     kBlack, kLightGrey, kWhite,
                               kLightGrey, kLightGrey, kBlack, kLightGrey, kLightGrey,
                               kWhite,     kBlack,     kBlack};

}  // namespace

const std::array<Preset, 4> kPresets = {{
    {"defaults", "the built-in colours", ColorSet{}},
    {"high-contrast", "every pair at least 7:1, on black", Painted(kHighContrast)},
    {"colour-blind",
     "every pair at least 4.5:1; unpaid, paid, on hold and tagged stay apart with protanopia, "
     "deuteranopia and tritanopia",
     Painted(kColourBlind)},
    {"monochrome",
     "black, greys and white only, every pair at least 4.5:1; unpaid stands apart in grey (mono)",
     Painted(kMonochrome)},
}};

const Preset* FindPreset(std::string_view name) {
  if (name == "color-blind") name = "colour-blind";
  for (const Preset& preset : kPresets) {
    if (name == preset.name) return &preset;
  }
  return nullptr;
}

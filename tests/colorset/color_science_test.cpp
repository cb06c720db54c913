// WCAG contrast, CIELAB, CIEDE2000 and the dichromacy simulations, checked
// against published figures.
#include <gtest/gtest.h>

#include "colorset/color_science.h"
#include "colorset/readability.h"

namespace {

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};

TEST(Contrast, RatiosOfKnownPairs) {
  struct Case {
    Rgb a, b;
    double ratio;
  };
  // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance. White on black gives
  // 1.05 / 0.05 = 21; white on light grey, luminance 0.40198, gives 1.05 / 0.45198 = 2.3231. The
  // last two rows sit on either side of the AA bar of 4.5, one grey step apart.
  const Case cases[] = {
      {kWhite, kBlack, 21.0},
      {kBlack, kBlack, 1.0},
      {kWhite, {0xAA, 0xAA, 0xAA}, 2.3231},               // white on light grey
      {{0xFF, 0x55, 0x55}, {0x00, 0xAA, 0xAA}, 1.0969},   // light red on cyan
      {{0xFF, 0xFF, 0x55}, {0x00, 0x00, 0xAA}, 12.4566},  // yellow on blue
      {{0x77, 0x77, 0x77}, kWhite, 4.4782},               // the grey that just fails AA
      {{0x76, 0x76, 0x76}, kWhite, 4.5423},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 5e-4);
    // The order of the arguments must not matter, since the lighter colour goes on top whichever
    // side it is passed on.
    EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
  }
}

TEST(Contrast, RelativeLuminanceOfTheVgaPalette) {
  // Indexed by PC colour number. Channels add up: blue 0.02902 plus green 0.28750 makes cyan
  // 0.31652. Brown, number 6, is 0.15043 because its green is 0x55 rather than 0xAA; full green
  // would give 0.37296.
  const double expected[16] = {0.0,     0.02902, 0.28750, 0.31652, 0.08546, 0.11448,
                               0.15043, 0.40198, 0.09084, 0.15648, 0.74107, 0.80671,
                               0.28413, 0.34977, 0.93436, 1.0};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_NEAR(RelativeLuminance(kVgaPalette[pc]), expected[pc], 5e-5) << "PC colour " << pc;
  }
}

TEST(Lab, PrimariesAndWhiteAsPublished) {
  struct Case {
    Rgb rgb;
    Lab lab;
  };
  // White must come out with a and b at zero, which holds only if the reference white matches the
  // RGB conversion. The primaries then exercise both signs of a and b.
  const Case cases[] = {
      {kWhite, {100.0, 0.0, 0.0}},
      {kBlack, {0.0, 0.0, 0.0}},
      {{255, 0, 0}, {53.2408, 80.0925, 67.2032}},
      {{0, 255, 0}, {87.7347, -86.1827, 83.1793}},
      {{0, 0, 255}, {32.2970, 79.1875, -107.8602}},
  };
  for (const Case& c : cases) {
    // Lab is computed from linear light, so the sRGB curve has to be undone first.
    const Lab lab = ToLab(ToLinear(c.rgb));
    EXPECT_NEAR(lab.L, c.lab.L, 2e-3);
    EXPECT_NEAR(lab.a, c.lab.a, 2e-3);
    EXPECT_NEAR(lab.b, c.lab.b, 2e-3);
  }
}

// The 34 test pairs of Sharma, Wu and Dalal (2005), Table 1, as published.
// A third implementation, python3-colormath 3.0 (delta_e_cie2000), agrees
// with 33 of them to 5e-5; for pair 14 it gives 4.7461, the pair where the
// two hues lie exactly 180 degrees apart and the rounding of atan2 picks
// which half of the circle their mean falls in.
TEST(Ciede2000, SharmaTestData) {
  struct Case {
    Lab first, second;
    double delta_e;
  };
  // Many rows probe breaks in the formula rather than typical colours. Pairs 7 and 8 include a
  // neutral colour, which has no hue. In pairs 9 to 12 the hues are almost opposite: moving b from
  // 0.0010 to 0.0011 flips which way round the mean hue is taken, and the result jumps from 7.1792
  // to 7.2195.
  const Case cases[] = {
      {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
      {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
      {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
      {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
      {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
      {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
      {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
      {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
      {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
      {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
      {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
      {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
      {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
      {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  // Counted from 1 so that a failure message gives the pair's place in the published table.
  int row = 1;
  for (const Case& c : cases) {
    EXPECT_NEAR(Ciede2000(c.first, c.second), c.delta_e, 5e-5) << "pair " << row;
    // The difference is symmetric, so swapping the colours catches a sign or hue-averaging mistake
    // that one direction might hide.
    EXPECT_NEAR(Ciede2000(c.second, c.first), c.delta_e, 5e-5) << "pair " << row << " reversed";
    ++row;
  }
}

// The CIEDE2000 difference between two PC colours as seen with the given vision. The simulation
// works on linear light, so it comes after ToLinear and before ToLab; both colours pass through
// the same steps.
double SeenApart(int a, int b, Deficiency vision) {
  const auto seen = [vision](int pc) { return ToLab(Simulate(ToLinear(kVgaPalette[pc]), vision)); };
  return Ciede2000(seen(a), seen(b));
}

TEST(Dichromacy, GreysLookTheSameToEveryone) {
  for (Deficiency vision : kVisions) {
    // These four are the palette's neutral entries, with equal red, green and blue. A simulation
    // that tinted them would shift the neutral axis and so distort every other comparison.
    for (int pc : {0, 7, 8, 15}) {
      const LinearRgb grey = ToLinear(kVgaPalette[pc]);
      EXPECT_LT(Ciede2000(ToLab(grey), ToLab(Simulate(grey, vision))), 0.01)
          << "PC colour " << pc << " with " << VisionName(vision);
    }
  }
}

// The confusions each dichromacy is known for fall below the bar; with normal
// vision no two VGA colours do.
TEST(Dichromacy, KnownConfusionsFallBelowTheDistinguishableBar) {
  struct Case {
    int a, b;
    Deficiency vision;
    double delta_e;
  };
  // The expected differences are rounded to one decimal, which is why the check below allows 0.05.
  // Yellow and light green, for instance, are 3.8 apart with protanopia.
  const Case confusions[] = {
      {14, 10, Deficiency::kProtanopia, 3.8},    // yellow, light green
      {14, 10, Deficiency::kDeuteranopia, 8.1},  //
      {12, 2, Deficiency::kDeuteranopia, 6.7},   // light red, green
      {3, 7, Deficiency::kProtanopia, 5.5},      // cyan, light grey
      {10, 11, Deficiency::kTritanopia, 8.4},    // light green, light cyan
      {14, 15, Deficiency::kTritanopia, 9.4},    // yellow, white
      {2, 3, Deficiency::kTritanopia, 6.5},      // green, cyan
  };
  for (const Case& c : confusions) {
    EXPECT_NEAR(SeenApart(c.a, c.b, c.vision), c.delta_e, 0.05)
        << c.a << " and " << c.b << " with " << VisionName(c.vision);
    // Tested apart from the figure itself, so that lowering the bar beneath one of these
    // confusions fails even when the simulation is unchanged.
    EXPECT_LT(SeenApart(c.a, c.b, c.vision), kDistinguishableDeltaE);
    // The same pair must be well apart without a deficiency, which shows that the simulation
    // causes the confusion and not the palette.
    EXPECT_GE(SeenApart(c.a, c.b, Deficiency::kNone), 18.0);
  }
  // Starting b at a + 1 visits each of the 120 unordered pairs once and leaves out a colour
  // against itself, whose difference is 0. The floor is a fixed number, so this check does not
  // move with the bar.
  for (int a = 0; a < 16; ++a) {
    for (int b = a + 1; b < 16; ++b) {
      EXPECT_GE(SeenApart(a, b, Deficiency::kNone), 17.9) << a << " and " << b;
    }
  }
}

// The VGA colours as an independent implementation of the same model sees
// them: Debian's python3-colorspacious 1.1.2, space "sRGB1+CVD" with
// cvd_type protanomaly, deuteranomaly and tritanomaly at severity 100 (its
// Machado 2009 table at 1.0), each colour c converted with
//   lin = clip(cspace_convert(c / 255, cvd, "sRGB1-linear"), 0, 1)
//   cspace_convert(lin, "sRGB1-linear", "sRGB1") * 255
// once, printed to one decimal. The clip in linear light is ours: colorspacious
// leaves channels outside 0..1 (blue seen with protanopia has red -271).
struct ReferenceTable {
  Deficiency vision;
  double rgb[16][3];
};
constexpr ReferenceTable kColorspacious[] = {
    {Deficiency::kProtanopia,
     {{0.0, 0.0, 0.0},
      {0.0, 56.2, 173.9},
      {174.0, 152.5, 0.0},
      {157.8, 160.9, 170.3},
      {70.0, 60.6, 0.0},
      {0.0, 82.7, 173.6},
      {110.3, 96.2, 0.0},
      {170.0, 170.0, 170.0},
      {85.0, 85.0, 85.0},
      {0.0, 118.0, 255.0},
      {255.0, 231.8, 61.3},
      {238.8, 243.0, 255.0},
      {131.6, 122.1, 83.4},
      {58.5, 145.5, 255.0},
      {255.0, 244.6, 58.9},
      {255.0, 255.0, 255.0}}},
    {Deficiency::kDeuteranopia,
     {{0.0, 0.0, 0.0},
      {0.0, 37.6, 167.6},
      {158.8, 142.0, 35.5},
      {138.0, 146.5, 170.9},
      {107.2, 94.3, 0.0},
      {66.9, 101.6, 166.7},
      {130.7, 115.7, 0.0},
      {170.0, 170.0, 170.0},
      {85.0, 85.0, 85.0},
      {0.0, 102.4, 251.8},
      {240.2, 218.2, 100.9},
      {213.1, 224.0, 255.0},
      {174.3, 158.7, 79.9},
      {128.5, 167.4, 250.6},
      {255.0, 250.1, 96.8},
      {255.0, 255.0, 255.0}}},
    {Deficiency::kTritanopia,
     {{0.0, 0.0, 0.0},
      {0.0, 68.9, 98.0},
      {0.0, 164.6, 143.8},
      {0.0, 175.9, 169.6},
      {188.3, 0.0, 6.3},
      {175.8, 46.4, 98.7},
      {187.1, 65.1, 71.9},
      {170.0, 170.0, 170.0},
      {85.0, 85.0, 85.0},
      {0.0, 130.5, 163.2},
      {39.8, 247.8, 220.5},
      {0.0, 255.0, 254.5},
      {255.0, 38.2, 86.9},
      {255.0, 109.3, 164.0},
      {255.0, 239.3, 221.1},
      {255.0, 255.0, 255.0}}},
};

TEST(Dichromacy, VgaColoursAsColorspaciousSeesThem) {
  for (const ReferenceTable& table : kColorspacious) {
    for (int pc = 0; pc < 16; ++pc) {
      const Rgb seen = SeenAs(kVgaPalette[pc], table.vision);
      const double expected[3] = {table.rgb[pc][0], table.rgb[pc][1], table.rgb[pc][2]};
      const int got[3] = {seen.r, seen.g, seen.b};
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(got[channel], expected[channel], 1.0)
            << "PC colour " << pc << " channel " << channel << " with " << VisionName(table.vision);
      }
    }
  }
}

TEST(Achromatopsia, GreyOfTheSameLuminance) {
  for (int pc = 0; pc < 16; ++pc) {
    const Rgb grey = SeenAs(kVgaPalette[pc], Deficiency::kAchromatopsia);
    EXPECT_EQ(grey.r, grey.g) << pc;
    EXPECT_EQ(grey.g, grey.b) << pc;
    // Rounding to 8 bits moves the luminance by at most half a step, which
    // near white is 0.0045.
    EXPECT_NEAR(RelativeLuminance(grey), RelativeLuminance(kVgaPalette[pc]), 4.5e-3) << pc;
  }
  // Light red and green, far apart in colour, are nearly one grey.
  EXPECT_EQ(SeenAs(kVgaPalette[12], Deficiency::kAchromatopsia), (Rgb{0x91, 0x91, 0x91}));
  EXPECT_LT(SeenApart(12, 2, Deficiency::kAchromatopsia), 2.0);
  EXPECT_EQ(SeenAs(kVgaPalette[4], Deficiency::kNone), kVgaPalette[4]);
}

}  // namespace

// The colour science behind the readability check: WCAG 2 contrast of two
// sRGB colours, how a colour looks to someone with a colour-vision
// deficiency, and how far apart two colours look (CIEDE2000).
#pragma once

#include "console/pc_colors.h"

// Relative luminance of an sRGB colour, 0 (black) to 1 (white), as WCAG 2
// defines it.
double RelativeLuminance(Rgb colour);

// (L1 + 0.05) / (L2 + 0.05) with the lighter colour on top: 1 for equal
// colours, 21 for black and white. Symmetric.
double ContrastRatio(Rgb a, Rgb b);

// Linear-light RGB, each channel 0..1 (sRGB with its transfer curve undone).
struct LinearRgb {
  double r, g, b;
};
LinearRgb ToLinear(Rgb colour);

// Back to 8-bit sRGB, each channel rounded to the nearest value.
Rgb ToSrgb(LinearRgb colour);

// The three dichromacies, simulated at full severity with the matrices of
// Machado, Oliveira and Fernandes (2009), applied in linear RGB; the result
// is clipped to 0..1 per channel. Achromatopsia (no cones, rod vision) keeps
// only the relative luminance, as a grey of that luminance. kNone returns the
// colour unchanged.
enum class Deficiency { kNone, kProtanopia, kDeuteranopia, kTritanopia, kAchromatopsia };
LinearRgb Simulate(LinearRgb colour, Deficiency deficiency);

// An sRGB colour as someone with `deficiency` sees it, in sRGB.
Rgb SeenAs(Rgb colour, Deficiency deficiency);

// CIELAB under the D65 white of sRGB.
struct Lab {
  double L, a, b;
};
Lab ToLab(LinearRgb colour);

// The CIEDE2000 colour difference (kL = kC = kH = 1). About 1 is the least
// difference an observer notices between two large patches side by side.
double Ciede2000(const Lab& first, const Lab& second);

/*
 * Turns 8-bit sRGB colours into numbers that can be compared. Contrast goes from linear light
 * through luminance to a ratio; perceived difference goes from linear light, optionally through
 * Simulate, to Lab and then Ciede2000. Simulate and ToLab expect linear values, so ToLinear has to
 * come first. The functions keep no state.
 */
#include "colorset/color_science.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// WCAG 2 names 0.03928 as the knee of the curve, IEC 61966-2-1 0.04045; no
// 8-bit channel value lies between the two, so they give the same results.
double Linearise(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Encode(double linear) {
  // Clamping first keeps the result in 0..1, so Channel's rounded product stays within 0..255 and
  // its cast cannot wrap.
  const double c = std::clamp(linear, 0.0, 1.0);
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

std::uint8_t Channel(double linear) {
  return static_cast<std::uint8_t>(std::lround(Encode(linear) * 255));
}

// The weights sum to 1, so white gives 1 and a grey (y, y, y) gives y back; Simulate relies on
// this for achromatopsia.
double Luminance(LinearRgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

using Matrix = double[3][3];

// Machado, Oliveira and Fernandes, "A Physiologically-based Model for
// Simulation of Color Vision Deficiency" (IEEE TVCG 2009), severity 1.0.
constexpr Matrix kProtanopia = {{0.152286, 1.052583, -0.204868},
                                {0.114503, 0.786281, 0.099216},
                                {-0.003882, -0.048116, 1.051998}};
constexpr Matrix kDeuteranopia = {{0.367322, 0.860646, -0.227968},
                                  {0.280085, 0.672501, 0.047413},
                                  {-0.011820, 0.042940, 0.968881}};
constexpr Matrix kTritanopia = {{1.255528, -0.076749, -0.178779},
                                {-0.078411, 0.930809, 0.147602},
                                {0.004733, 0.691367, 0.303900}};

double Clip(double v) { return std::clamp(v, 0.0, 1.0); }

// Each matrix row sums to 1 within rounding, so greys pass almost unchanged. Saturated colours can
// leave the range: pure green under kProtanopia gives red 1.052583, clipped to 1.
LinearRgb Apply(const Matrix& m, LinearRgb c) {
  return {Clip(m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b),
          Clip(m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b),
          Clip(m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b)};
}

double LabCurve(double t) {
  constexpr double kDelta = 6.0 / 29.0;
  // The straight piece avoids the cube root's infinite slope at 0. LabCurve(0) is 4/29, and 116
  // times that is 16, so black gets L = 0 in ToLab.
  return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

constexpr double kDegree = std::numbers::pi / 180.0;

double HueDegrees(double b, double a) {
  if (a == 0 && b == 0) return 0;
  // atan2 gives -180 to 180 degrees; negative angles move up a full turn, so b = -1, a = 0 becomes
  // 270 rather than -90.
  const double h = std::atan2(b, a) / kDegree;
  return h < 0 ? h + 360 : h;
}

double Pow7(double x) { return x * x * x * x * x * x * x; }

}  // namespace

LinearRgb ToLinear(Rgb colour) {
  return {Linearise(colour.r), Linearise(colour.g), Linearise(colour.b)};
}

Rgb ToSrgb(LinearRgb colour) { return {Channel(colour.r), Channel(colour.g), Channel(colour.b)}; }

double RelativeLuminance(Rgb colour) { return Luminance(ToLinear(colour)); }

double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

LinearRgb Simulate(LinearRgb colour, Deficiency deficiency) {
  switch (deficiency) {
    case Deficiency::kProtanopia:
      return Apply(kProtanopia, colour);
    case Deficiency::kDeuteranopia:
      return Apply(kDeuteranopia, colour);
    case Deficiency::kTritanopia:
      return Apply(kTritanopia, colour);
    case Deficiency::kAchromatopsia: {
      const double y = Luminance(colour);
      return {y, y, y};
    }
    case Deficiency::kNone:
      break;
  }
  return colour;
}

Rgb SeenAs(Rgb colour, Deficiency deficiency) {
  // Skips the trip through floating point, so normal vision gives back exactly the colour passed
  // in.
  if (deficiency == Deficiency::kNone) return colour;
  return ToSrgb(Simulate(ToLinear(colour), deficiency));
}

Lab ToLab(LinearRgb c) {
  // sRGB primaries to XYZ, relative to the D65 white (0.95047, 1, 1.08883).
  const double x = 0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b;
  const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
  const double z = 0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b;
  const double fx = LabCurve(x / 0.95047), fy = LabCurve(y), fz = LabCurve(z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Sharma, Wu and Dalal, "The CIEDE2000 Color-Difference Formula:
// Implementation Notes, Supplementary Test Data, and Mathematical
// Observations" (2005), equations 2-22.
double Ciede2000(const Lab& first, const Lab& second) {
  const double c1 = std::hypot(first.a, first.b), c2 = std::hypot(second.a, second.b);
  const double c_mean7 = Pow7((c1 + c2) / 2);
  // Stretches the a axis for weak colours: g is 0.5 at zero mean chroma, about 0.15 at 25, and
  // approaches 0 for vivid colours.
  const double g = 0.5 * (1 - std::sqrt(c_mean7 / (c_mean7 + Pow7(25))));
  const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
  const double cp1 = std::hypot(a1, first.b), cp2 = std::hypot(a2, second.b);
  const double hp1 = HueDegrees(first.b, a1), hp2 = HueDegrees(second.b, a2);
  // A grey has no hue. HueDegrees gives 0 for it, so the hue difference stays 0 and hp_mean, left
  // as the undivided sum, is the other colour's hue.
  const bool achromatic = cp1 * cp2 == 0;

  const double delta_l = second.L - first.L;
  const double delta_c = cp2 - cp1;
  double delta_h = 0;
  if (!achromatic) {
    delta_h = hp2 - hp1;
    // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20.
    if (delta_h > 180) delta_h -= 360;
    if (delta_h < -180) delta_h += 360;
  }
  const double delta_big_h = 2 * std::sqrt(cp1 * cp2) * std::sin(delta_h / 2 * kDegree);

  const double l_mean = (first.L + second.L) / 2;
  const double cp_mean = (cp1 + cp2) / 2;
  double hp_mean = hp1 + hp2;
  if (!achromatic) {
    if (std::abs(hp1 - hp2) <= 180) {
      hp_mean /= 2;
    } else {
      // Averages across the 0/360 seam: 350 and 10 sum to 360 and give 0, while 350 and 5 sum to
      // 355 and give 357.5. A plain mean would land on the opposite side.
      hp_mean = hp_mean < 360 ? (hp_mean + 360) / 2 : (hp_mean - 360) / 2;
    }
  }
  const double t =
      1 - 0.17 * std::cos((hp_mean - 30) * kDegree) + 0.24 * std::cos(2 * hp_mean * kDegree) +
      0.32 * std::cos((3 * hp_mean + 6) * kDegree) - 0.20 * std::cos((4 * hp_mean - 63) * kDegree);
  const double delta_theta = 30 * std::exp(-std::pow((hp_mean - 275) / 25, 2));
  const double cp_mean7 = Pow7(cp_mean);
  const double r_c = 2 * std::sqrt(cp_mean7 / (cp_mean7 + Pow7(25)));
  const double l_offset2 = (l_mean - 50) * (l_mean - 50);
  // Lightness steps count fully at a mean of 50 and less towards either end: at 100 the divisor is
  // about 1.75.
  const double s_l = 1 + 0.015 * l_offset2 / std::sqrt(20 + l_offset2);
  const double s_c = 1 + 0.045 * cp_mean;
  const double s_h = 1 + 0.015 * cp_mean * t;
  // Peaks near hue 275, in the blues, where chroma and hue differences interact. It is negative
  // there, so differences of the same sign partly cancel in the final sum.
  const double r_t = -std::sin(2 * delta_theta * kDegree) * r_c;

  const double l = delta_l / s_l, c = delta_c / s_c, h = delta_big_h / s_h;
  return std::sqrt(l * l + c * c + h * h + r_t * c * h);
}

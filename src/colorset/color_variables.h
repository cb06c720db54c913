// The 42 colour variables by name, for code that must say which variable
// paints what (the live sample, contrast checks, previews) without holding
// member pointers of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "colorset/color_set.h"

inline constexpr int kColorVariableCount = 42;

// Declaration order of ColorSet; kNone stands for "no variable".
enum class ColorVariable : std::int8_t {
  kNone = -1,
  sGLOBFCName,
  sGLOBBCName,
  sGLOBFCAmt,
  sGLOBBCAmt,
  sGLOBBCStat,
  sGLOBFCDate,
  sGLOBBCDate,
  sGLOBFCAcc,
  sGLOBBCACC,
  sGLOBStatusFC,
  sGLOBTAGFCName,
  sGLOBTAGFCAmt,
  sGLOBTAGFCDate,
  sGLOBTAGFCAcc,
  sGLOBUnPaidFCName,
  sGLOBUnPaidFCAmt,
  sGLOBUnPaidFCStat,
  sGLOBUnPaidFCDate,
  sGLOBUnPaidFCAcc,
  sGLOBPaidFCName,
  sGLOBPaidFCAmt,
  sGLOBPaidFCStat,
  sGLOBPaidFCDate,
  sGLOBPaidFCAcc,
  sGLOBHOLDFCName,
  sGLOBHOLDFCAmt,
  sGLOBHOLDFCStat,
  sGLOBHOLDFCDate,
  sGLOBHOLDFCAcc,
  sGLOBALTBCName,
  sGLOBALTBCAmt,
  sGLOBALTBCStat,
  sGLOBALTBCDate,
  sGLOBALTBCACC,
  sGLOBFCCursor,
  sGLOBBCCursor,
  sGLOBFCPDs,
  sGLOBBCPDs,
  sGLOBFCTot,
  sGLOBBCTot,
  sGLOBALTBCPDs,
  sGLOBALTBCTot,
};

// The variable with declaration index 0..41.
constexpr ColorVariable ColorVariableAt(int index) { return static_cast<ColorVariable>(index); }
constexpr int IndexOf(ColorVariable variable) { return static_cast<int>(variable); }

// The variable's value in `set`; the variable must not be kNone.
std::int16_t ValueOf(const ColorSet& set, ColorVariable variable);
std::int16_t& ValueIn(ColorSet& set, ColorVariable variable);

// The order of the words in the colour data file, which is not the
// declaration order: foregrounds and the alternate expense backgrounds
// first, the plain backgrounds last.
extern const std::array<ColorVariable, kColorVariableCount> kColorFileOrder;

// The variable spelled exactly `name` (capitals included); kNone otherwise.
ColorVariable VariableNamed(std::string_view name);

// "sGLOBFCName"; "" for kNone.
const char* VariableName(ColorVariable variable);

// What the finance product paints with it, in a few words ("amount field,
// background"); "" for kNone.
const char* VariablePurpose(ColorVariable variable);

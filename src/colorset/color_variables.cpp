/*
 * Ties each colour variable's enumerator to its ColorSet member, its spelling and a short purpose
 * through one table, kVariables. An enumerator's number is its row, so the value accessors and the
 * two text lookups index straight into the table, while VariableNamed searches it the other way,
 * from spelling to enumerator. The enumeration and the table must therefore change together and in
 * the same order. kColorFileOrder is a separate list that only fixes the sequence of words in the
 * data file.
 */
#include "colorset/color_variables.h"

namespace {

using Member = std::int16_t ColorSet::*;

// The member pointer serves ValueOf and ValueIn, the name serves the lookups. The compiler does
// not check that both mean the same member, or that a row sits at its enumerator's number; a row
// out of place would read and write another variable's colour.
struct VariableInfo {
  Member member;
  const char* name;
  const char* purpose;
};

// Declaration order, as the enumeration.
constexpr VariableInfo kVariables[kColorVariableCount] = {
    {&ColorSet::sGLOBFCName, "sGLOBFCName", "name field, foreground"},
    {&ColorSet::sGLOBBCName, "sGLOBBCName", "name field, background"},
    {&ColorSet::sGLOBFCAmt, "sGLOBFCAmt", "amount field, foreground"},
    {&ColorSet::sGLOBBCAmt, "sGLOBBCAmt", "amount field, background"},
    {&ColorSet::sGLOBBCStat, "sGLOBBCStat", "status field, background"},
    {&ColorSet::sGLOBFCDate, "sGLOBFCDate", "date field, foreground"},
    {&ColorSet::sGLOBBCDate, "sGLOBBCDate", "date field, background"},
    {&ColorSet::sGLOBFCAcc, "sGLOBFCAcc", "comment field, foreground"},
    {&ColorSet::sGLOBBCACC, "sGLOBBCACC", "comment field, background"},
    {&ColorSet::sGLOBStatusFC, "sGLOBStatusFC", "status field, foreground"},
    {&ColorSet::sGLOBTAGFCName, "sGLOBTAGFCName", "name of a tagged entry"},
    {&ColorSet::sGLOBTAGFCAmt, "sGLOBTAGFCAmt", "amount of a tagged entry"},
    {&ColorSet::sGLOBTAGFCDate, "sGLOBTAGFCDate", "date of a tagged entry"},
    {&ColorSet::sGLOBTAGFCAcc, "sGLOBTAGFCAcc", "comment of a tagged entry"},
    {&ColorSet::sGLOBUnPaidFCName, "sGLOBUnPaidFCName", "name of an unpaid entry"},
    {&ColorSet::sGLOBUnPaidFCAmt, "sGLOBUnPaidFCAmt", "amount of an unpaid entry"},
    {&ColorSet::sGLOBUnPaidFCStat, "sGLOBUnPaidFCStat", "status of an unpaid entry"},
    {&ColorSet::sGLOBUnPaidFCDate, "sGLOBUnPaidFCDate", "date of an unpaid entry"},
    {&ColorSet::sGLOBUnPaidFCAcc, "sGLOBUnPaidFCAcc", "comment of an unpaid entry"},
    {&ColorSet::sGLOBPaidFCName, "sGLOBPaidFCName", "name of a paid entry"},
    {&ColorSet::sGLOBPaidFCAmt, "sGLOBPaidFCAmt", "amount of a paid entry"},
    {&ColorSet::sGLOBPaidFCStat, "sGLOBPaidFCStat", "status of a paid entry"},
    {&ColorSet::sGLOBPaidFCDate, "sGLOBPaidFCDate", "date of a paid entry"},
    {&ColorSet::sGLOBPaidFCAcc, "sGLOBPaidFCAcc", "comment of a paid entry"},
    {&ColorSet::sGLOBHOLDFCName, "sGLOBHOLDFCName", "name of an entry on hold"},
    {&ColorSet::sGLOBHOLDFCAmt, "sGLOBHOLDFCAmt", "amount of an entry on hold"},
    {&ColorSet::sGLOBHOLDFCStat, "sGLOBHOLDFCStat", "status of an entry on hold"},
    {&ColorSet::sGLOBHOLDFCDate, "sGLOBHOLDFCDate", "date of an entry on hold"},
    {&ColorSet::sGLOBHOLDFCAcc, "sGLOBHOLDFCAcc", "comment of an entry on hold"},
    {&ColorSet::sGLOBALTBCName, "sGLOBALTBCName", "name field, alternate background"},
    {&ColorSet::sGLOBALTBCAmt, "sGLOBALTBCAmt", "amount field, alternate background"},
    {&ColorSet::sGLOBALTBCStat, "sGLOBALTBCStat", "status field, alternate background"},
    {&ColorSet::sGLOBALTBCDate, "sGLOBALTBCDate", "date field, alternate background"},
    {&ColorSet::sGLOBALTBCACC, "sGLOBALTBCACC", "comment field, alternate background"},
    {&ColorSet::sGLOBFCCursor, "sGLOBFCCursor", "cursor, foreground"},
    {&ColorSet::sGLOBBCCursor, "sGLOBBCCursor", "cursor, background"},
    {&ColorSet::sGLOBFCPDs, "sGLOBFCPDs", "income paydays, foreground"},
    {&ColorSet::sGLOBBCPDs, "sGLOBBCPDs", "income paydays, background"},
    {&ColorSet::sGLOBFCTot, "sGLOBFCTot", "income totals, foreground"},
    {&ColorSet::sGLOBBCTot, "sGLOBBCTot", "income totals, background"},
    {&ColorSet::sGLOBALTBCPDs, "sGLOBALTBCPDs", "income paydays, alternate background"},
    {&ColorSet::sGLOBALTBCTot, "sGLOBALTBCTot", "income totals, alternate background"},
};

using V = ColorVariable;

// Guards the text lookups against kNone, which has index -1, and against a number that
// ColorVariableAt cast without a check, such as 42.
bool Named(ColorVariable variable) {
  const int index = IndexOf(variable);
  return index >= 0 && index < kColorVariableCount;
}

}  // namespace

// The position is the word's place in the file: sGLOBFCName is word 0, sGLOBBCName word 35. Each
// variable stands here once. An entry left out would still compile, and the last place would then
// hold value 0, which is sGLOBFCName.
const std::array<ColorVariable, kColorVariableCount> kColorFileOrder = {
    V::sGLOBFCName,       V::sGLOBFCAmt,        V::sGLOBFCDate,      V::sGLOBFCAcc,
    V::sGLOBStatusFC,     V::sGLOBTAGFCName,    V::sGLOBTAGFCAmt,    V::sGLOBTAGFCDate,
    V::sGLOBTAGFCAcc,     V::sGLOBUnPaidFCName, V::sGLOBUnPaidFCAmt, V::sGLOBUnPaidFCStat,
    V::sGLOBUnPaidFCDate, V::sGLOBUnPaidFCAcc,  V::sGLOBPaidFCName,  V::sGLOBPaidFCAmt,
    V::sGLOBPaidFCStat,   V::sGLOBPaidFCDate,   V::sGLOBPaidFCAcc,   V::sGLOBHOLDFCName,
    V::sGLOBHOLDFCAmt,    V::sGLOBHOLDFCStat,   V::sGLOBHOLDFCDate,  V::sGLOBHOLDFCAcc,
    V::sGLOBALTBCName,    V::sGLOBALTBCAmt,     V::sGLOBALTBCStat,   V::sGLOBALTBCDate,
    V::sGLOBALTBCACC,     V::sGLOBFCCursor,     V::sGLOBBCCursor,    V::sGLOBFCPDs,
    V::sGLOBFCTot,        V::sGLOBALTBCPDs,     V::sGLOBALTBCTot,    V::sGLOBBCName,
    V::sGLOBBCAmt,        V::sGLOBBCStat,       V::sGLOBBCDate,      V::sGLOBBCACC,
    V::sGLOBBCPDs,        V::sGLOBBCTot,
};

// Does not check the variable: kNone would index row -1, so callers rule it out first, as
// GridVariable does.
std::int16_t ValueOf(const ColorSet& set, ColorVariable variable) {
  return set.*kVariables[IndexOf(variable)].member;
}

// The reference points into the caller's set and is good for as long as that set lives. A write
// through it is not held to 0..15; DoCount checks that range itself.
std::int16_t& ValueIn(ColorSet& set, ColorVariable variable) {
  return set.*kVariables[IndexOf(variable)].member;
}

ColorVariable VariableNamed(std::string_view name) {
  for (int index = 0; index < kColorVariableCount; ++index) {
    // The whole spelling must match, so "sGLOBBCAcc" finds nothing: that member ends in "ACC".
    if (name == kVariables[index].name) return ColorVariableAt(index);
  }
  return ColorVariable::kNone;
}

// Returns a string literal and never nullptr, so the result can be printed without a test and kept
// for the whole run.
const char* VariableName(ColorVariable variable) {
  return Named(variable) ? kVariables[IndexOf(variable)].name : "";
}

const char* VariablePurpose(ColorVariable variable) {
  return Named(variable) ? kVariables[IndexOf(variable)].purpose : "";
}

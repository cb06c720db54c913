/*
 * Holds the tables that say which foreground the lists paint on which background, and a lookup
 * over the pairs. kPaintedPairs is the flat list; the other three describe the same painting by
 * field. kStatusForegrounds names no backgrounds: its rows line up with kExpenseFields, whose row
 * gives the two backgrounds of that field. A new field or state therefore needs the flat list and
 * the field tables changed together.
 */
#include "colorset/painted_pairs.h"

using V = ColorVariable;

// Five fields on two backgrounds give 10 plain pairs, then 8 tagged, 10 unpaid, 10 paid and 10 on
// hold; the cursor, paydays and totals add 5, which makes 53. No pair occurs twice. With a row too
// few this would still compile, and the last row would have a null element and sGLOBFCName as both
// colours.
const std::array<PaintedPair, kPaintedPairCount> kPaintedPairs = {{
    {"Name", V::sGLOBFCName, V::sGLOBBCName},
    {"Name, alternate row", V::sGLOBFCName, V::sGLOBALTBCName},
    {"Amount", V::sGLOBFCAmt, V::sGLOBBCAmt},
    {"Amount, alternate row", V::sGLOBFCAmt, V::sGLOBALTBCAmt},
    {"Status", V::sGLOBStatusFC, V::sGLOBBCStat},
    {"Status, alternate row", V::sGLOBStatusFC, V::sGLOBALTBCStat},
    {"Date", V::sGLOBFCDate, V::sGLOBBCDate},
    {"Date, alternate row", V::sGLOBFCDate, V::sGLOBALTBCDate},
    {"Comment", V::sGLOBFCAcc, V::sGLOBBCACC},
    {"Comment, alternate row", V::sGLOBFCAcc, V::sGLOBALTBCACC},

    {"Tagged name", V::sGLOBTAGFCName, V::sGLOBBCName},
    {"Tagged name, alternate row", V::sGLOBTAGFCName, V::sGLOBALTBCName},
    {"Tagged amount", V::sGLOBTAGFCAmt, V::sGLOBBCAmt},
    {"Tagged amount, alternate row", V::sGLOBTAGFCAmt, V::sGLOBALTBCAmt},
    {"Tagged date", V::sGLOBTAGFCDate, V::sGLOBBCDate},
    {"Tagged date, alternate row", V::sGLOBTAGFCDate, V::sGLOBALTBCDate},
    {"Tagged comment", V::sGLOBTAGFCAcc, V::sGLOBBCACC},
    {"Tagged comment, alternate row", V::sGLOBTAGFCAcc, V::sGLOBALTBCACC},

    {"Unpaid name", V::sGLOBUnPaidFCName, V::sGLOBBCName},
    {"Unpaid name, alternate row", V::sGLOBUnPaidFCName, V::sGLOBALTBCName},
    {"Unpaid amount", V::sGLOBUnPaidFCAmt, V::sGLOBBCAmt},
    {"Unpaid amount, alternate row", V::sGLOBUnPaidFCAmt, V::sGLOBALTBCAmt},
    {"Unpaid status", V::sGLOBUnPaidFCStat, V::sGLOBBCStat},
    {"Unpaid status, alternate row", V::sGLOBUnPaidFCStat, V::sGLOBALTBCStat},
    {"Unpaid date", V::sGLOBUnPaidFCDate, V::sGLOBBCDate},
    {"Unpaid date, alternate row", V::sGLOBUnPaidFCDate, V::sGLOBALTBCDate},
    {"Unpaid comment", V::sGLOBUnPaidFCAcc, V::sGLOBBCACC},
    {"Unpaid comment, alternate row", V::sGLOBUnPaidFCAcc, V::sGLOBALTBCACC},

    {"Paid name", V::sGLOBPaidFCName, V::sGLOBBCName},
    {"Paid name, alternate row", V::sGLOBPaidFCName, V::sGLOBALTBCName},
    {"Paid amount", V::sGLOBPaidFCAmt, V::sGLOBBCAmt},
    {"Paid amount, alternate row", V::sGLOBPaidFCAmt, V::sGLOBALTBCAmt},
    {"Paid status", V::sGLOBPaidFCStat, V::sGLOBBCStat},
    {"Paid status, alternate row", V::sGLOBPaidFCStat, V::sGLOBALTBCStat},
    {"Paid date", V::sGLOBPaidFCDate, V::sGLOBBCDate},
    {"Paid date, alternate row", V::sGLOBPaidFCDate, V::sGLOBALTBCDate},
    {"Paid comment", V::sGLOBPaidFCAcc, V::sGLOBBCACC},
    {"Paid comment, alternate row", V::sGLOBPaidFCAcc, V::sGLOBALTBCACC},

    {"On-hold name", V::sGLOBHOLDFCName, V::sGLOBBCName},
    {"On-hold name, alternate row", V::sGLOBHOLDFCName, V::sGLOBALTBCName},
    {"On-hold amount", V::sGLOBHOLDFCAmt, V::sGLOBBCAmt},
    {"On-hold amount, alternate row", V::sGLOBHOLDFCAmt, V::sGLOBALTBCAmt},
    {"On-hold status", V::sGLOBHOLDFCStat, V::sGLOBBCStat},
    {"On-hold status, alternate row", V::sGLOBHOLDFCStat, V::sGLOBALTBCStat},
    {"On-hold date", V::sGLOBHOLDFCDate, V::sGLOBBCDate},
    {"On-hold date, alternate row", V::sGLOBHOLDFCDate, V::sGLOBALTBCDate},
    {"On-hold comment", V::sGLOBHOLDFCAcc, V::sGLOBBCACC},
    {"On-hold comment, alternate row", V::sGLOBHOLDFCAcc, V::sGLOBALTBCACC},

    {"Cursor", V::sGLOBFCCursor, V::sGLOBBCCursor},
    {"Paydays", V::sGLOBFCPDs, V::sGLOBBCPDs},
    {"Paydays, alternate row", V::sGLOBFCPDs, V::sGLOBALTBCPDs},
    {"Totals", V::sGLOBFCTot, V::sGLOBBCTot},
    {"Totals, alternate row", V::sGLOBFCTot, V::sGLOBALTBCTot},
}};

// Each row stands for two of the pairs above, for instance "name" for "Name" and "Name, alternate
// row". The row order is shared with kStatusForegrounds, so reorder both or neither.
const std::array<PaintedField, kExpenseFieldCount> kExpenseFields = {{
    {"name", V::sGLOBFCName, V::sGLOBBCName, V::sGLOBALTBCName},
    {"amount", V::sGLOBFCAmt, V::sGLOBBCAmt, V::sGLOBALTBCAmt},
    {"status", V::sGLOBStatusFC, V::sGLOBBCStat, V::sGLOBALTBCStat},
    {"date", V::sGLOBFCDate, V::sGLOBBCDate, V::sGLOBALTBCDate},
    {"comment", V::sGLOBFCAcc, V::sGLOBBCACC, V::sGLOBALTBCACC},
}};

// The name row repeats the expense one, so income names add no pairs to kPaintedPairs; paydays and
// totals have two each there.
const std::array<PaintedField, kIncomeFieldCount> kIncomeFields = {{
    {"name", V::sGLOBFCName, V::sGLOBBCName, V::sGLOBALTBCName},
    {"payday", V::sGLOBFCPDs, V::sGLOBBCPDs, V::sGLOBALTBCPDs},
    {"total", V::sGLOBFCTot, V::sGLOBBCTot, V::sGLOBALTBCTot},
}};

// The kNone in the status row must be tested for before a call to ValueOf, which has no row for
// it; FindPaintedPair just finds no pair.
const std::array<StatusForegrounds, kStatusFieldCount> kStatusForegrounds = {{
    {"name", V::sGLOBTAGFCName, V::sGLOBUnPaidFCName, V::sGLOBPaidFCName, V::sGLOBHOLDFCName},
    {"amount", V::sGLOBTAGFCAmt, V::sGLOBUnPaidFCAmt, V::sGLOBPaidFCAmt, V::sGLOBHOLDFCAmt},
    {"status", V::kNone, V::sGLOBUnPaidFCStat, V::sGLOBPaidFCStat, V::sGLOBHOLDFCStat},
    {"date", V::sGLOBTAGFCDate, V::sGLOBUnPaidFCDate, V::sGLOBPaidFCDate, V::sGLOBHOLDFCDate},
    {"comment", V::sGLOBTAGFCAcc, V::sGLOBUnPaidFCAcc, V::sGLOBPaidFCAcc, V::sGLOBHOLDFCAcc},
}};

// At most one pair can match. The arguments are not interchangeable: sGLOBFCName on sGLOBBCName is
// found, the reverse gives nullptr, and so does kNone on either side. The result points into
// kPaintedPairs, so it stays valid for the run and is not the caller's to free.
const PaintedPair* FindPaintedPair(ColorVariable foreground, ColorVariable background) {
  for (const PaintedPair& pair : kPaintedPairs) {
    if (pair.foreground == foreground && pair.background == background) return &pair;
  }
  return nullptr;
}

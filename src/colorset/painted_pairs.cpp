#include "colorset/painted_pairs.h"

using C = ColorSet;

const std::array<PaintedPair, kPaintedPairCount> kPaintedPairs = {{
    {"Name", &C::sGLOBFCName, &C::sGLOBBCName},
    {"Name, alternate row", &C::sGLOBFCName, &C::sGLOBALTBCName},
    {"Amount", &C::sGLOBFCAmt, &C::sGLOBBCAmt},
    {"Amount, alternate row", &C::sGLOBFCAmt, &C::sGLOBALTBCAmt},
    {"Status", &C::sGLOBStatusFC, &C::sGLOBBCStat},
    {"Status, alternate row", &C::sGLOBStatusFC, &C::sGLOBALTBCStat},
    {"Date", &C::sGLOBFCDate, &C::sGLOBBCDate},
    {"Date, alternate row", &C::sGLOBFCDate, &C::sGLOBALTBCDate},
    {"Comment", &C::sGLOBFCAcc, &C::sGLOBBCACC},
    {"Comment, alternate row", &C::sGLOBFCAcc, &C::sGLOBALTBCACC},

    {"Tagged name", &C::sGLOBTAGFCName, &C::sGLOBBCName},
    {"Tagged name, alternate row", &C::sGLOBTAGFCName, &C::sGLOBALTBCName},
    {"Tagged amount", &C::sGLOBTAGFCAmt, &C::sGLOBBCAmt},
    {"Tagged amount, alternate row", &C::sGLOBTAGFCAmt, &C::sGLOBALTBCAmt},
    {"Tagged date", &C::sGLOBTAGFCDate, &C::sGLOBBCDate},
    {"Tagged date, alternate row", &C::sGLOBTAGFCDate, &C::sGLOBALTBCDate},
    {"Tagged comment", &C::sGLOBTAGFCAcc, &C::sGLOBBCACC},
    {"Tagged comment, alternate row", &C::sGLOBTAGFCAcc, &C::sGLOBALTBCACC},

    {"Unpaid name", &C::sGLOBUnPaidFCName, &C::sGLOBBCName},
    {"Unpaid name, alternate row", &C::sGLOBUnPaidFCName, &C::sGLOBALTBCName},
    {"Unpaid amount", &C::sGLOBUnPaidFCAmt, &C::sGLOBBCAmt},
    {"Unpaid amount, alternate row", &C::sGLOBUnPaidFCAmt, &C::sGLOBALTBCAmt},
    {"Unpaid status", &C::sGLOBUnPaidFCStat, &C::sGLOBBCStat},
    {"Unpaid status, alternate row", &C::sGLOBUnPaidFCStat, &C::sGLOBALTBCStat},
    {"Unpaid date", &C::sGLOBUnPaidFCDate, &C::sGLOBBCDate},
    {"Unpaid date, alternate row", &C::sGLOBUnPaidFCDate, &C::sGLOBALTBCDate},
    {"Unpaid comment", &C::sGLOBUnPaidFCAcc, &C::sGLOBBCACC},
    {"Unpaid comment, alternate row", &C::sGLOBUnPaidFCAcc, &C::sGLOBALTBCACC},

    {"Paid name", &C::sGLOBPaidFCName, &C::sGLOBBCName},
    {"Paid name, alternate row", &C::sGLOBPaidFCName, &C::sGLOBALTBCName},
    {"Paid amount", &C::sGLOBPaidFCAmt, &C::sGLOBBCAmt},
    {"Paid amount, alternate row", &C::sGLOBPaidFCAmt, &C::sGLOBALTBCAmt},
    {"Paid status", &C::sGLOBPaidFCStat, &C::sGLOBBCStat},
    {"Paid status, alternate row", &C::sGLOBPaidFCStat, &C::sGLOBALTBCStat},
    {"Paid date", &C::sGLOBPaidFCDate, &C::sGLOBBCDate},
    {"Paid date, alternate row", &C::sGLOBPaidFCDate, &C::sGLOBALTBCDate},
    {"Paid comment", &C::sGLOBPaidFCAcc, &C::sGLOBBCACC},
    {"Paid comment, alternate row", &C::sGLOBPaidFCAcc, &C::sGLOBALTBCACC},

    {"On-hold name", &C::sGLOBHOLDFCName, &C::sGLOBBCName},
    {"On-hold name, alternate row", &C::sGLOBHOLDFCName, &C::sGLOBALTBCName},
    {"On-hold amount", &C::sGLOBHOLDFCAmt, &C::sGLOBBCAmt},
    {"On-hold amount, alternate row", &C::sGLOBHOLDFCAmt, &C::sGLOBALTBCAmt},
    {"On-hold status", &C::sGLOBHOLDFCStat, &C::sGLOBBCStat},
    {"On-hold status, alternate row", &C::sGLOBHOLDFCStat, &C::sGLOBALTBCStat},
    {"On-hold date", &C::sGLOBHOLDFCDate, &C::sGLOBBCDate},
    {"On-hold date, alternate row", &C::sGLOBHOLDFCDate, &C::sGLOBALTBCDate},
    {"On-hold comment", &C::sGLOBHOLDFCAcc, &C::sGLOBBCACC},
    {"On-hold comment, alternate row", &C::sGLOBHOLDFCAcc, &C::sGLOBALTBCACC},

    {"Cursor", &C::sGLOBFCCursor, &C::sGLOBBCCursor},
    {"Paydays", &C::sGLOBFCPDs, &C::sGLOBBCPDs},
    {"Paydays, alternate row", &C::sGLOBFCPDs, &C::sGLOBALTBCPDs},
    {"Totals", &C::sGLOBFCTot, &C::sGLOBBCTot},
    {"Totals, alternate row", &C::sGLOBFCTot, &C::sGLOBALTBCTot},
}};

const std::array<StatusForegrounds, kStatusFieldCount> kStatusForegrounds = {{
    {"name", &C::sGLOBTAGFCName, &C::sGLOBUnPaidFCName, &C::sGLOBPaidFCName, &C::sGLOBHOLDFCName},
    {"amount", &C::sGLOBTAGFCAmt, &C::sGLOBUnPaidFCAmt, &C::sGLOBPaidFCAmt, &C::sGLOBHOLDFCAmt},
    {"status", nullptr, &C::sGLOBUnPaidFCStat, &C::sGLOBPaidFCStat, &C::sGLOBHOLDFCStat},
    {"date", &C::sGLOBTAGFCDate, &C::sGLOBUnPaidFCDate, &C::sGLOBPaidFCDate, &C::sGLOBHOLDFCDate},
    {"comment", &C::sGLOBTAGFCAcc, &C::sGLOBUnPaidFCAcc, &C::sGLOBPaidFCAcc, &C::sGLOBHOLDFCAcc},
}};

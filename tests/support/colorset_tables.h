// The colour set as the finance product knows it, written out by hand: the
// 42 variables with their defaults, the item grid, and the file offset of
// each word. Tests check the code against these, never against the code's
// own tables.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "colorset/color_set.h"

using Member = std::int16_t ColorSet::*;

struct NamedVariable {
  Member member;
  const char* name;
};

// Declaration order.
inline const NamedVariable kVariables[42] = {
    {&ColorSet::sGLOBFCName, "sGLOBFCName"},
    {&ColorSet::sGLOBBCName, "sGLOBBCName"},
    {&ColorSet::sGLOBFCAmt, "sGLOBFCAmt"},
    {&ColorSet::sGLOBBCAmt, "sGLOBBCAmt"},
    {&ColorSet::sGLOBBCStat, "sGLOBBCStat"},
    {&ColorSet::sGLOBFCDate, "sGLOBFCDate"},
    {&ColorSet::sGLOBBCDate, "sGLOBBCDate"},
    {&ColorSet::sGLOBFCAcc, "sGLOBFCAcc"},
    {&ColorSet::sGLOBBCACC, "sGLOBBCACC"},
    {&ColorSet::sGLOBStatusFC, "sGLOBStatusFC"},
    {&ColorSet::sGLOBTAGFCName, "sGLOBTAGFCName"},
    {&ColorSet::sGLOBTAGFCAmt, "sGLOBTAGFCAmt"},
    {&ColorSet::sGLOBTAGFCDate, "sGLOBTAGFCDate"},
    {&ColorSet::sGLOBTAGFCAcc, "sGLOBTAGFCAcc"},
    {&ColorSet::sGLOBUnPaidFCName, "sGLOBUnPaidFCName"},
    {&ColorSet::sGLOBUnPaidFCAmt, "sGLOBUnPaidFCAmt"},
    {&ColorSet::sGLOBUnPaidFCStat, "sGLOBUnPaidFCStat"},
    {&ColorSet::sGLOBUnPaidFCDate, "sGLOBUnPaidFCDate"},
    {&ColorSet::sGLOBUnPaidFCAcc, "sGLOBUnPaidFCAcc"},
    {&ColorSet::sGLOBPaidFCName, "sGLOBPaidFCName"},
    {&ColorSet::sGLOBPaidFCAmt, "sGLOBPaidFCAmt"},
    {&ColorSet::sGLOBPaidFCStat, "sGLOBPaidFCStat"},
    {&ColorSet::sGLOBPaidFCDate, "sGLOBPaidFCDate"},
    {&ColorSet::sGLOBPaidFCAcc, "sGLOBPaidFCAcc"},
    {&ColorSet::sGLOBHOLDFCName, "sGLOBHOLDFCName"},
    {&ColorSet::sGLOBHOLDFCAmt, "sGLOBHOLDFCAmt"},
    {&ColorSet::sGLOBHOLDFCStat, "sGLOBHOLDFCStat"},
    {&ColorSet::sGLOBHOLDFCDate, "sGLOBHOLDFCDate"},
    {&ColorSet::sGLOBHOLDFCAcc, "sGLOBHOLDFCAcc"},
    {&ColorSet::sGLOBALTBCName, "sGLOBALTBCName"},
    {&ColorSet::sGLOBALTBCAmt, "sGLOBALTBCAmt"},
    {&ColorSet::sGLOBALTBCStat, "sGLOBALTBCStat"},
    {&ColorSet::sGLOBALTBCDate, "sGLOBALTBCDate"},
    {&ColorSet::sGLOBALTBCACC, "sGLOBALTBCACC"},
    {&ColorSet::sGLOBFCCursor, "sGLOBFCCursor"},
    {&ColorSet::sGLOBBCCursor, "sGLOBBCCursor"},
    {&ColorSet::sGLOBFCPDs, "sGLOBFCPDs"},
    {&ColorSet::sGLOBBCPDs, "sGLOBBCPDs"},
    {&ColorSet::sGLOBFCTot, "sGLOBFCTot"},
    {&ColorSet::sGLOBBCTot, "sGLOBBCTot"},
    {&ColorSet::sGLOBALTBCPDs, "sGLOBALTBCPDs"},
    {&ColorSet::sGLOBALTBCTot, "sGLOBALTBCTot"},
};

// The item grid: the foreground and background variable of each grid row,
// as the screen labels it; nullptr is an empty cell.
inline constexpr Member kGrid[35][2] = {
    {&ColorSet::sGLOBFCName, &ColorSet::sGLOBBCName},      // 0 Income Name
    {nullptr, &ColorSet::sGLOBBCAmt},                      // 1 Expense Amount
    {nullptr, &ColorSet::sGLOBBCStat},                     // 2 Expense Status
    {nullptr, &ColorSet::sGLOBBCDate},                     // 3 Expense Date
    {nullptr, &ColorSet::sGLOBBCACC},                      // 4 Expense Comment
    {nullptr, nullptr},                                    // 5
    {&ColorSet::sGLOBTAGFCName, nullptr},                  // 6 Tagged Name
    {&ColorSet::sGLOBTAGFCAmt, nullptr},                   // 7 Tagged Amount
    {&ColorSet::sGLOBTAGFCDate, nullptr},                  // 8 Tagged Date
    {&ColorSet::sGLOBTAGFCAcc, nullptr},                   // 9 Tagged Comment
    {&ColorSet::sGLOBUnPaidFCName, nullptr},               // 10 Status UnPaidName
    {&ColorSet::sGLOBUnPaidFCAmt, nullptr},                // 11 Status UnPaidAmt
    {&ColorSet::sGLOBUnPaidFCStat, nullptr},               // 12 Status UnPaidStat
    {&ColorSet::sGLOBUnPaidFCDate, nullptr},               // 13 Status UnPaidDate
    {&ColorSet::sGLOBUnPaidFCAcc, nullptr},                // 14 Status UnPaidAcc
    {&ColorSet::sGLOBPaidFCName, nullptr},                 // 15 Status PaidName
    {&ColorSet::sGLOBPaidFCAmt, nullptr},                  // 16 Status PaidAmount
    {&ColorSet::sGLOBPaidFCStat, nullptr},                 // 17 Status PaidStatus
    {&ColorSet::sGLOBPaidFCDate, nullptr},                 // 18 Status PaidDate
    {&ColorSet::sGLOBPaidFCAcc, nullptr},                  // 19 Status PaidComment
    {&ColorSet::sGLOBHOLDFCName, nullptr},                 // 20 Status HOLDName
    {&ColorSet::sGLOBHOLDFCAmt, nullptr},                  // 21 Status HOLDAmount
    {&ColorSet::sGLOBHOLDFCStat, nullptr},                 // 22 Status HOLDStatus
    {&ColorSet::sGLOBHOLDFCDate, nullptr},                 // 23 Status HOLDDate
    {&ColorSet::sGLOBHOLDFCAcc, nullptr},                  // 24 Status HOLDComment
    {nullptr, &ColorSet::sGLOBALTBCName},                  // 25 ALT Expense Name
    {nullptr, &ColorSet::sGLOBALTBCAmt},                   // 26 ALT Expense Amount
    {nullptr, &ColorSet::sGLOBALTBCStat},                  // 27 ALT Expense Status
    {nullptr, &ColorSet::sGLOBALTBCDate},                  // 28 ALT Expense Date
    {nullptr, &ColorSet::sGLOBALTBCACC},                   // 29 ALT Expense Comment
    {&ColorSet::sGLOBFCCursor, &ColorSet::sGLOBBCCursor},  // 30 Cursor
    {&ColorSet::sGLOBFCPDs, &ColorSet::sGLOBBCPDs},        // 31 Incomes Paydays
    {&ColorSet::sGLOBFCTot, &ColorSet::sGLOBBCTot},        // 32 Incomes Totals
    {nullptr, &ColorSet::sGLOBALTBCPDs},                   // 33 ALT Incomes Paydays
    {nullptr, &ColorSet::sGLOBALTBCTot},                   // 34 ALT Incomes Totals
};

struct FileWord {
  int offset;
  Member member;
};

// Where each variable's word lies in the 116-byte file.
inline const FileWord kFileWords[42] = {
    {32, &ColorSet::sGLOBFCName},       {34, &ColorSet::sGLOBFCAmt},
    {36, &ColorSet::sGLOBFCDate},       {38, &ColorSet::sGLOBFCAcc},
    {40, &ColorSet::sGLOBStatusFC},     {42, &ColorSet::sGLOBTAGFCName},
    {44, &ColorSet::sGLOBTAGFCAmt},     {46, &ColorSet::sGLOBTAGFCDate},
    {48, &ColorSet::sGLOBTAGFCAcc},     {50, &ColorSet::sGLOBUnPaidFCName},
    {52, &ColorSet::sGLOBUnPaidFCAmt},  {54, &ColorSet::sGLOBUnPaidFCStat},
    {56, &ColorSet::sGLOBUnPaidFCDate}, {58, &ColorSet::sGLOBUnPaidFCAcc},
    {60, &ColorSet::sGLOBPaidFCName},   {62, &ColorSet::sGLOBPaidFCAmt},
    {64, &ColorSet::sGLOBPaidFCStat},   {66, &ColorSet::sGLOBPaidFCDate},
    {68, &ColorSet::sGLOBPaidFCAcc},    {70, &ColorSet::sGLOBHOLDFCName},
    {72, &ColorSet::sGLOBHOLDFCAmt},    {74, &ColorSet::sGLOBHOLDFCStat},
    {76, &ColorSet::sGLOBHOLDFCDate},   {78, &ColorSet::sGLOBHOLDFCAcc},
    {80, &ColorSet::sGLOBALTBCName},    {82, &ColorSet::sGLOBALTBCAmt},
    {84, &ColorSet::sGLOBALTBCStat},    {86, &ColorSet::sGLOBALTBCDate},
    {88, &ColorSet::sGLOBALTBCACC},     {90, &ColorSet::sGLOBFCCursor},
    {92, &ColorSet::sGLOBBCCursor},     {94, &ColorSet::sGLOBFCPDs},
    {96, &ColorSet::sGLOBFCTot},        {98, &ColorSet::sGLOBALTBCPDs},
    {100, &ColorSet::sGLOBALTBCTot},    {102, &ColorSet::sGLOBBCName},
    {104, &ColorSet::sGLOBBCAmt},       {106, &ColorSet::sGLOBBCStat},
    {108, &ColorSet::sGLOBBCDate},      {110, &ColorSet::sGLOBBCACC},
    {112, &ColorSet::sGLOBBCPDs},       {114, &ColorSet::sGLOBBCTot},
};

// So that a failing comparison names the variables that differ.
inline void PrintTo(const ColorSet& set, std::ostream* out) {
  const ColorSet defaults;
  *out << "{";
  bool any = false;
  for (const NamedVariable& v : kVariables) {
    if (set.*v.member == defaults.*v.member) continue;
    *out << (any ? ", " : " ") << v.name << "=" << set.*v.member;
    any = true;
  }
  *out << (any ? " }" : "defaults}");
}

// A set in which every variable differs from its default and from the others.
inline ColorSet DistinctSet(int base) {
  ColorSet set;
  int i = 0;
  for (const NamedVariable& v : kVariables) set.*v.member = static_cast<std::int16_t>(base + i++);
  return set;
}

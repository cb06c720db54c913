#include "colorset/color_set.h"

ColorSet gColorSet;

namespace {

using Member = std::int16_t ColorSet::*;

// Foreground and background variable of each grid row; nullptr is an empty
// cell. Drawing and stepping both go through this one table.
constexpr Member kGrid[kGridRows][2] = {
    {&ColorSet::sGLOBFCName, &ColorSet::sGLOBBCName},      // 0
    {nullptr, &ColorSet::sGLOBBCAmt},                      // 1
    {nullptr, &ColorSet::sGLOBBCStat},                     // 2
    {nullptr, &ColorSet::sGLOBBCDate},                     // 3
    {nullptr, &ColorSet::sGLOBBCACC},                      // 4
    {nullptr, nullptr},                                    // 5
    {&ColorSet::sGLOBTAGFCName, nullptr},                  // 6
    {&ColorSet::sGLOBTAGFCAmt, nullptr},                   // 7
    {&ColorSet::sGLOBTAGFCDate, nullptr},                  // 8
    {&ColorSet::sGLOBTAGFCAcc, nullptr},                   // 9
    {&ColorSet::sGLOBUnPaidFCName, nullptr},               // 10
    {&ColorSet::sGLOBUnPaidFCAmt, nullptr},                // 11
    {&ColorSet::sGLOBUnPaidFCStat, nullptr},               // 12
    {&ColorSet::sGLOBUnPaidFCDate, nullptr},               // 13
    {&ColorSet::sGLOBUnPaidFCAcc, nullptr},                // 14
    {&ColorSet::sGLOBPaidFCName, nullptr},                 // 15
    {&ColorSet::sGLOBPaidFCAmt, nullptr},                  // 16
    {&ColorSet::sGLOBPaidFCStat, nullptr},                 // 17
    {&ColorSet::sGLOBPaidFCDate, nullptr},                 // 18
    {&ColorSet::sGLOBPaidFCAcc, nullptr},                  // 19
    {&ColorSet::sGLOBHOLDFCName, nullptr},                 // 20
    {&ColorSet::sGLOBHOLDFCAmt, nullptr},                  // 21
    {&ColorSet::sGLOBHOLDFCStat, nullptr},                 // 22
    {&ColorSet::sGLOBHOLDFCDate, nullptr},                 // 23
    {&ColorSet::sGLOBHOLDFCAcc, nullptr},                  // 24
    {nullptr, &ColorSet::sGLOBALTBCName},                  // 25
    {nullptr, &ColorSet::sGLOBALTBCAmt},                   // 26
    {nullptr, &ColorSet::sGLOBALTBCStat},                  // 27
    {nullptr, &ColorSet::sGLOBALTBCDate},                  // 28
    {nullptr, &ColorSet::sGLOBALTBCACC},                   // 29
    {&ColorSet::sGLOBFCCursor, &ColorSet::sGLOBBCCursor},  // 30
    {&ColorSet::sGLOBFCPDs, &ColorSet::sGLOBBCPDs},        // 31
    {&ColorSet::sGLOBFCTot, &ColorSet::sGLOBBCTot},        // 32
    {nullptr, &ColorSet::sGLOBALTBCPDs},                   // 33
    {nullptr, &ColorSet::sGLOBALTBCTot},                   // 34
};

}  // namespace

const std::int16_t sEditable[kGridRows][2] = {
    {1, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1, 0},  // 0-6
    {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0},  // 7-13
    {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0},  // 14-20
    {1, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {0, 1},  // 21-27
    {0, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 1}, {0, 1},  // 28-34
};

std::int16_t* GridVariable(int sIndex, int sWhich) {
  if (sIndex < 0 || sIndex >= kGridRows) return nullptr;
  const Member member = kGrid[sIndex][sWhich == 0 ? 0 : 1];
  return member ? &(gColorSet.*member) : nullptr;
}

void DoCount(std::int16_t sIndex, std::int16_t sWhich, std::int16_t sVal) {
  std::int16_t* variable = GridVariable(sIndex, sWhich);
  if (!variable) return;
  // In int, so that a loaded -32768 stepped down cannot wrap into range.
  const int sum = int{*variable} + int{sVal};
  if (sum >= 0 && sum <= 15) *variable = static_cast<std::int16_t>(sum);
}

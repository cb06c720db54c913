// The 42 colours of the finance product's lists, with their built-in
// defaults. The item grid (item_grid.h) lays 38 of them out on the screen.
#pragma once

#include <cstdint>

// Declaration order; the colour data file uses its own order.
struct ColorSet {
  std::int16_t sGLOBFCName = 15;
  std::int16_t sGLOBBCName = 7;
  std::int16_t sGLOBFCAmt = 15;
  std::int16_t sGLOBBCAmt = 7;
  std::int16_t sGLOBBCStat = 7;
  std::int16_t sGLOBFCDate = 15;
  std::int16_t sGLOBBCDate = 7;
  std::int16_t sGLOBFCAcc = 15;
  std::int16_t sGLOBBCACC = 7;
  std::int16_t sGLOBStatusFC = 15;
  std::int16_t sGLOBTAGFCName = 9;
  std::int16_t sGLOBTAGFCAmt = 9;
  std::int16_t sGLOBTAGFCDate = 9;
  std::int16_t sGLOBTAGFCAcc = 9;
  std::int16_t sGLOBUnPaidFCName = 12;
  std::int16_t sGLOBUnPaidFCAmt = 12;
  std::int16_t sGLOBUnPaidFCStat = 12;
  std::int16_t sGLOBUnPaidFCDate = 12;
  std::int16_t sGLOBUnPaidFCAcc = 12;
  std::int16_t sGLOBPaidFCName = 10;
  std::int16_t sGLOBPaidFCAmt = 10;
  std::int16_t sGLOBPaidFCStat = 10;
  std::int16_t sGLOBPaidFCDate = 10;
  std::int16_t sGLOBPaidFCAcc = 10;
  std::int16_t sGLOBHOLDFCName = 0;
  std::int16_t sGLOBHOLDFCAmt = 0;
  std::int16_t sGLOBHOLDFCStat = 0;
  std::int16_t sGLOBHOLDFCDate = 0;
  std::int16_t sGLOBHOLDFCAcc = 0;
  std::int16_t sGLOBALTBCName = 3;
  std::int16_t sGLOBALTBCAmt = 3;
  std::int16_t sGLOBALTBCStat = 3;
  std::int16_t sGLOBALTBCDate = 3;
  std::int16_t sGLOBALTBCACC = 3;
  std::int16_t sGLOBFCCursor = 14;
  std::int16_t sGLOBBCCursor = 1;
  std::int16_t sGLOBFCPDs = 15;
  std::int16_t sGLOBBCPDs = 7;
  std::int16_t sGLOBFCTot = 15;
  std::int16_t sGLOBBCTot = 7;
  std::int16_t sGLOBALTBCPDs = 3;
  std::int16_t sGLOBALTBCTot = 3;

  bool operator==(const ColorSet&) const = default;
};

// The colour set of this run; it starts with the built-in defaults.
extern ColorSet gColorSet;

#include "console/glyph_fallback.h"

#include <string_view>

namespace {

// One ASCII look-alike per code, 32 codes a line. Arrows and triangles point
// the same way, accented letters lose their accent, shades and blocks are '#',
// corners and junctions are '+', double horizontal lines are '='.
constexpr std::string_view kAscii =
    " oo******oo*****"
    "><|!PS-|^v><+-^v"  // 0x00
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"  // 0x20
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"  // 0x40
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"  // 0x60
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"  // 0x80
    "aiounNao?--//!<>"
    "###|++++++|+++++"  // 0xA0
    "++++-++++++++=++"
    "+++++++++++#####"  // 0xC0
    "aBGpSsutFOOd8fen"
    "=+><||/~o..vn2# ";  // 0xE0

// Codes 0xB3-0xDA, the box-drawing block of the PC font.
constexpr LineGlyph kBoxFrom0xB3[] = {
    LineGlyph::kVLine,     // B3 │
    LineGlyph::kRTee,      // B4 ┤
    LineGlyph::kRTee,      // B5 ╡
    LineGlyph::kRTee,      // B6 ╢
    LineGlyph::kURCorner,  // B7 ╖
    LineGlyph::kURCorner,  // B8 ╕
    LineGlyph::kRTee,      // B9 ╣
    LineGlyph::kVLine,     // BA ║
    LineGlyph::kURCorner,  // BB ╗
    LineGlyph::kLRCorner,  // BC ╝
    LineGlyph::kLRCorner,  // BD ╜
    LineGlyph::kLRCorner,  // BE ╛
    LineGlyph::kURCorner,  // BF ┐
    LineGlyph::kLLCorner,  // C0 └
    LineGlyph::kBTee,      // C1 ┴
    LineGlyph::kTTee,      // C2 ┬
    LineGlyph::kLTee,      // C3 ├
    LineGlyph::kHLine,     // C4 ─
    LineGlyph::kPlus,      // C5 ┼
    LineGlyph::kLTee,      // C6 ╞
    LineGlyph::kLTee,      // C7 ╟
    LineGlyph::kLLCorner,  // C8 ╚
    LineGlyph::kULCorner,  // C9 ╔
    LineGlyph::kBTee,      // CA ╩
    LineGlyph::kTTee,      // CB ╦
    LineGlyph::kLTee,      // CC ╠
    LineGlyph::kHLine,     // CD ═
    LineGlyph::kPlus,      // CE ╬
    LineGlyph::kBTee,      // CF ╧
    LineGlyph::kBTee,      // D0 ╨
    LineGlyph::kTTee,      // D1 ╤
    LineGlyph::kTTee,      // D2 ╥
    LineGlyph::kLLCorner,  // D3 ╙
    LineGlyph::kLLCorner,  // D4 ╘
    LineGlyph::kULCorner,  // D5 ╒
    LineGlyph::kULCorner,  // D6 ╓
    LineGlyph::kPlus,      // D7 ╫
    LineGlyph::kPlus,      // D8 ╪
    LineGlyph::kLRCorner,  // D9 ┘
    LineGlyph::kULCorner,  // DA ┌
};

static_assert(kAscii.size() == 256);
static_assert(sizeof kBoxFrom0xB3 / sizeof kBoxFrom0xB3[0] == 0xDA - 0xB3 + 1);

}  // namespace

FallbackGlyph Cp437Fallback(std::uint8_t code) {
  const LineGlyph line =
      code >= 0xB3 && code <= 0xDA ? kBoxFrom0xB3[code - 0xB3] : LineGlyph::kNone;
  return {line, kAscii[code]};
}

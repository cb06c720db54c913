// PC colours at every terminal colour depth, checked against the VGA
// palette, the ANSI order and the fixed entries of the xterm palette.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <tuple>

#include "console/pc_colors.h"

namespace {

// Foreground n on black; the background follows the same table.
std::uint8_t Foreground(int pc) { return static_cast<std::uint8_t>(pc); }

// Black is the one entry that differs from the kRgb table in the next test. A plain 0x000000 would
// be taken as colour number 0, so the expected value is the darkest grey above the range 0-7.
TEST(PcColors, DirectColourIsTheVgaPaletteWithBlackSentAsRgb) {
  // 0x010101: direct-colour terminfo entries send 0-7 as theme colours.
  const int expected[16] = {0x010101, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                            0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                            0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(ColoursFor(ColorDepth::kDirect, Foreground(pc)).foreground, expected[pc])
        << "PC colour " << pc;
  }
  // The high four bits choose the background and the low four the foreground: 0x1F is 15 on 1,
  // white on 0x0000AA. 0x70 puts black in front, which shows that the 0x010101 replacement holds
  // on a coloured background too.
  EXPECT_EQ(ColoursFor(ColorDepth::kDirect, 0x1F), (TerminalColors{0xFFFFFF, 0x0000AA, false}));
  EXPECT_EQ(ColoursFor(ColorDepth::kDirect, 0x70), (TerminalColors{0x010101, 0xAAAAAA, false}));
}

// Here black must stay 0x000000, because no value in an RGB sequence is read as a colour number.
// The other fifteen entries equal those expected at kDirect.
TEST(PcColors, RgbSequencesCarryTheVgaPaletteExactly) {
  const int expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                            0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                            0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(ColoursFor(ColorDepth::kRgb, Foreground(pc)).foreground, expected[pc])
        << "PC colour " << pc;
  }
  EXPECT_EQ(ColoursFor(ColorDepth::kRgb, 0x0E), (TerminalColors{0xFFFF55, 0x000000, false}));
}

// The cube's channel levels are 0, 95, 135, 175, 215 and 255. Brown 0xAA5500 is (170, 85, 0),
// nearest to levels 3, 1 and 0, so 16 + 36*3 + 6*1 + 0 = 130. Light grey, 170 in each channel, is
// 2 away from grey entry 248 (168) but 5 away from cube level 175, so the grey ramp wins.
TEST(PcColors, TwoHundredFiftySixColoursUseOnlyTheFixedEntries) {
  // Nearest cube or grey entry to each VGA colour; never 0-15, which
  // follow the user's theme.
  const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(ColoursFor(ColorDepth::k256, Foreground(pc)).foreground, expected[pc])
        << "PC colour " << pc;
  }
  // Both halves go through the same table: foreground 14 gives 227 and background 3 gives 37.
  EXPECT_EQ(ColoursFor(ColorDepth::k256, 0x3E), (TerminalColors{227, 37, false}));
}

TEST(PcColors, XtermPaletteAndNearestEntry) {
  struct Case {
    int index;
    Rgb rgb;
  };
  // Entries from 232 up are greys at 8 + 10 * (index - 232), so 248 is 168 and the last one, 255,
  // is 238 rather than white. Below them lies the cube, where 63 = 16 + 36*1 + 6*1 + 5 gives (95,
  // 95, 255).
  const Case entries[] = {{16, {0, 0, 0}},        {19, {0, 0, 175}},  {130, {175, 95, 0}},
                          {231, {255, 255, 255}}, {232, {8, 8, 8}},   {248, {168, 168, 168}},
                          {255, {238, 238, 238}}, {63, {95, 95, 255}}};
  for (const Case& c : entries) EXPECT_EQ(Xterm256Rgb(c.index), c.rgb) << "entry " << c.index;

  // These rows sit near the border between cube and greys. (3, 3, 3) is 3 from black and 5 from
  // the first grey, 8, so it goes to 16, while (7, 7, 7) goes to 232. (250, 250, 250) is nearer to
  // cube white than to the lightest grey, 238.
  const Case nearest[] = {{16, {0, 0, 0}},        {16, {3, 3, 3}},        {232, {7, 7, 7}},
                          {244, {128, 128, 128}}, {231, {250, 250, 250}}, {196, {255, 0, 0}},
                          {21, {0, 0, 255}}};
  for (const Case& c : nearest) {
    EXPECT_EQ(NearestXterm256(c.rgb), c.index)
        << "rgb " << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
  }
}

// Bits 0 and 2 change places while bits 1 and 3 stay: PC 12 (1100) becomes 9 (1001), and PC 5
// (0101) stays 5.
TEST(PcColors, SixteenColoursInPcOrder) {
  // The PC has blue as bit 0 and red as bit 2; ANSI the other way round.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(ColoursFor(ColorDepth::k16, Foreground(pc)), (TerminalColors{expected[pc], 0, false}))
        << "PC colour " << pc;
  }
  // Backgrounds stop at 7 because the attribute's top bit is not a colour bit for ColoursFor. They
  // must follow the same order as the foregrounds, so the table is reused.
  for (int bg = 0; bg < 8; ++bg) {
    EXPECT_EQ(ColoursFor(ColorDepth::k16, static_cast<std::uint8_t>(bg << 4)).background,
              expected[bg])
        << "PC background " << bg;
  }
}

// Bit 3 of the foreground turns into bold and the other three bits are reordered as at sixteen
// colours: PC 12 becomes 1 with bold. Dark grey, PC 8, becomes black with bold.
TEST(PcColors, EightColoursShowBrightForegroundsAsBold) {
  const TerminalColors expected[16] = {{0, 0, false}, {4, 0, false}, {2, 0, false}, {6, 0, false},
                                       {1, 0, false}, {5, 0, false}, {3, 0, false}, {7, 0, false},
                                       {0, 0, true},  {4, 0, true},  {2, 0, true},  {6, 0, true},
                                       {1, 0, true},  {5, 0, true},  {3, 0, true},  {7, 0, true}};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(ColoursFor(ColorDepth::k8, Foreground(pc)), expected[pc]) << "PC colour " << pc;
  }
  // White on light grey ends up with the same number, 7, on both sides, so bold is all that still
  // tells the text from its background.
  EXPECT_EQ(ColoursFor(ColorDepth::k8, 0x7F), (TerminalColors{7, 7, true}));
}

// Each attribute below 0x80 is paired with its twin that has bit 7 set, which covers all 256
// values at the five depths listed. ASSERT ends the test at the first mismatch instead of
// reporting one for each attribute.
TEST(PcColors, BlinkBitIsIgnoredAtEveryDepth) {
  for (ColorDepth depth :
       {ColorDepth::kRgb, ColorDepth::kDirect, ColorDepth::k256, ColorDepth::k16, ColorDepth::k8}) {
    for (int attribute = 0; attribute < 0x80; ++attribute) {
      const auto plain = static_cast<std::uint8_t>(attribute);
      const auto blinking = static_cast<std::uint8_t>(attribute | 0x80);
      ASSERT_EQ(ColoursFor(depth, plain), ColoursFor(depth, blinking))
          << "attribute 0x" << std::hex << attribute;
    }
  }
  EXPECT_EQ(LookWithoutColour(0x8E), LookWithoutColour(0x0E));
}

TEST(PcColors, WithoutColourTheFourCellLooksStayApart) {
  struct Case {
    const char* look;
    std::uint8_t attribute;
    MonochromeLook expected;  // reverse, bold, underline
  };
  // The first four rows are the cell looks and must stay in front, since the set below fills from
  // the start of the table. In these rows bold follows the foreground's bright bit, and
  // backgrounds 0 and 1 are reversed while 3 and 7 are not. 0x3E and 0x3F share a background and
  // differ only by the underline. Frame white may look like normal, as it is not one of the four.
  const Case cases[] = {
      {"bar", 0x0E, {true, true, true}},
      {"edit", 0x1F, {true, true, false}},
      {"partner", 0x3E, {false, true, true}},
      {"normal", 0x3F, {false, true, false}},
      {"frame white", 0x7F, {false, true, false}},
      {"frame black", 0x70, {false, false, false}},
      {"palette gap", 0x77, {false, false, false}},
      {"palette 4", 0x04, {true, false, false}},
  };
  std::set<std::tuple<bool, bool, bool>> cell_looks;
  for (const Case& c : cases) {
    const MonochromeLook look = LookWithoutColour(c.attribute);
    EXPECT_EQ(look, c.expected) << c.look;
    if (cell_looks.size() < 4) cell_looks.insert({look.reverse, look.bold, look.underline});
  }
  EXPECT_EQ(cell_looks.size(), 4u) << "bar, edit, partner and normal look must all differ";
}

// The side area's attributes: bit 7 is a bright background at every depth
// that has one; the foreground is never touched by it.
TEST(PcColors, SideAreaHasBrightBackgrounds) {
  struct Case {
    ColorDepth depth;
    std::uint8_t attribute;
    TerminalColors expected;
  };
  // At k16, 0xB4 has background 11, which becomes 14, against 6 for background 3 in 0x34. At k8
  // the bright background has no counterpart: 0xFC falls back to 7, and its bold comes from
  // foreground 12 alone. Without colour both sides are -1.
  const Case cases[] = {
      {ColorDepth::kRgb, 0x9E, {0xFFFF55, 0x5555FF, false}},
      {ColorDepth::kRgb, 0xF0, {0x000000, 0xFFFFFF, false}},
      {ColorDepth::kRgb, 0x1F, {0xFFFFFF, 0x0000AA, false}},
      {ColorDepth::kDirect, 0x80, {0x010101, 0x555555, false}},
      {ColorDepth::k256, 0xC7, {248, 203, false}},
      {ColorDepth::k16, 0xB4, {1, 14, false}},
      {ColorDepth::k16, 0x34, {1, 6, false}},
      {ColorDepth::k8, 0xFC, {1, 7, true}},
      {ColorDepth::kNone, 0xFF, {-1, -1, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColoursWithBrightBackground(c.depth, c.attribute), c.expected)
        << static_cast<int>(c.depth) << " " << int{c.attribute};
  }
}

}  // namespace

// Whether a palette change is believed: which entry is asked for again, what
// its answer shows, and the looks where the change is not shown.
#include "platform/posix/palette_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// xterm's own entries 0-15, as it names them.
const char* const kXtermOwn[16] = {
    "rgb:0000/0000/0000", "rgb:cdcd/0000/0000", "rgb:0000/cdcd/0000", "rgb:cdcd/cdcd/0000",
    "rgb:0000/0000/eeee", "rgb:cdcd/0000/cdcd", "rgb:0000/cdcd/cdcd", "rgb:e5e5/e5e5/e5e5",
    "rgb:7f7f/7f7f/7f7f", "rgb:ffff/0000/0000", "rgb:0000/ffff/0000", "rgb:ffff/ffff/0000",
    "rgb:5c5c/5c5c/ffff", "rgb:ffff/0000/ffff", "rgb:0000/ffff/ffff", "rgb:ffff/ffff/ffff"};
// The VGA colours by entry, as the change sets them.
const char* const kVgaByEntry[16] = {
    "rgb:00/00/00", "rgb:AA/00/00", "rgb:00/AA/00", "rgb:AA/55/00", "rgb:00/00/AA", "rgb:AA/00/AA",
    "rgb:00/AA/AA", "rgb:AA/AA/AA", "rgb:55/55/55", "rgb:FF/55/55", "rgb:55/FF/55", "rgb:FF/FF/55",
    "rgb:55/55/FF", "rgb:FF/55/FF", "rgb:55/FF/FF", "rgb:FF/FF/FF"};

OwnPalette Named(const std::vector<int>& entries, const char* const* colours) {
  OwnPalette own;
  for (const int entry : entries) own.Take({entry, colours[entry]});
  return own;
}

TEST(PaletteCheck, AsksAgainForTheFirstNamedEntryThatTheChangeMoves) {
  std::vector<int> all;
  for (int entry = 0; entry < 16; ++entry) all.push_back(entry);
  struct Case {
    const char* what;
    OwnPalette own;
    int entry;  // -1: none asked
    bool needs_no_check;
  };
  const Case cases[] = {
      {"xterm: its black is the VGA one", Named(all, kXtermOwn), 1, false},
      {"tmux: only its pane's entry 5", Named({5}, kXtermOwn), 5, false},
      {"named nothing", OwnPalette{}, -1, false},
      {"the VGA colours already", Named(all, kVgaByEntry), -1, true},
      {"only entries that are VGA already", Named({0, 15}, kXtermOwn), -1, true},
  };
  for (const Case& c : cases) {
    const PaletteCheck check(c.own);
    EXPECT_EQ(check.can_ask(), c.entry >= 0) << c.what;
    EXPECT_EQ(check.entry(), c.entry) << c.what;
    EXPECT_EQ(check.needs_no_check(), c.needs_no_check) << c.what;
    EXPECT_EQ(check.Question(), c.entry < 0 ? "" : "\033]4;" + std::to_string(c.entry) + ";?\a")
        << c.what;
  }
}

TEST(PaletteCheck, OnlyAnAnswerNamingTheColourSetShowsTheChange) {
  const PaletteCheck check(Named({1}, kXtermOwn));
  struct Case {
    const char* answer;
    bool shown;
  };
  const Case cases[] = {
      {"4;1;rgb:aaaa/0000/0000", true},   // xterm, 16 bits a channel
      {"4;1;rgb:AA/00/00", true},         // as set
      {"4;1;rgb:aaa/000/000", true},      // 12 bits
      {"4;rgb:aaaa/0000/0000", true},     // tmux: the entry of the question
      {"4;1;rgb:cdcd/0000/0000", false},  // Konsole: its fixed table
      {"4;1;rgb:abab/0000/0000", false},
      {"4;2;rgb:aaaa/0000/0000", false},  // another entry
      {"4;1;#aa0000", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(check.Shown(c.answer), c.shown) << c.answer;
}

TEST(PaletteCheck, ReadsEachChannelScaledToEightBits) {
  struct Case {
    const char* colour;
    std::optional<Rgb> rgb;
  };
  const Case cases[] = {
      {"rgb:f/8/0", Rgb{0xFF, 0x88, 0x00}},
      {"rgb:ffff/8000/0000", Rgb{0xFF, 0x80, 0x00}},
      {"rgb:fff/800/000", Rgb{0xFF, 0x80, 0x00}},
      {"rgb:E5E5/e5/c", Rgb{0xE5, 0xE5, 0xCC}},
      {"rgb:fffff/00/00", std::nullopt},
      {"rgb:ff/ff", std::nullopt},
      {"rgb:ff//ff", std::nullopt},
      {"rgb:gg/00/00", std::nullopt},
      {"#ffffff", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ColourOf(c.colour), c.rgb) << c.colour;
}

TEST(PaletteCheck, LooksApartInFamilyKeepNoForegroundInItsBackgroundsFamily) {
  struct Case {
    int fg, bg;  // entries, -1 the terminal's default
    int shown_fg, shown_bg;
  };
  const Case cases[] = {
      // clang-format off
      {15, 7, 15, 8},    // the frame's white on grey: SGR 97 on 100
      {0, 7, 7, 8},      // its black lines on grey: one grey throughout
      {8, 7, 7, 8},
      {4, 7, 4, 8},
      {7, 15, 7, 8},
      {0, 15, 0, 15},    // on white: kept
      {8, 0, 7, 0},      // dark grey on black
      {0, 8, 7, 8},
      {9, 1, 15, 1},     // light red on red
      {6, 14, 15, 14},
      {15, 15, 15, 15},  // one colour: a swatch, kept
      {7, 7, 7, 7},
      {15, 1, 15, 1},    // two families: kept
      {-1, 7, -1, 7},    // the terminal's default
      {15, -1, 15, -1},
      // clang-format on
  };
  for (const Case& c : cases) {
    LookTable looks;
    looks.screen[0x12].foreground = c.fg;
    looks.screen[0x12].background = c.bg;
    looks.side[0x34] = looks.screen[0x12];
    const LookTable apart = LooksApartInFamily(looks);
    for (const ShownCell& look : {apart.screen[0x12], apart.side[0x34]}) {
      EXPECT_EQ(look.foreground, c.shown_fg) << c.fg << " on " << c.bg;
      EXPECT_EQ(look.background, c.shown_bg) << c.fg << " on " << c.bg;
    }
  }
}

}  // namespace

// The palette of an xterm-like terminal is the user's own again after every
// end: asked for before the program changes it and put back exactly, also
// where the terminal ignores OSC 104 (st, urxvt, kitty) and whatever theme
// the user has. The answers are no keys: nothing beeps, nothing moves, and
// urxvt's, ended by a lone ESC where asked with ST, end nothing.
#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

using PaletteGivenBack = EditorTest;

// A user's theme, no entry of it a VGA colour or libvterm's own.
std::vector<pty::Rgb> Theme() {
  std::vector<pty::Rgb> theme;
  for (int index = 0; index < 16; ++index) {
    const auto step = static_cast<std::uint8_t>(index * 13);
    theme.push_back({static_cast<std::uint8_t>(0x21 + step), static_cast<std::uint8_t>(0x43 + step),
                     static_cast<std::uint8_t>(0x65 + step)});
  }
  return theme;
}

::testing::AssertionResult ShowsTheme(const pty::Session& s, const std::vector<pty::Rgb>& theme) {
  for (int index = 0; index < 16; ++index) {
    if (s.palette_entry(index) != theme[static_cast<std::size_t>(index)]) {
      return ::testing::AssertionFailure()
             << "entry " << index << " is " << pty::ToString(s.palette_entry(index))
             << ", the user's is " << pty::ToString(theme[static_cast<std::size_t>(index)]);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsVga(const pty::Session& s) {
  constexpr int kPcOfAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int index = 0; index < 16; ++index) {
    const std::uint32_t vga = VgaColour(kPcOfAnsi[index]);
    if (s.palette_entry(index) != pty::Rgb{static_cast<std::uint8_t>(vga >> 16),
                                           static_cast<std::uint8_t>(vga >> 8),
                                           static_cast<std::uint8_t>(vga)}) {
      return ::testing::AssertionFailure()
             << "entry " << index << " is " << pty::ToString(s.palette_entry(index));
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(PaletteGivenBack, TheTerminalsOwnColoursComeBackExactlyAtEveryEnd) {
  const std::vector<pty::Rgb> theme = Theme();
  for (const char* term : {"xterm", "xterm-16color"}) {
    for (const pty::PaletteModel model :
         {pty::PaletteModel::kXterm, pty::PaletteModel::kIgnoresReset, pty::PaletteModel::kUrxvt}) {
      // No end from outside: a suspend, then Esc.
      for (const std::optional<SessionEnd> end :
           {std::optional(SessionEnd::kEscape), std::optional(SessionEnd::kTerminated),
            std::optional(SessionEnd::kCrash), std::optional<SessionEnd>()}) {
        SCOPED_TRACE(std::string(term) +
                     (model == pty::PaletteModel::kXterm          ? ", as xterm"
                      : model == pty::PaletteModel::kIgnoresReset ? ", ignoring OSC 104"
                                                                  : ", as urxvt") +
                     ", " + (end ? NameOf(*end) : "a suspend"));
        pty::Options options = EditorOptions();
        options.env["TERM"] = term;
        options.palette = model;
        options.theme = theme;
        options.job_control = !end;
        pty::Session& s = Start(options);
        ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
        ASSERT_TRUE(Eventually(
            s, [&] { return ShowsVga(s); }, "the VGA palette"));
        EXPECT_TRUE(CellIs(s, 1, 1, kWhite, kLightGrey));
        EXPECT_TRUE(CellIs(s, 23, 43, VgaColour(6), kBlack));  // brown
        if (end) {
          ASSERT_TRUE(EndSession(s, *end));
        } else {
          s.Signal(SIGTSTP);
          ASSERT_TRUE(s.WaitStopped(kDeadline)) << s.Dump();
          EXPECT_TRUE(ShowsTheme(s, theme)) << "while stopped";
          s.Continue();
          ASSERT_TRUE(Eventually(
              s, [&] { return s.alt_screen() && ShowsVga(s); }, "the VGA palette again"));
          s.Key(VTERM_KEY_ESCAPE);
          ASSERT_TRUE(Exits(s, 0));
        }
        EXPECT_TRUE(ShowsTheme(s, theme));
        EXPECT_EQ(s.bells(), 0) << "an answer was taken for a key";
      }
    }
  }
}

// xterm draws a palette change only with the output that follows it: the
// start-up screen shows the VGA colours without waiting for a key.
TEST_F(PaletteGivenBack, TheVgaColoursShowWhereAChangeIsDrawnOnlyWithMoreOutput) {
  for (const char* term : {"xterm", "xterm-16color"}) {
    SCOPED_TRACE(term);
    pty::Options options = EditorOptions();
    options.env["TERM"] = term;
    options.theme = Theme();
    options.palette_drawn_late = true;
    pty::Session& s = Start(options);
    ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
    ASSERT_TRUE(Eventually(
        s, [&] { return ShowsVga(s); }, "the VGA palette"));
    EXPECT_TRUE(Eventually(
        s, [&] { return CellIs(s, 1, 1, kWhite, kLightGrey); }, "white on light grey"));
    EXPECT_TRUE(CellIs(s, 23, 43, VgaColour(6), kBlack));  // brown
    s.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(Exits(s, 0));
    EXPECT_TRUE(ShowsTheme(s, Theme()));
  }
}

// A terminal that names no entry gets each entry reset by an OSC 104 of
// its own; one that ignores the palette shows its own colours throughout.
TEST_F(PaletteGivenBack, WithoutAnswersEachEntryIsResetOnItsOwn) {
  const std::vector<pty::Rgb> theme = Theme();
  for (const pty::PaletteModel model : {pty::PaletteModel::kSilent, pty::PaletteModel::kFixed}) {
    SCOPED_TRACE(model == pty::PaletteModel::kSilent ? "names nothing" : "ignores the palette");
    pty::Options options = EditorOptions();
    options.env["TERM"] = "xterm";
    options.palette = model;
    options.theme = theme;
    pty::Session& s = Start(options);
    s.Record(true);
    ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
    if (model == pty::PaletteModel::kSilent) {
      ASSERT_TRUE(Eventually(
          s, [&] { return ShowsVga(s); }, "the VGA palette"));
    }
    s.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(Exits(s, 0));
    EXPECT_TRUE(ShowsTheme(s, theme));
    EXPECT_EQ(s.output().find("\x1b]104\x1b"), std::string::npos) << "a bare OSC 104";
    EXPECT_NE(s.output().find("\x1b]104;15\x1b\\"), std::string::npos);
    EXPECT_EQ(s.output().find("\x1b]104;0;"), std::string::npos) << "a list";
    EXPECT_EQ(s.bells(), 0);
  }
}

// A terminal that answers no question cannot say what to give back: its
// palette is left alone, and the screen shows in its own colours, the
// bright ones from its own entries 8-15.
TEST_F(PaletteGivenBack, ATerminalThatAnswersNothingKeepsItsPalette) {
  const std::vector<pty::Rgb> theme = Theme();
  pty::Options options = EditorOptions();
  options.env["TERM"] = "xterm";
  options.theme = theme;
  options.answers = false;
  pty::Session& s = Start(options);
  s.Record(true);
  ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
  s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(100));
  EXPECT_TRUE(ShowsTheme(s, theme));
  EXPECT_EQ(s.CellAt(1, 1).fg_index, 15);  // white on light grey
  EXPECT_EQ(s.CellAt(1, 1).bg_index, 7);
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 0));
  EXPECT_TRUE(ShowsTheme(s, theme));
  EXPECT_NE(s.output().find("\x1b]4;0;?"), std::string::npos) << "never asked";
  EXPECT_EQ(s.output().find("\x1b]4;0;rgb"), std::string::npos) << "set all the same";
  EXPECT_EQ(s.output().find("\x1b]104"), std::string::npos) << "reset all the same";
}

}  // namespace

// The Windows program under Wine: the start-up screen cell for cell, Esc at
// once with the closing screen, keys typed while the first screen is
// painted, and a start without a console.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/pc_keys.h"
#include "editor_screens.h"
#include "expected_screens.h"
#include "wine_editor.h"

namespace {

using namespace e2e;

using WineStartup = WineEditorTest;

const WineKey kEsc = Typed(VTERM_KEY_ESCAPE, "Esc", {kKeyEsc});
const WineKey kDown = Typed(VTERM_KEY_DOWN, "Down", {kExtendedKey, kScanDown});

TEST_F(WineStartup, ShowsEveryCellOfTheStartupScreenAndEscEndsOnAClearedScreen) {
  const ModelRun model = RunModel(dir_.path(), {kEsc.pc});
  ASSERT_EQ(model.waits.size(), 1u);
  // The editor's own first screen is the literal one.
  EXPECT_EQ(model.waits[0].cells, StartupScreen().cells);

  pty::Session& s = StartAndWaitUnderWine();
  EXPECT_EQ(s.bells(), 0);
  // Esc is the key at once: no sequence to wait for. The closing messages
  // then stand alone on the cleared window, the cursor below them.
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0, kWineDeadline));
  EXPECT_EQ(WineScreenDiff(s, ClosingScreen(s.rows()), false), "") << s.Dump();
  EXPECT_EQ(pty::ReadFile(File("AutoSave.Col")), DefaultColourFile());
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AutoSave.Col"});
}

// Keys typed as the first screen appears are keys: nothing echoed over the
// screen, nothing scrolled, and the bar moved by them.
TEST_F(WineStartup, KeysTypedWhileTheFirstScreenIsPaintedAreKeys) {
  const ModelRun model = RunModel(dir_.path(), {kDown.pc, kDown.pc, kEsc.pc});
  ASSERT_EQ(model.waits.size(), 3u);
  // The program asks for its input before it draws; Wine's console then
  // takes the terminal out of its line mode on a thread of its own, which a
  // loaded machine may run only after the first screen is drawn. Everything
  // written before the switch is in the terminal when the switch shows, so
  // the screen read then tells the order: complete in every start means the
  // program drew first (as when it set its input up after the first paint);
  // complete in one start only means Wine's thread came late, and that
  // start cannot show keys typed during the paint.
  constexpr int kStarts = 5;
  bool typed_during_the_paint = false;
  for (int start = 0; start < kStarts && !typed_during_the_paint; ++start) {
    pty::Session& s = StartUnderWine();
    ASSERT_TRUE(s.WaitFor([&] { return s.LineModeOff(); }, kWineDeadline))
        << "the terminal's line mode never went off\n"
        << s.Dump();
    s.Drain(kWineDeadline);
    typed_during_the_paint = !StartupCellDiff(s, true).empty();
    if (typed_during_the_paint) break;
    kEsc.type(s);
    ASSERT_TRUE(Exits(s, 0, kWineDeadline));
    std::filesystem::remove(File("AutoSave.Col"));
  }
  ASSERT_TRUE(typed_during_the_paint)
      << "the first screen was complete before the input was set up, in " << kStarts << " starts";
  pty::Session& s = *session_;
  kDown.type(s);
  kDown.type(s);
  EXPECT_TRUE(
      s.WaitFor([&] { return WineScreenDiff(s, model.waits[2], true).empty(); }, kWineDeadline))
      << WineScreenDiff(s, model.waits[2], true) << s.Dump();
  kEsc.type(s);
  EXPECT_TRUE(Exits(s, 0, kWineDeadline));
  EXPECT_TRUE(s.WaitFor([&] { return WineScreenDiff(s, ClosingScreen(s.rows()), false).empty(); },
                        kWineDeadline))
      << WineScreenDiff(s, ClosingScreen(s.rows()), false) << s.Dump();
}

TEST_F(WineStartup, WithoutAConsoleSaysSoAndWritesNothing) {
  pty::Options options = WineOptions();
  options.stdin_from = pty::Stdin::kDevNull;
  options.capture_stderr = true;
  pty::Session& s = Start(options);
  const std::string error = s.ReadStderr(kWineDeadline);
  EXPECT_TRUE(Exits(s, 2, kWineDeadline));
  // Standard error in text mode: the C library ends the line with CR LF.
  EXPECT_EQ(error, "huecrafterium: needs a console: standard input is not a console window\r\n");
  EXPECT_TRUE(DirectoryEntries().empty());
}

// The same in a console of 80 x 24, for what needs a small window.
TEST_F(WineStartup, BackEndTestsPassOnASmallConsole) {
  pty::Options options = WineOptions(80, 24);
  options.args = {HUE_WINDOWS_PLATFORM_TESTS, "--gtest_filter=SmallConsole.*", "--gtest_color=no",
                  "--gtest_output=xml:result.xml"};
  pty::Session& s = Start(options);
  const auto status = s.WaitExit(kWineDeadline);
  ASSERT_TRUE(status) << s.Dump();
  const auto report = pty::ReadFile(File("result.xml"));
  ASSERT_TRUE(report) << s.Dump();
  EXPECT_EQ(status->AsShellStatus(), 0) << *report;
  EXPECT_EQ(report->find("<skipped"), std::string::npos) << *report;
  EXPECT_NE(report->find("TheWheelScrollsATallHelpWindowAndIsNoKey"), std::string::npos);
}

// And in one of 130 x 50, for what needs the side area.
TEST_F(WineStartup, BackEndTestsPassOnAWideConsole) {
  pty::Options options = WineOptions(130, 50);
  options.args = {HUE_WINDOWS_PLATFORM_TESTS, "--gtest_filter=WideConsole.*", "--gtest_color=no",
                  "--gtest_output=xml:result.xml"};
  pty::Session& s = Start(options);
  const auto status = s.WaitExit(kWineDeadline);
  ASSERT_TRUE(status) << s.Dump();
  const auto report = pty::ReadFile(File("result.xml"));
  ASSERT_TRUE(report) << s.Dump();
  EXPECT_EQ(status->AsShellStatus(), 0) << *report;
  EXPECT_EQ(report->find("<skipped"), std::string::npos) << *report;
  EXPECT_NE(report->find("TheVisionSelectorRedrawsTheSample"), std::string::npos);
}

// The back end's own tests need a console: under Wine they get one here.
// What they check (the palette on the program's buffer, the cells it holds,
// the cells each wait writes) cannot be seen through Wine's drawing.
TEST_F(WineStartup, BackEndTestsPassOnAConsole) {
  pty::Options options = WineOptions();
  options.args = {HUE_WINDOWS_PLATFORM_TESTS,
                  "--gtest_filter=ConsoleBackendTest.*:Events/ControlEventEnd.*",
                  "--gtest_color=no", "--gtest_output=xml:result.xml"};
  pty::Session& s = Start(options);
  const auto status = s.WaitExit(kWineDeadline);
  ASSERT_TRUE(status) << s.Dump();
  const auto report = pty::ReadFile(File("result.xml"));
  ASSERT_TRUE(report) << s.Dump();
  EXPECT_EQ(status->AsShellStatus(), 0) << *report;
  EXPECT_EQ(report->find("<skipped"), std::string::npos) << *report;
}

}  // namespace

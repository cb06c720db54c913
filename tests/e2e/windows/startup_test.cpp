// The Windows program under Wine: the start-up screen cell for cell, Esc at
// once, and a start without a console.
#include <gtest/gtest.h>

#include "editor_screens.h"
#include "expected_screens.h"
#include "wine_editor.h"

namespace {

using namespace e2e;

using WineStartup = WineEditorTest;

TEST_F(WineStartup, ShowsEveryCellOfTheStartupScreenAndEscEndsAtOnce) {
  pty::Session& s = StartAndWaitUnderWine();
  EXPECT_EQ(StartupCellDiff(s, true), "") << s.Dump();
  EXPECT_FALSE(s.cursor_visible());
  EXPECT_EQ(s.bells(), 0);

  // Esc is the key at once: no sequence to wait for.
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0, kWineDeadline));
  EXPECT_EQ(pty::ReadFile(File("AutoSave.Col")), DefaultColourFile());
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AutoSave.Col"});
  // The closing messages on the user's own buffer, the cursor below them.
  // Wine does not repaint the terminal when the user's buffer comes back,
  // so the program's last screen shows around the messages there; a real
  // console shows the user's buffer as it was.
  const std::vector<std::string>& closing = ClosingScreenRows();
  const auto starts = [&](int row, const std::string& text) {
    return s.RowText(row).rfind(text, 0) == 0;
  };
  bool found = false;
  for (int row = 1; row + 5 <= s.rows() && !found; ++row) {
    found = starts(row, closing[1]) && starts(row + 1, closing[2]) && starts(row + 3, closing[4]) &&
            starts(row + 4, closing[5]) && s.cursor() == std::make_pair(1, row + 6);
  }
  EXPECT_TRUE(found) << s.Dump();
  EXPECT_TRUE(s.cursor_visible());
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

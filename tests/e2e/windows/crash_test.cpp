// The crash autosave under Wine, in a test build of the program with a
// crash planted on the key '!': after an edit, an access violation, a stack
// overflow and abort each leave the edited colours in AutoSave.Col, give
// the console back and end the program as the crash ends it.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/pc_keys.h"
#include "editor_screens.h"
#include "wine_editor.h"

namespace {

using namespace e2e;

using WineCrash = WineEditorTest;

TEST_F(WineCrash, ACrashAutosavesTheEditsAndGivesTheConsoleBack) {
  // The crash goes on to the system's handling: for an access violation
  // Wine's debugger reports it on the terminal ("wine: Unhandled page fault
  // ...") and ends the process with status 0; Wine ends a thread that
  // overflowed its stack silently, with status 0 too; abort ends with 3.
  struct Case {
    const char* how;
    const char* report;  // what Wine writes on the terminal, or nullptr
    int status;
  };
  const Case cases[] = {
      {"access violation", "Unhandled page fault", 0},
      {"stack overflow", nullptr, 0},
      {"abort", nullptr, 3},
  };
  const std::vector<int> down{kExtendedKey, kScanDown}, up{kExtendedKey, kScanUp},
      left{kExtendedKey, kScanLeft};
  std::vector<std::vector<int>> keys(7, down);
  keys.insert(keys.end(), {left, {kKeyEnter}, up, up, {kKeyEnter}, {kKeyEsc}});
  const ModelRun model = RunModel(dir_.path(), keys);
  ASSERT_EQ(model.waits.size(), keys.size());
  const std::string edited = WithWord(DefaultColourFile(), kTaggedAmountOffset, 11);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove(File("AutoSave.Col"));
    pty::Options options = WineOptions();
    options.args = {HUE_WINDOWS_PLANTED_EDITOR, c.how};
    pty::Session& s = Start(options);
    s.Record(true);
    ASSERT_TRUE(s.WaitFor([&] { return StartupCellDiff(s, true).empty(); }, kWineDeadline))
        << StartupCellDiff(s, true) << s.Dump();
    ASSERT_TRUE(TakesKeys(s));
    for (int i = 0; i < 7; ++i) s.Key(VTERM_KEY_DOWN);
    s.Key(VTERM_KEY_LEFT);
    s.Key(VTERM_KEY_ENTER);
    s.Key(VTERM_KEY_UP);
    s.Key(VTERM_KEY_UP);
    s.Key(VTERM_KEY_ENTER);
    const ExpectedScreen& edited_screen = model.waits[keys.size() - 1];
    ASSERT_TRUE(
        s.WaitFor([&] { return WineScreenDiff(s, edited_screen, true).empty(); }, kWineDeadline))
        << WineScreenDiff(s, edited_screen, true) << s.Dump();
    EXPECT_FALSE(s.cursor_visible());
    s.Char('!');
    const auto status = s.WaitExit(kWineDeadline);
    ASSERT_TRUE(status) << s.Dump();
    EXPECT_EQ(status->AsShellStatus(), c.status) << pty::ToString(*status);
    if (c.report != nullptr) {
      EXPECT_NE(s.output().find(c.report), std::string::npos) << s.Dump();
    }
    EXPECT_EQ(pty::ReadFile(File("AutoSave.Col")), edited);
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AutoSave.Col"});
    // The user's buffer is back, with its cursor shown.
    EXPECT_TRUE(s.cursor_visible()) << s.Dump();
  }
}

}  // namespace

namespace {

using namespace e2e;

// The console window closed, as the test build plays it on '#': the edits
// are autosaved and the program ends on its own, as after a hang-up. (The
// time it takes is a benchmark's: winebench.)
TEST_F(WineCrash, ClosingTheWindowAutosavesTheEdits) {
  pty::Options options = WineOptions();
  options.args = {HUE_WINDOWS_PLANTED_EDITOR};
  pty::Session& s = Start(options);
  ASSERT_TRUE(s.WaitFor([&] { return StartupCellDiff(s, true).empty(); }, kWineDeadline))
      << StartupCellDiff(s, true) << s.Dump();
  ASSERT_TRUE(TakesKeys(s));
  s.Key(VTERM_KEY_ENTER);
  s.Key(VTERM_KEY_UP);
  s.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(ShowsText(s, 73, 8, " 8", kWineDeadline));
  s.Char('#');
  EXPECT_TRUE(Exits(s, 129, kWineDeadline));
  const std::string edited = WithWord(DefaultColourFile(), 102, 8);
  EXPECT_EQ(pty::ReadFile(File("AutoSave.Col")), edited);
}

}  // namespace

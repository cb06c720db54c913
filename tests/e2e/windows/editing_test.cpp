// The Windows program under Wine: the typical edit with both files' bytes,
// the help window, a failed save, and the keys.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor_screens.h"
#include "expected_screens.h"
#include "wine_editor.h"

namespace {

using namespace e2e;

using WineEditing = WineEditorTest;

::testing::AssertionResult Looks(pty::Session& s, int column, int row, std::uint8_t attribute) {
  return Eventually(
      s, [&] { return ShowsAttributeAt(s, column, row, attribute); },
      "attribute " + std::to_string(attribute) + " at column " + std::to_string(column) + ", row " +
          std::to_string(row),
      kWineDeadline);
}

// Down x7, Left, Enter, Up, Up, Enter, S, Esc on "Tagged Amount".
TEST_F(WineEditing, TypicalEditSavesAndAutosavesTheExactBytes) {
  pty::Session& s = StartAndWaitUnderWine();
  for (int i = 0; i < 7; ++i) s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(Looks(s, 73, 15, kBarLook));
  EXPECT_TRUE(ShowsText(s, 21, 46, kDownHint, kWineDeadline));
  EXPECT_TRUE(ShowsAttributeAt(s, 73, 8, kNormalLook));
  s.Key(VTERM_KEY_LEFT);
  ASSERT_TRUE(Looks(s, 59, 15, kBarLook));
  EXPECT_TRUE(ShowsAttributeAt(s, 73, 15, kPartnerLook));
  s.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(Looks(s, 59, 15, kEditLook));
  EXPECT_TRUE(ShowsText(s, 21, 46, kEnterHint, kWineDeadline));
  s.Key(VTERM_KEY_UP);
  EXPECT_TRUE(ShowsText(s, 59, 15, "10", kWineDeadline));
  s.Key(VTERM_KEY_UP);
  EXPECT_TRUE(ShowsText(s, 59, 15, "11", kWineDeadline));
  s.Key(VTERM_KEY_ENTER);
  s.Char('S');
  ASSERT_TRUE(ShowsText(s, 21, 46, kSaveHint, kWineDeadline));
  const std::string saved = WithWord(DefaultColourFile(), kTaggedAmountOffset, 11);
  EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), saved);
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0, kWineDeadline));
  EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), saved);
  EXPECT_EQ(pty::ReadFile(File("AutoSave.Col")), saved);
  EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"AutoSave.Col", "Kelvar.Col"}));
  EXPECT_EQ(s.bells(), 0);
}

TEST_F(WineEditing, HelpWindowOpensAndAnyKeyGivesTheScreenBack) {
  pty::Session& s = StartAndWaitUnderWine();
  s.Char('h');
  ASSERT_TRUE(ShowsText(s, 32, 3, "GENERAL HELP", kWineDeadline));
  EXPECT_TRUE(ShowsAttributeAt(s, 40, 3, 0x1F));
  s.Char('x');
  const std::string& title_row = StartupScreenRows()[2];
  EXPECT_TRUE(Eventually(
      s, [&] { return s.RowText(3) == title_row && ShowsAttributeAt(s, 73, 8, kBarLook); },
      "the screen back", kWineDeadline));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0, kWineDeadline));
}

// A save that cannot replace the file beeps, says why on the hint line and
// leaves the old file as it was.
TEST_F(WineEditing, FailedSaveKeepsTheOldFileAndSaysWhy) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    const char* hint;
  };
  const Case cases[] = {
      {"directory", [](const std::string& path) { std::filesystem::create_directory(path); },
       "S= SAVE FAILED: Is a directory"},
      {"read-only",
       [](const std::string& path) {
         pty::WriteFile(path, DefaultColourFile());
         chmod(path.c_str(), 0444);
       },
       "S= SAVE FAILED: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : DirectoryEntries()) {
      std::filesystem::permissions(File(name), std::filesystem::perms::owner_all);
      std::filesystem::remove_all(File(name));
    }
    c.make(File("Kelvar.Col"));
    const auto before = pty::ReadFile(File("Kelvar.Col"));
    pty::Session& s = StartAndWaitUnderWine();
    s.Char('s');
    EXPECT_TRUE(ShowsText(s, 21, 46, c.hint, kWineDeadline));
    EXPECT_TRUE(Eventually(
        s, [&] { return s.bells() >= 1; }, "a beep", kWineDeadline));
    EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), before);
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0, kWineDeadline));
    EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), before);
    EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"AutoSave.Col", "Kelvar.Col"}));
  }
}

// Arrows move the bar; keys the program has no use for (a function key,
// Alt with a letter, Shift-Tab) beep and change nothing; Ctrl-C ends nothing.
TEST_F(WineEditing, ArrowsMoveTheBarAndOtherKeysAreRefused) {
  pty::Session& s = StartAndWaitUnderWine();
  s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(Looks(s, 73, 9, kBarLook));
  s.Key(VTERM_KEY_UP);
  ASSERT_TRUE(Looks(s, 73, 8, kBarLook));
  s.Key(VTERM_KEY_LEFT);
  ASSERT_TRUE(Looks(s, 59, 8, kBarLook));
  s.Key(VTERM_KEY_RIGHT);
  ASSERT_TRUE(Looks(s, 73, 8, kBarLook));
  const int bells = s.bells();
  s.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  EXPECT_TRUE(Eventually(
      s, [&] { return s.bells() >= bells + 1; }, "F1 refused", kWineDeadline));
  s.Char('x', VTERM_MOD_ALT);
  EXPECT_TRUE(Eventually(
      s, [&] { return s.bells() >= bells + 2; }, "Alt-x refused", kWineDeadline));
  s.Key(VTERM_KEY_TAB, VTERM_MOD_SHIFT);
  EXPECT_TRUE(Eventually(
      s, [&] { return s.bells() >= bells + 3; }, "Shift-Tab refused", kWineDeadline));
  // Under Wine Ctrl-C never reaches the program as a key: the terminal
  // turns it into SIGINT, and Wine into a Ctrl-C event, which the program
  // ignores. It must not end the session.
  s.Send("\x03");
  s.Key(VTERM_KEY_DOWN);
  EXPECT_TRUE(Looks(s, 73, 9, kBarLook));
  EXPECT_TRUE(s.Running());
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0, kWineDeadline));
}

}  // namespace

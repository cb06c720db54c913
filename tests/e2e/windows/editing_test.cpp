// The Windows program under Wine: the typical edit with both files' bytes,
// the help window and the keys, every screen compared cell for cell with
// the editor's own; a failed save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/pc_keys.h"
#include "editor_screens.h"
#include "expected_screens.h"
#include "wine_editor.h"

namespace {

using namespace e2e;

using WineEditing = WineEditorTest;

const WineKey kEsc = Typed(VTERM_KEY_ESCAPE, "Esc", {kKeyEsc});
const WineKey kEnter = Typed(VTERM_KEY_ENTER, "Enter", {kKeyEnter});
const WineKey kDown = Typed(VTERM_KEY_DOWN, "Down", {kExtendedKey, kScanDown});
const WineKey kUp = Typed(VTERM_KEY_UP, "Up", {kExtendedKey, kScanUp});
const WineKey kLeft = Typed(VTERM_KEY_LEFT, "Left", {kExtendedKey, kScanLeft});
const WineKey kRight = Typed(VTERM_KEY_RIGHT, "Right", {kExtendedKey, kScanRight});

// Down x7, Left, Enter, Up, Up, Enter, S, Esc on "Tagged Amount": every
// screen on the way, and both files' bytes.
TEST_F(WineEditing, TypicalEditShowsEveryScreenAndSavesTheExactBytes) {
  std::vector<WineKey> keys(7, kDown);
  keys.insert(keys.end(), {kLeft, kEnter, kUp, kUp, kEnter, Typed('S', {'S'}), kEsc});
  pty::Session& s = RunComparingEveryScreen(keys);
  const std::string saved = WithWord(DefaultColourFile(), kTaggedAmountOffset, 11);
  EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), saved);
  EXPECT_EQ(pty::ReadFile(File("AutoSave.Col")), saved);
  EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"AutoSave.Col", "Kelvar.Col"}));
  EXPECT_EQ(s.bells(), 0);
}

// The help window over the screen, and any key gives every cell back.
TEST_F(WineEditing, HelpWindowOpensAndAnyKeyGivesTheScreenBack) {
  RunComparingEveryScreen({Typed('h', {'h'}), Typed('x', {'x'}), Typed('H', {'H'}), kDown, kEsc});
}

// Arrows move the bar; keys the program has no use for (a function key,
// Alt with a letter, Shift-Tab) beep and change nothing.
TEST_F(WineEditing, ArrowsMoveTheBarAndOtherKeysAreRefused) {
  const WineKey f1 =
      Typed(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)), "F1", {kExtendedKey, kPcF[0].plain});
  const WineKey alt_x = Typed('x', {kExtendedKey, 0x2D}, VTERM_MOD_ALT);
  const WineKey shift_tab =
      Typed(VTERM_KEY_TAB, "Shift-Tab", {kExtendedKey, kPcBackTab.shift}, VTERM_MOD_SHIFT);
  pty::Session& s =
      RunComparingEveryScreen({kDown, kUp, kLeft, kRight, f1, alt_x, shift_tab, kDown, kEsc});
  EXPECT_EQ(s.bells(), 3);
}

// Under Wine Ctrl-C never reaches the program as a key: the terminal turns
// it into SIGINT, and Wine into a Ctrl-C event, which the program ignores.
// It must not end the session.
TEST_F(WineEditing, CtrlCEndsNothing) {
  const ModelRun model = RunModel(dir_.path(), {kDown.pc, kEsc.pc});
  pty::Session& s = StartAndWaitUnderWine();
  s.Send("\x03");
  s.Key(VTERM_KEY_DOWN);
  EXPECT_TRUE(
      s.WaitFor([&] { return WineScreenDiff(s, model.waits[1], true).empty(); }, kWineDeadline))
      << WineScreenDiff(s, model.waits[1], true) << s.Dump();
  EXPECT_TRUE(s.Running());
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0, kWineDeadline));
}

// A save that cannot replace the file beeps, says why on the hint line and
// leaves the old file as it was: the whole screen is the editor's own after
// a save refused for a folder, with the case's reason on the hint line.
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
    pty::TempDir refused;
    std::filesystem::create_directory(refused.File("Kelvar.Col"));
    ExpectedScreen expected = RunModel(refused.path(), {{'s'}, {kKeyEsc}}).waits[1];
    const std::string hint = std::string(c.hint) + std::string(58 - std::strlen(c.hint), ' ');
    for (std::size_t i = 0; i < hint.size(); ++i) {
      expected.cells[45 * 80 + 20 + i].ch = hint.substr(i, 1);
    }
    c.make(File("Kelvar.Col"));
    const auto before = pty::ReadFile(File("Kelvar.Col"));
    pty::Session& s = StartAndWaitUnderWine();
    s.Char('s');
    EXPECT_TRUE(s.WaitFor([&] { return WineScreenDiff(s, expected, true).empty(); }, kWineDeadline))
        << WineScreenDiff(s, expected, true) << s.Dump();
    EXPECT_TRUE(Eventually(
        s, [&] { return s.bells() >= 1; }, "a beep", kWineDeadline));
    EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), before);
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0, kWineDeadline));
    EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), before);
    EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"AutoSave.Col", "Kelvar.Col"}));
  }
}

}  // namespace

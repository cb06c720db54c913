// Every end autosaves and says truly what happened: Esc, a failed save, a
// failed autosave, a signal or a lost terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "colorset/color_set.h"
#include "editor_keys.h"
#include "interaction/startup.h"
#include "platform_support.h"

namespace {

using namespace editor_test;
namespace fs = std::filesystem;

// Only the start of the hint is fixed, as the reason after it depends on the system. It takes 16
// of the 58 columns and leaves 42 for the reason.
constexpr char kSaveFailedPrefix[] = "S= SAVE FAILED: ";
const std::string kAutoSaveFailedPrefix = "Could not AutoSave the Color Set as \"AutoSave.Col\": ";

// Works on its own copy of the row. A row of blanks becomes the empty string, which the loops
// below take as an empty row.
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// The closing screen without trailing blanks, up to the last non-empty row.
std::vector<std::string> ClosingRows(const TextScreen& s) {
  std::vector<std::string> rows;
  // Empty rows between the messages are kept, so rows[i] is still screen row i + 1.
  for (const std::string& row : ScreenText(s)) rows.push_back(Trimmed(row));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// No advice to rename an autosave that is not there.
const std::vector<std::string> kMessagesAfterAFailedAutoSave = {
    "",
    "Thank You For Using MARLOX!",
    "ByBy!",
};

// After a failed autosave. Its line may wrap onto more rows when the
// reason is long; the messages after it and the cursor follow it exactly.
void ExpectFailedAutoSaveScreen(const TextScreen& s, const std::vector<std::string>& leading) {
  ASSERT_EQ(s.Rows(), 25);
  EXPECT_TRUE(s.CursorVisible());
  const std::vector<std::string>& after = kMessagesAfterAFailedAutoSave;
  const std::vector<std::string> rows = ClosingRows(s);
  // Stops here if the screen is too short, since the iterator arithmetic below relies on these
  // rows being there.
  ASSERT_GE(rows.size(), leading.size() + 1 + after.size()) << DumpScreen(s);
  const std::size_t firstMessageRow = leading.size();
  std::size_t next = firstMessageRow;
  std::string autosaveLine;
  // Joins the rows of the wrapped message. The empty row that opens the closing messages ends the
  // loop, and next is then its index.
  while (next < rows.size() && !rows[next].empty()) {
    // Taken from the untrimmed screen, so that a blank at the end of a row is not lost where the
    // message wraps.
    autosaveLine += ScreenText(s)[next];
    ++next;
  }
  autosaveLine = Trimmed(autosaveLine);
  EXPECT_EQ(
      std::vector<std::string>(rows.begin(), rows.begin() + static_cast<long>(leading.size())),
      leading);
  EXPECT_EQ(autosaveLine.rfind(kAutoSaveFailedPrefix, 0), 0u) << autosaveLine;
  EXPECT_EQ(autosaveLine.back(), '.') << autosaveLine;
  EXPECT_EQ(std::vector<std::string>(rows.begin() + static_cast<long>(next), rows.end()), after)
      << DumpScreen(s);
  EXPECT_EQ(s.CursorColumn(), 1);
  // The cursor stands two rows below the last message. With one leading row and a message on a
  // single row, next is 2, ByBy! is on row 5 and the cursor on row 2 + 3 + 2 = 7.
  EXPECT_EQ(s.CursorRow(), static_cast<int>(next + after.size()) + 2);
}

class Shutdown : public EditorTest {};

TEST_F(Shutdown, EscAtOnceAutoSavesTheDefaults) {
  // An older autosave with other content, so the test shows that it is replaced as a whole.
  WriteBytes("AutoSave.Col", Bytes(500, 0x55));
  QuitAndExpectOk(console);
  EXPECT_EQ(ReadBytes("AutoSave.Col"), DefaultColorFileBytes());
  // S was never pressed, so quitting must not create this file.
  EXPECT_FALSE(Exists("Kelvar.Col"));
  EXPECT_TRUE(console.Finished());
}

TEST_F(Shutdown, UnsavedEditsGoToAutoSaveAndKelvarColKeepsItsContent) {
  const Bytes earlier = ColorFileWith({{60, 4}});
  WriteBytes("Kelvar.Col", earlier);
  GoTo(console, 15, 0);  // Status PaidName, 4 from the file
  Press(console, kEnter);
  Press(console, kDown);
  // Accepts 3, one step down from 4, and ends edit mode before Esc.
  Press(console, kEnter);
  QuitAndExpectOk(console);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), earlier);
  EXPECT_EQ(ReadBytes("AutoSave.Col"), ColorFileWith({{60, 3}}));
}

TEST_F(Shutdown, FailedSaveSaysSoAndBeepsThenSavesOnceItCan) {
  fs::create_directory("Kelvar.Col");  // no one can write a file there, root included
  Press(console, kDown);
  Press(console, Plain('S', "S"));
  console.Check([this](const TextScreen& s) {
    const std::string hint = Hint(s);
    EXPECT_EQ(hint.rfind(kSaveFailedPrefix, 0), 0u) << hint;
    EXPECT_NE(Trimmed(hint), kSaveFailedPrefix) << "no reason given";
    // The hint covers columns 21 to 78, so the blank and the frame after it must be untouched.
    EXPECT_EQ(RowText(s, 46, 79, 80), " │") << "the hint ran past its 58 columns";
    // Columns 21 to 80 are 60 cells: 59 in the bright frame look and the last one in the darker
    // look.
    EXPECT_EQ(RowAttributes(s, 46, kLegend, 21, 80), std::string(59, 'W') + "K");
    EXPECT_EQ(CellLook(s, 1, 1), "EE");
    EXPECT_EQ(console.Beeps(), 1);
    // Clears the way in the middle of the run, after the first S has failed and before the second
    // is read.
    fs::remove("Kelvar.Col");
  });
  Press(console, Plain('s', "s"));
  console.Check([this](const TextScreen& s) {
    EXPECT_EQ(Hint(s), kSaveHint);
    // The count is for the whole run, so a successful save adds no beep.
    EXPECT_EQ(console.Beeps(), 1);
  });
  QuitAndExpectOk(console);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), DefaultColorFileBytes());
  EXPECT_EQ(console.Tones(), (std::vector<RecordedTone>{{300, 50}}));
}

TEST_F(Shutdown, SaveThatCannotGrowTheFileKeepsTheOldOne) {
  if (!NoFileGrowth::Supported()) GTEST_SKIP() << kNoFileSizeLimit;
  const Bytes earlier = ColorFileWith({{90, 6}});
  WriteBytes("Kelvar.Col", earlier);
  // Must outlive the run, as the queued checks refer to it.
  NoFileGrowth limit;
  GoTo(console, 30, 0);  // Cursor foreground, 6 from the file
  Press(console, kEnter);
  Press(console, kUp);
  Press(console, kEnter);
  // Applied only now, just before S, so that the file written above and the load at start-up are
  // not affected. A failed ASSERT in here ends only this lambda, not the test.
  console.Check([&limit](const TextScreen&) { ASSERT_TRUE(limit.Apply()); });
  Press(console, Plain('S', "S"));
  console.Check([&limit, &earlier, this](const TextScreen& s) {
    // Lifted first, so that the autosave at the end can write its file.
    limit.Restore();
    EXPECT_EQ(Hint(s).rfind(kSaveFailedPrefix, 0), 0u) << Hint(s);
    EXPECT_EQ(console.Beeps(), 1);
    EXPECT_EQ(ReadBytes("Kelvar.Col"), earlier);
  });
  QuitAndExpectOk(console);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), earlier);
  // The edit from 6 to 7 is not lost with the failed save: it reaches the autosave.
  EXPECT_EQ(ReadBytes("AutoSave.Col"), ColorFileWith({{90, 7}}));
  // A default-made iterator is the end, so this demands at least one entry. Otherwise the loop
  // below could pass without checking anything.
  EXPECT_EQ(fs::directory_iterator(directory) == fs::directory_iterator(), false);
  // A failed save must leave no half-written or temporary file under another name.
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "Kelvar.Col" || name == "AutoSave.Col") << "left behind: " << name;
  }
}

TEST_F(Shutdown, FailedAutoSaveSaysSoAndExitsWithStatus1) {
  fs::create_directory("AutoSave.Col");
  // Esc and the run are written out here because QuitAndExpectOk demands the normal exit status.
  Press(console, kEsc);
  EXPECT_EQ(huecrafterium::RunEditor(), huecrafterium::kExitAutoSaveFailed);
  EXPECT_TRUE(console.ScriptDone());
  EXPECT_TRUE(console.Finished());
  ExpectFailedAutoSaveScreen(Screen(), {""});
  // The directory in the way must not be removed or replaced.
  EXPECT_TRUE(fs::is_directory("AutoSave.Col"));
}

TEST_F(Shutdown, AutoSaveThatCannotGrowKeepsTheOldCopy) {
  if (!NoFileGrowth::Supported()) GTEST_SKIP() << kNoFileSizeLimit;
  const Bytes earlier(116, 0x42);
  WriteBytes("AutoSave.Col", earlier);
  NoFileGrowth limit;
  console.Check([&limit](const TextScreen&) { ASSERT_TRUE(limit.Apply()); });
  Press(console, kEsc);
  const int status = huecrafterium::RunEditor();
  // Lifted before anything is checked, so the limit cannot disturb the reading or the reporting.
  limit.Restore();
  EXPECT_EQ(status, huecrafterium::kExitAutoSaveFailed);
  EXPECT_EQ(ReadBytes("AutoSave.Col"), earlier);
  ExpectFailedAutoSaveScreen(Screen(), {""});
}

// --- Signals and a lost terminal ---------------------------------------------

struct EndCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  std::vector<Key> keys;  // what the user did before the end
  // With hangUp set this is not sent; it then only gives the expected exit status.
  int signal;
  // True ends the session by losing the terminal, false by sending the signal.
  bool hangUp;
  std::string endedBy;  // the line that says why the session ended
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class SessionEnded : public EditorTest, public ::testing::WithParamInterface<EndCase> {};

// Tagged Amount stepped to 11 and never saved with S.
std::vector<Key> EditsThen(std::vector<Key> more) {
  // Seven times Down and Left reach the cell, Enter opens edit mode, and two steps up take 9 to
  // 11. The keys in more therefore start in edit mode, and a case that needs the command loop
  // begins with Enter.
  std::vector<Key> keys(7, kDown);
  keys.insert(keys.end(), {kLeft, kEnter, kUp, kUp});
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

TEST_P(SessionEnded, AutoSavesTheEditsRestoresTheConsoleAndReportsTheSignal) {
  const EndCase& c = GetParam();
  for (const Key& key : c.keys) Press(console, key);
  if (c.hangUp) {
    console.HangUp();
  } else {
    console.Signal(c.signal);
  }
  // The form in which shells report a process ended by a signal: 128 plus its number.
  EXPECT_EQ(huecrafterium::RunEditor(), 128 + c.signal);
  EXPECT_TRUE(console.ScriptDone());
  EXPECT_TRUE(console.Finished()) << "the console was not given back";
  // Expected in every case, also where the end comes in edit mode before Enter has accepted the
  // 11.
  EXPECT_EQ(ReadBytes("AutoSave.Col"), ColorFileWith({{44, 11}}));
  EXPECT_FALSE(Exists("Kelvar.Col"));
  EXPECT_EQ(console.Beeps(), 0);
  const std::vector<std::string> expected = {
      "",
      c.endedBy,
      "Last Color Set AutoSaved as \"AutoSave.Col\".",
      "(Incase you forgot to save!  Simply rename to \"KELVAR.COL\")",
      "",
      "Thank You For Using MARLOX!",
      "ByBy!",
  };
  EXPECT_EQ(ClosingRows(Screen()), expected) << DumpScreen(Screen());
  EXPECT_EQ(Screen().Rows(), 25);
  EXPECT_TRUE(Screen().CursorVisible());
  EXPECT_EQ(Screen().CursorColumn(), 1);
  // Seven rows of messages and the same gap of two as after a failed autosave.
  EXPECT_EQ(Screen().CursorRow(), 9);
}

// Ends the session in the command loop, in edit mode and in the help window opened from either. A
// lost terminal and a hang-up signal must give the same closing line.
INSTANTIATE_TEST_SUITE_P(
    Ends, SessionEnded,
    ::testing::Values(EndCase{"TermInCommandLoop", EditsThen({kEnter}), session_end::kTerminate,
                              false, "Session ended by SIGTERM."},
                      EndCase{"TermInEditMode", EditsThen({}), session_end::kTerminate, false,
                              "Session ended by SIGTERM."},
                      EndCase{"HangUpInEditMode", EditsThen({}), session_end::kHangUp, true,
                              "Session ended by SIGHUP (hang-up)."},
                      EndCase{"HangUpInHelpFromEditMode", EditsThen({Plain('h', "h")}),
                              session_end::kHangUp, true, "Session ended by SIGHUP (hang-up)."},
                      EndCase{"IntInHelpFromCommandLoop", EditsThen({kEnter, Plain('H', "H")}),
                              session_end::kInterrupt, false, "Session ended by SIGINT."},
                      EndCase{"QuitAfterMoving", EditsThen({kEnter, kDown, kRight}),
                              session_end::kQuit, false, "Session ended by SIGQUIT."},
                      EndCase{"HupSignalInCommandLoop", EditsThen({kEnter}), session_end::kHangUp,
                              false, "Session ended by SIGHUP (hang-up)."}),
    [](const auto& info) { return info.param.name; });

TEST_F(Shutdown, SignalWithFailedAutoSaveSaysSo) {
  fs::create_directory("AutoSave.Col");
  const Bytes earlier = ColorFileWith({{44, 2}});
  WriteBytes("Kelvar.Col", earlier);
  Press(console, kDown);
  console.Signal(session_end::kTerminate);
  // The signal decides the status even though the autosave fails too.
  EXPECT_EQ(huecrafterium::RunEditor(), 128 + session_end::kTerminate);
  EXPECT_TRUE(console.Finished());
  ExpectFailedAutoSaveScreen(Screen(), {"", "Session ended by SIGTERM."});
  EXPECT_EQ(ReadBytes("Kelvar.Col"), earlier);
}

TEST_F(Shutdown, AnExhaustedTestScriptIsNotTakenForAnEnd) {
  Press(console, kDown);
  // The script has no Esc. Running out of keys must come out as an exception, with no autosave
  // that would make it look like a normal end.
  EXPECT_THROW(huecrafterium::RunEditor(), ScriptExhausted);
  EXPECT_FALSE(Exists("AutoSave.Col"));
}

// A failure that the session does not expect (here the script running out
// in edit mode) still autosaves the edits, before the console is given back
// and the failure told; the status says the session did not end well.
TEST_F(Shutdown, AnUnexpectedFailureStillAutoSavesTheEdits) {
  struct Case {
    bool autosave_possible;
    const char* told;
  };
  // The round that can save comes first; the second puts a directory in the way of the file.
  for (const Case c : {Case{true, "the colour set was autosaved as \"AutoSave.Col\""},
                       Case{false, "could not autosave as \"AutoSave.Col\": "}}) {
    SCOPED_TRACE(c.told);
    fs::remove_all("AutoSave.Col");
    if (!c.autosave_possible) fs::create_directory("AutoSave.Col");
    // The set is global and still holds the edit of the round before. Without this the second
    // round would start from 9 instead of 10.
    gColorSet = ColorSet{};
    InstallConsoleBackend(&console);
    GoTo(console, 15, 0);  // Status PaidName, 10 by default
    Press(console, kEnter);
    Press(console, kDown);
    int given_back = 0;
    bool saved_first = false;
    ::testing::internal::CaptureStderr();
    // The callback stands for giving the console back. Looking for the file inside it proves the
    // order: it must already be there at that moment.
    const int status = huecrafterium::RunGuarded([&] {
      ++given_back;
      saved_first = fs::is_regular_file("AutoSave.Col");
    });
    const std::string told = ::testing::internal::GetCapturedStderr();
    // The same status in both rounds: a successful autosave does not turn the failure into a
    // normal end.
    EXPECT_EQ(status, huecrafterium::kExitAutoSaveFailed);
    EXPECT_EQ(given_back, 1);
    // Searches for a part of the text, since the reason for a failed autosave follows it and
    // varies.
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    if (c.autosave_possible) {
      EXPECT_TRUE(saved_first);
      EXPECT_EQ(ReadBytes("AutoSave.Col"), ColorFileWith({{60, 9}}));
    }
  }
}

}  // namespace

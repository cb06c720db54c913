/*
 * Plays the same keys to a model of the editor and to the Windows program on a Wine terminal, and
 * compares the two screens cell by cell. A key carries both of its forms: RunComparingEveryScreen
 * gives all the PC codes to RunModel up front, then types the terminal halves one at a time,
 * checking a screen before each. WineScreenDiff puts every mismatch into text, so an empty string
 * means a match, and that is what the waits poll for. TakesKeys has to come before the first key
 * typed.
 */
#include "wine_editor.h"

#include <iostream>

#include "expected_screens.h"

namespace e2e {

WineKey Typed(VTermKey key, std::string name, std::vector<int> pc, VTermModifier modifiers) {
  return {std::move(name), [key, modifiers](pty::Session& s) { s.Key(key, modifiers); },
          std::move(pc)};
}

// With VTERM_MOD_ALT, 'x' is named "Alt-x" in failure messages; other modifiers leave no trace in
// the name. `c` should be ASCII: where char is signed, a byte above 0x7F would widen to a huge
// code point.
WineKey Typed(char c, std::vector<int> pc, VTermModifier modifiers) {
  std::string name = modifiers == VTERM_MOD_ALT ? "Alt-" : "";
  name += c;
  return {name, [c, modifiers](pty::Session& s) { s.Char(static_cast<char32_t>(c), modifiers); },
          std::move(pc)};
}

::testing::AssertionResult TakesKeys(pty::Session& session) {
  if (session.WaitFor([&] { return session.LineModeOff(); }, kWineDeadline)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the terminal's line mode never went off\n"
                                       << session.Dump();
}

pty::Options WineEditorTest::WineOptions(int columns, int rows) const {
  pty::Options options = EditorOptions(columns, rows);
  options.program = HUE_WINE_RUN;
  options.args = {HUE_WINDOWS_EXE};
  options.env["HUE_WINEPREFIX"] = HUE_WINEPREFIX;
  // Passed on only when set, since getenv gives null otherwise.
  if (const char* home = std::getenv("HOME")) options.env["HOME"] = home;
  return options;
}

pty::Session& WineEditorTest::StartUnderWine(int columns, int rows) {
  constexpr int kStarts = 3;
  for (int start = 1;; ++start) {
    pty::Session& session = Start(WineOptions(columns, rows));
    const auto deadline = std::chrono::steady_clock::now() + kWineDeadline;
    // Waits in slices of 50 ms, so that a process that ends without writing is noticed soon and
    // not after the whole deadline. Each start gets a deadline of its own.
    while (session.bytes_read() == 0 && std::chrono::steady_clock::now() < deadline &&
           !session.WaitExit(std::chrono::milliseconds(0))) {
      session.WaitFor([&] { return session.bytes_read() > 0; }, std::chrono::milliseconds(50));
    }
    // A silent process that is still running is returned too, and so is the third start whatever
    // became of it: the caller's own waits then report the failure.
    if (session.bytes_read() > 0 || session.Running() || start == kStarts) return session;
    std::cerr << "Wine ended the start with nothing written ("
              << pty::ToString(*session.WaitExit(std::chrono::milliseconds(0)))
              << "): no console; started again\n";
  }
}

pty::Session& WineEditorTest::StartAndWaitUnderWine() {
  pty::Session& session = StartUnderWine();
  const bool shown =
      session.WaitFor([&] { return StartupCellDiff(session, true).empty(); }, kWineDeadline);
  // EXPECT_ and not ASSERT_, which returns no value and so cannot stand in a function that returns
  // a reference. After a failure the caller still gets the session.
  EXPECT_TRUE(shown) << "no complete start-up screen\n"
                     << StartupCellDiff(session, true) << session.Dump();
  EXPECT_TRUE(TakesKeys(session));
  return session;
}

pty::Session& WineEditorTest::RunComparingEveryScreen(const std::vector<WineKey>& keys,
                                                      int columns) {
  std::vector<std::vector<int>> pc;
  for (const WineKey& key : keys) pc.push_back(key.pc);
  const ModelRun model = RunModel(dir_.path(), pc, columns >= 120);
  pty::Session& s = StartUnderWine(columns, 50);
  // waits[i] is the screen on which the model waits for key i. For Down, Esc there are two: the
  // start-up screen and the one after Down; Esc ends the session and leaves none.
  EXPECT_EQ(model.waits.size(), keys.size()) << "the keys must end the session, with the last";
  const auto shows = [&](const ExpectedScreen& expected, const std::string& what) {
    const bool same =
        s.WaitFor([&] { return WineScreenDiff(s, expected, true).empty(); }, kWineDeadline);
    EXPECT_TRUE(same) << what << ":\n" << WineScreenDiff(s, expected, true) << s.Dump();
    return same;
  };
  for (std::size_t i = 0; i < keys.size() && i < model.waits.size(); ++i) {
    // Stops at the first wrong screen, with the session not yet ended: each later comparison could
    // otherwise wait out the full deadline as well.
    if (!shows(model.waits[i], i == 0 ? "the start-up screen" : "after " + keys[i - 1].name)) {
      return s;
    }
    if (i == 0) {
      EXPECT_TRUE(TakesKeys(s));
    }
    keys[i].type(s);
  }
  EXPECT_TRUE(Exits(s, model.exit_status, kWineDeadline));
  if (model.exit_status == 0) shows(ClosingScreen(s.rows()), "the closing screen");
  return s;
}

namespace {
// PC colour n -> the ANSI colour index that Wine draws it with: the PC counts
// blue as bit 0 and red as bit 2, ANSI the other way round.
constexpr int kPcToAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
}  // namespace

// Without `bright_background` bit 7 is dropped: 0x9F is then white on PC blue (1), which must show
// as ANSI 15 on 4; with it the background is 9, ANSI 12. A cell in reverse video is refused even
// when its indices match, as its colours appear swapped.
bool ShowsAttribute(const pty::Cell& cell, std::uint8_t attribute, bool bright_background) {
  // Light grey on black is Wine's default attribute: it draws those colours
  // as the terminal's defaults.
  const int fg = attribute & 0x0F, bg = (attribute >> 4) & (bright_background ? 0x0F : 0x07);
  const bool fg_ok = cell.fg_index == kPcToAnsi[fg] || (fg == 7 && cell.default_fg);
  const bool bg_ok = cell.bg_index == kPcToAnsi[bg] || (bg == 0 && cell.default_bg);
  return fg_ok && bg_ok && !cell.reverse;
}

// Leaves `bright_background` off, so it does not suit cells of the side area with bit 7 set.
bool ShowsAttributeAt(const pty::Session& session, int column, int row, std::uint8_t attribute) {
  return ShowsAttribute(session.CellAt(column, row), attribute);
}

std::string WineScreenDiff(const pty::Session& session, const ExpectedScreen& expected,
                           bool wine_grey_quirk) {
  if (session.rows() < expected.rows || session.columns() < expected.columns) {
    return "terminal too small";
  }
  std::string diff;
  int listed = 0;
  for (int row = 1; row <= expected.rows; ++row) {
    for (int column = 1; column <= expected.columns; ++column) {
      const pty::Cell cell = session.CellAt(column, row);
      const ExpectedCell& want = expected.At(column, row);
      bool looks = ShowsAttribute(cell, want.attribute, want.side);
      // Wine writes 0x07, its default attribute, as a plain reset and then
      // loses track of the grey background before it: a run of 0x07 cells
      // right after a cell on grey keeps the grey. This is Wine's drawing,
      // not the console's: a real console shows light grey on black there.
      if (!looks && wine_grey_quirk && want.attribute == 0x07) {
        // Walks back over the run of 0x07 to the cell before it. With 0x70 in column 10 and 0x07
        // in 11 to 14, column 14 stops at 10 and grey is accepted; a run that begins in column 1
        // ends at 0 and gets no allowance. The character must still match.
        int before = column - 1;
        while (before >= 1 && expected.At(before, row).attribute == 0x07) --before;
        const bool after_grey = before >= 1 && (expected.At(before, row).attribute & 0x70) == 0x70;
        looks = after_grey && (cell.default_fg || cell.fg_index == 7) && cell.bg_index == 7;
      }
      if (cell.ch == want.ch && looks) continue;
      // Counts every mismatch but describes the first 20: 25 of them give 20 lines and "5 more". A
      // "d" after an index marks the terminal's default colour.
      if (++listed <= 20) {
        diff += "column " + std::to_string(column) + ", row " + std::to_string(row) + ": \"" +
                cell.ch + "\" fg " + std::to_string(cell.fg_index) + (cell.default_fg ? "d" : "") +
                " bg " + std::to_string(cell.bg_index) + (cell.default_bg ? "d" : "") +
                ", expected \"" + want.ch + "\" attribute " + std::to_string(want.attribute) + "\n";
      }
    }
  }
  if (listed > 20) diff += std::to_string(listed - 20) + " more\n";
  // The position is compared only when both cursors are visible; where a hidden cursor stands does
  // not matter.
  if (session.cursor_visible() != expected.cursor_visible) {
    diff += std::string("cursor ") + (session.cursor_visible() ? "shown" : "hidden") +
            ", expected " + (expected.cursor_visible ? "shown" : "hidden") + "\n";
  } else if (expected.cursor_visible &&
             session.cursor() != std::make_pair(expected.cursor_column, expected.cursor_row)) {
    diff += "cursor at column " + std::to_string(session.cursor().first) + ", row " +
            std::to_string(session.cursor().second) + ", expected column " +
            std::to_string(expected.cursor_column) + ", row " +
            std::to_string(expected.cursor_row) + "\n";
  }
  return diff;
}

std::string StartupCellDiff(const pty::Session& session, bool wine_grey_quirk) {
  // Built once, on the first call, because the waits call this again and again while they poll.
  static const ExpectedScreen startup = StartupScreen();
  return WineScreenDiff(session, startup, wine_grey_quirk);
}

}  // namespace e2e

/*
 * Builds the screens that tests compare a terminal's display with. They come either from stored
 * rows and attribute letters or from running the editor in this process against a headless console
 * with scripted input. Each builder appends or fills cells row by row, so a cell's place follows
 * from its row, its column and the row width. RunModel changes the current directory and the
 * installed console backend for the whole process while it runs, so two runs must not overlap.
 */
#include "screen_model.h"

#include <filesystem>
#include <stdexcept>

#include "colorset/color_file.h"
#include "colorset/color_set.h"
#include "console/backend.h"
#include "console/cp437.h"
#include "console/headless_backend.h"
#include "expected_screens.h"
#include "interaction/startup.h"
#include "pty_harness.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Searches the legend backwards, from letter to attribute; a letter the legend lacks throws
// instead of passing as some default colour.
std::uint8_t AttributeOf(char letter) {
  for (const auto& [attribute, legend] : StartupAttributeLegend()) {
    if (legend == letter) return attribute;
  }
  throw std::logic_error(std::string("no attribute for legend letter ") + letter);
}

// The UTF-8 characters of a row, one string each.
std::vector<std::string> Characters(const std::string& row) {
  std::vector<std::string> characters;
  for (std::size_t at = 0; at < row.size();) {
    // Continuation bytes have the form 10xxxxxx, so the end moves past them to the next lead byte:
    // "▲" (E2 96 B2) at offset 0 gives end 3.
    std::size_t end = at + 1;
    while (end < row.size() && (static_cast<unsigned char>(row[end]) & 0xC0) == 0x80) ++end;
    characters.push_back(row.substr(at, end - at));
    at = end;
  }
  return characters;
}

ExpectedScreen FromTextScreen(const TextScreen& screen, bool side_area) {
  ExpectedScreen expected;
  expected.rows = screen.Rows();
  // The side columns count only on a screen of full height that uses them; otherwise the rows keep
  // their plain width even when the caller asks for the side area.
  const bool side = side_area && screen.Rows() == TextScreen::kMaxRows && screen.SideInUse();
  expected.columns = TextScreen::kColumns + (side ? TextScreen::kSideColumns : 0);
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      expected.cells.push_back({Cp437GlyphUtf8(cell.ch), cell.attr});
    }
    // Side cells follow their own row's main cells directly, which keeps the cells in step with
    // the widened column count.
    for (int column = 1; side && column <= TextScreen::kSideColumns; ++column) {
      const Cell& cell = screen.SideAt(column, row);
      const ExactColours& exact = screen.SideExactAt(column, row);
      expected.cells.push_back(
          {Cp437GlyphUtf8(cell.ch), cell.attr, true, exact.foreground, exact.background});
    }
  }
  expected.cursor_column = screen.CursorColumn();
  expected.cursor_row = screen.CursorRow();
  expected.cursor_visible = screen.CursorVisible();
  return expected;
}

}  // namespace

ExpectedScreen StartupScreen() {
  ExpectedScreen expected;
  expected.rows = 50;
  const auto& rows = StartupScreenRows();
  const auto& attributes = StartupScreenAttributes();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::vector<std::string> characters = Characters(rows[row]);
    for (std::size_t column = 0; column < characters.size(); ++column) {
      // The attribute letters are indexed by character, not by byte, so each row needs one letter
      // for every character, however many bytes that takes.
      expected.cells.push_back({characters[column], AttributeOf(attributes[row][column])});
    }
  }
  return expected;
}

ExpectedScreen ClosingScreen(int rows) {
  ExpectedScreen expected;
  expected.rows = rows;
  expected.cells.assign(static_cast<std::size_t>(rows * 80), ExpectedCell{" ", 0x07});
  const auto& closing = ClosingScreenRows();
  for (std::size_t row = 0; row < closing.size() && static_cast<int>(row) < rows; ++row) {
    const std::vector<std::string> characters = Characters(closing[row]);
    for (std::size_t column = 0; column < characters.size(); ++column) {
      // The cells are already blanks at 80 to a row, so short or absent rows stay blank; row 1,
      // column 2 (both from 0) is cell 82.
      expected.cells[row * 80 + column].ch = characters[column];
    }
  }
  expected.cursor_column = 1;
  expected.cursor_row = 8;
  expected.cursor_visible = true;
  return expected;
}

ExpectedScreen ThroughWindow(const ExpectedScreen& full, int lines, int top, int kept_row,
                             const std::string& notice) {
  ExpectedScreen view;
  view.rows = lines;
  const auto copy_row = [&](int row) {
    for (int column = 1; column <= 80; ++column) view.cells.push_back(full.At(column, row));
  };
  // The last line holds the notice, and a kept row takes one more: 25 lines show 24 rows of the
  // full screen, or 23 and the kept row. With top 10 and no kept row, those are rows 11 to 34.
  const int rows = lines - 1 - (kept_row > 0 ? 1 : 0);
  for (int line = 1; line <= rows; ++line) copy_row(top + line);
  if (kept_row > 0) copy_row(kept_row);
  for (std::size_t column = 0; column < 80; ++column) {
    // Takes the notice one byte per cell, so it must be ASCII; it is padded with blanks or cut at
    // 80 columns.
    view.cells.push_back({column < notice.size() ? notice.substr(column, 1) : " ", 0x70});
  }
  view.cursor_visible = false;
  return view;
}

ModelRun RunModel(const std::string& folder, const std::vector<std::vector<int>>& pc_keys,
                  bool side_area, bool exact_colours) {
  // The editor works in a copy, so files it writes by relative path leave the given folder as it
  // was. The copying comes before the change of directory, so that a relative folder name still
  // resolves.
  pty::TempDir copy;
  for (const auto& entry : fs::directory_iterator(folder)) {
    fs::copy(entry.path(), copy.File(entry.path().filename().string()),
             fs::copy_options::recursive);
  }
  const fs::path previous = fs::current_path();
  fs::current_path(copy.path());
  huecrafterium::ResetEditorState();

  ModelRun run;
  HeadlessBackend console;
  console.shows_exact_colours = exact_colours;
  const auto capture = [&run, side_area](const TextScreen& screen) {
    run.waits.push_back(FromTextScreen(screen, side_area));
  };
  // Captures the screen before any input, so waits[0] is the opening screen and waits[n] the one
  // after the nth key.
  console.Check(capture);
  for (const std::vector<int>& key : pc_keys) {
    if (key.size() == 3 && key[0] == kModelClick) {
      console.Pointer(MouseAction::kClick, key[1], key[2]);
    } else {
      // A key of several codes is queued code by code but captured once, after its last code.
      for (int code : key) console.Keys({code});
    }
    console.Check(capture);
  }
  InstallConsoleBackend(&console);
  try {
    run.exit_status = huecrafterium::RunEditor();
  } catch (...) {
    // The console is a local object, so its pointer must be withdrawn before the exception leaves;
    // the directory is restored before the temporary copy is removed.
    InstallConsoleBackend(nullptr);
    fs::current_path(previous);
    throw;
  }
  run.closing = FromTextScreen(ConsoleScreen(), side_area);
  InstallConsoleBackend(nullptr);
  fs::current_path(previous);
  return run;
}

}  // namespace e2e

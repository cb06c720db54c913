/*
 * Runs the editor in a pseudo-terminal session and turns what it shows into test results. A test
 * builds options, starts a session that the fixture owns, sends keys or signals, and then calls
 * the helpers. Those taking a timeout poll the session until a condition holds, while the cell and
 * snapshot helpers read the screen as it stands, so a wait should come before them. Failures carry
 * a dump of the screen or the cell's details.
 */
#include "editor_session.h"

#include <csignal>

#include <algorithm>
#include <filesystem>

namespace e2e {

pty::Options EditorTest::EditorOptions(int columns, int rows) const {
  pty::Options options;
  options.program = HUE_PROGRAM;
  options.columns = columns;
  options.rows = rows;
  options.working_directory = dir_.path();
  return options;
}

pty::Session& EditorTest::Start(pty::Options options) {
  // A second Start replaces the session and destroys the earlier one, so references from before it
  // dangle. The directory stays the same for the whole test, so files from an earlier run are
  // still there.
  session_ = std::make_unique<pty::Session>(std::move(options));
  return *session_;
}

pty::Session& EditorTest::StartAndWait(pty::Options options) {
  pty::Session& session = Start(std::move(options));
  const bool shown = session.WaitFor([&] { return ShowsStartupScreen(session); }, kDeadline);
  // EXPECT rather than ASSERT, since ASSERT needs a void function; the session is returned even
  // after a failure, and the test runs on.
  EXPECT_TRUE(shown) << "no complete start-up screen\n" << StartupDiff(session) << session.Dump();
  return session;
}

std::vector<std::string> EditorTest::DirectoryEntries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order; sorting lets a test compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

::testing::AssertionResult Eventually(pty::Session& session, const std::function<bool()>& done,
                                      const std::string& what, std::chrono::milliseconds timeout) {
  if (session.WaitFor(done, timeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "never shown: " << what << "\n" << session.Dump();
}

::testing::AssertionResult ShowsText(pty::Session& session, int column, int row,
                                     const std::string& text, std::chrono::milliseconds timeout) {
  // The order flips here: this helper takes column then row, WaitForText row then column.
  if (session.WaitForText(row, column, text, timeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "never shown at column " << column << ", row " << row << ": \"" << text << "\"\n"
         << session.Dump();
}

::testing::AssertionResult Exits(pty::Session& session, int shell_status,
                                 std::chrono::milliseconds timeout) {
  const auto status = session.WaitExit(timeout);
  // No status means the timeout passed, which is reported apart from a wrong status.
  if (!status) {
    return ::testing::AssertionFailure() << "still running\n" << session.Dump();
  }
  if (status->AsShellStatus() != shell_status) {
    return ::testing::AssertionFailure()
           << pty::ToString(*status) << ", expected status " << shell_status << "\n"
           << session.Dump();
  }
  return ::testing::AssertionSuccess();
}

const char* NameOf(SessionEnd end) {
  switch (end) {
    case SessionEnd::kEscape:
      return "Esc";
    case SessionEnd::kTerminated:
      return "SIGTERM";
    case SessionEnd::kCrash:
      return "a crash";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

::testing::AssertionResult EndSession(pty::Session& session, SessionEnd end) {
  switch (end) {
    case SessionEnd::kEscape:
      session.Key(VTERM_KEY_ESCAPE);
      return Exits(session, 0);
    case SessionEnd::kTerminated:
      session.Signal(SIGTERM);
      return Exits(session, 128 + SIGTERM);
    case SessionEnd::kCrash:
      session.Signal(SIGSEGV);
      // Exits would demand one particular status; here any end within the deadline will do.
      if (!session.WaitExit(kDeadline)) {
        return ::testing::AssertionFailure() << "still running after SIGSEGV\n" << session.Dump();
      }
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no such end";
}

bool HasColours(const pty::Session& session, int column, int row, std::uint32_t fg,
                std::uint32_t bg) {
  const pty::Cell cell = session.CellAt(column, row);
  // A reversed cell displays its two colours swapped, so matching fg and bg would not mean the
  // look is right.
  return LooksLike(cell.fg, fg) && LooksLike(cell.bg, bg) && !cell.reverse;
}

::testing::AssertionResult CellIs(const pty::Session& session, int column, int row,
                                  std::uint32_t fg, std::uint32_t bg) {
  if (HasColours(session, column, row, fg, bg)) return ::testing::AssertionSuccess();
  // Read again only to describe the mismatch.
  const pty::Cell cell = session.CellAt(column, row);
  char want[40];
  std::snprintf(want, sizeof want, "#%06X on #%06X", fg, bg);
  return ::testing::AssertionFailure()
         << "cell (" << column << ", " << row << ") \"" << cell.ch << "\" is "
         << pty::ToString(cell.fg) << " on " << pty::ToString(cell.bg) << " (entries "
         << cell.fg_index << ", " << cell.bg_index << (cell.reverse ? ", reverse" : "")
         << "), expected " << want;
}

// Cells go in row by row, so on 80 columns cell (73, 8) has index 7 * 80 + 72 = 632.
std::vector<pty::Cell> Snapshot(const pty::Session& session) {
  std::vector<pty::Cell> cells;
  for (int row = 1; row <= session.rows(); ++row) {
    for (int column = 1; column <= session.columns(); ++column) {
      cells.push_back(session.CellAt(column, row));
    }
  }
  return cells;
}

std::string SnapshotDiff(const std::vector<pty::Cell>& before, const std::vector<pty::Cell>& after,
                         int columns) {
  std::string diff;
  int shown = 0;
  // Only the length both snapshots share is compared.
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    const pty::Cell &a = before[i], &b = after[i];
    if (a == b) continue;
    // Twenty differences are listed; the twenty-first becomes "..." and ends the list.
    if (++shown > 20) {
      diff += "...\n";
      break;
    }
    // Turns the index back into a 1-based position: with 80 columns, 632 gives column 73, row 8.
    // `columns` must be the width the snapshots were taken at.
    diff += "(" + std::to_string(static_cast<int>(i) % columns + 1) + ", " +
            std::to_string(static_cast<int>(i) / columns + 1) + "): \"" + a.ch + "\" " +
            pty::ToString(a.fg) + "/" + pty::ToString(a.bg) + " -> \"" + b.ch + "\" " +
            pty::ToString(b.fg) + "/" + pty::ToString(b.bg) + "\n";
  }
  return diff;
}

// Drops trailing spaces only, not tabs or other blanks; a blank row becomes an empty string.
std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ScreenText(const pty::Session& session) {
  std::string text;
  // Each row ends in a newline, so a message that wraps onto the next row is not found as one
  // piece.
  for (int row = 1; row <= session.rows(); ++row) text += TrimRight(session.RowText(row)) + "\n";
  return text;
}

std::string Hex(const std::string& bytes) {
  std::string hex;
  // Unsigned, because a signed char from 0x80 up would widen to a negative int and print as
  // ffffff80.
  for (unsigned char c : bytes) {
    // Two digits, a space and the terminator fill it exactly; bytes 0B 00 come out as "0b 00 ".
    char two[4];
    std::snprintf(two, sizeof two, "%02x ", c);
    hex += two;
  }
  return hex;
}

}  // namespace e2e

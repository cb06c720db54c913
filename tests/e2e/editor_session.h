// The editor on a pseudo-terminal, for the end-to-end tests: a fresh
// working directory per test, waits that put the screen into the failure
// message, and checks of cells against VGA colours.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor_screens.h"
#include "pty_harness.h"

namespace e2e {

// Generous: a sanitizer build on a loaded machine starts slowly. Passing
// tests never wait this long.
inline constexpr std::chrono::milliseconds kDeadline{15000};

class EditorTest : public ::testing::Test {
 protected:
  // Options for the editor in this test's directory; adjust before Start.
  pty::Options EditorOptions(int columns = 80, int rows = 50) const;
  pty::Session& Start(pty::Options options);
  pty::Session& Start() { return Start(EditorOptions()); }
  // Starts and waits for the complete start-up screen.
  pty::Session& StartAndWait(pty::Options options);
  pty::Session& StartAndWait() { return StartAndWait(EditorOptions()); }

  std::string File(const std::string& name) const { return dir_.File(name); }
  std::vector<std::string> DirectoryEntries() const;

  pty::TempDir dir_;
  std::unique_ptr<pty::Session> session_;
};

// Waits for `done`; on failure the message holds `what` and the screen.
::testing::AssertionResult Eventually(pty::Session& session, const std::function<bool()>& done,
                                      const std::string& what,
                                      std::chrono::milliseconds timeout = kDeadline);
::testing::AssertionResult ShowsText(pty::Session& session, int column, int row,
                                     const std::string& text,
                                     std::chrono::milliseconds timeout = kDeadline);
::testing::AssertionResult Exits(pty::Session& session, int shell_status,
                                 std::chrono::milliseconds timeout = kDeadline);

// The ways a session is ended from outside that every end's give-back must
// survive: Esc, SIGTERM, and a crash (SIGSEGV).
enum class SessionEnd { kEscape, kTerminated, kCrash };
const char* NameOf(SessionEnd end);
// Ends the session so and waits for the program's exit: status 0 after Esc,
// 128 + SIGTERM after SIGTERM, any after a crash.
::testing::AssertionResult EndSession(pty::Session& session, SessionEnd end);

// The cell shows `fg` on `bg` (VGA colours, or their nearest 256-colour
// entries).
::testing::AssertionResult CellIs(const pty::Session& session, int column, int row,
                                  std::uint32_t fg, std::uint32_t bg);

// The bar, partner or edit look of the selected cell, by its colours.
bool HasColours(const pty::Session& session, int column, int row, std::uint32_t fg,
                std::uint32_t bg);

// Every cell of the screen, to compare a screen with an earlier one.
std::vector<pty::Cell> Snapshot(const pty::Session& session);
// Cells that differ between two snapshots of the same size, listed.
std::string SnapshotDiff(const std::vector<pty::Cell>& before, const std::vector<pty::Cell>& after,
                         int columns);

std::string TrimRight(std::string text);
// The whole emulated screen as one text, to look for a message anywhere.
std::string ScreenText(const pty::Session& session);
std::string Hex(const std::string& bytes);

}  // namespace e2e

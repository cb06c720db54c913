// The editor inside real GNU screen with its default settings, and with a
// screenrc that says `term xterm-256color`, on a pseudo-terminal: Esc ends
// it without waiting for another byte, and the closing text stands alone on
// the window afterwards, although screen ignores the switch back from the
// alternate screen.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "editor_screens.h"
#include "editor_session.h"
#include "expected_screens.h"

namespace {

using namespace e2e;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// screen's socket folder: short, as a socket's path may hold only about
// 100 bytes, and private, as screen refuses one that others may enter.
class SocketFolder {
 public:
  SocketFolder() {
    char pattern[] = "/tmp/hue-screen-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~SocketFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  SocketFolder(const SocketFolder&) = delete;
  SocketFolder& operator=(const SocketFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class GnuScreen : public EditorTest {
 protected:
  void SetUp() override {
#ifndef HUE_SCREEN
    GTEST_SKIP() << "GNU screen is not installed";
#endif
    ASSERT_FALSE(sockets_.path().empty()) << "no folder for screen's sockets";
  }
  // A session left behind by a failing test would run on.
  void TearDown() override {
#ifdef HUE_SCREEN
    const std::string quit = "SCREENDIR=" + Quoted(sockets_.path()) + " " + HUE_SCREEN + " -S " +
                             kName + " -X quit >/dev/null 2>&1";
    [[maybe_unused]] const int ignored = std::system(quit.c_str());
#endif
  }

  // screen with the screenrc `screenrc` (none: /dev/null), running the
  // editor in this test's folder; when the editor has ended, its exit status
  // goes to "status" and the window stays until a line is typed.
  pty::Options ScreenOptions(const std::string& screenrc = "/dev/null") const {
    pty::Options options = EditorOptions();
#ifdef HUE_SCREEN
    options.program = HUE_SCREEN;
#endif
    options.args = {
        "-ln", "-c",      screenrc, "-S",
        kName, "/bin/sh", "-c",     Quoted(HUE_PROGRAM) + "; echo $? >status; read line"};
    options.env["SCREENDIR"] = sockets_.path();
    options.env["SYSSCREENRC"] = "/dev/null";
    options.env["HOME"] = dir_.path();
    return options;
  }

  // One session: Esc, the closing text and the window's end.
  void Run(const std::string& settings);

  static constexpr char kName[] = "hue-e2e";
  SocketFolder sockets_;
};

TEST_F(GnuScreen, EscEndsAtOnceAndTheClosingTextStandsAlone) {
  for (const char* settings : {"", "term xterm-256color\n"}) {
    SCOPED_TRACE(*settings == '\0' ? "default settings" : settings);
    Run(settings);
    TearDown();
    if (HasFatalFailure()) return;
  }
}

void GnuScreen::Run(const std::string& settings) {
  const std::string screenrc = File("screenrc");
  pty::WriteFile(screenrc, settings);
  std::remove(File("status").c_str());
  pty::Session& s = Start(ScreenOptions(screenrc));
  ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
  ASSERT_TRUE(s.WaitForRow(1, StartupRows()[0], kDeadline)) << StartupDiff(s);
  // The title box's blanks in the frame's grey: screen erases in the default
  // colours, whatever TERM its screenrc sets.
  EXPECT_TRUE(Eventually(
      s, [&] { return HasColours(s, 3, 2, kWhite, kLightGrey); }, "the title box's grey"));
  for (int column = 2; column <= 79; ++column) {
    EXPECT_TRUE(HasColours(s, column, 2, kWhite, kLightGrey)) << "column " << column;
  }
  s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(ShowsText(s, 21, 46, kDownHint));

  // Esc and nothing after it: with mouse reports on, screen would hold it
  // until the next byte.
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Eventually(
      s, [&] { return pty::ReadFile(File("status")).value_or("") == "0\n"; },
      "the editor's end, status 0"));
  const std::vector<std::string>& closing = ClosingScreenRows();
  ASSERT_TRUE(Eventually(
      s, [&] { return TrimRight(s.RowText(6)) == closing[5]; }, "the closing text"));
  s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(100));
  for (int row = 1; row <= s.rows(); ++row) {
    const std::size_t index = static_cast<std::size_t>(row - 1);
    EXPECT_EQ(TrimRight(s.RowText(row)), index < closing.size() ? closing[index] : "")
        << "row " << row << "\n"
        << s.Dump();
  }
  EXPECT_EQ(s.cursor(), std::make_pair(1, 8));
  EXPECT_TRUE(pty::ReadFile(File("AutoSave.Col")).has_value());

  s.Send("\r");  // the window's shell ends, and screen with it
  EXPECT_TRUE(s.WaitExit(kDeadline).has_value()) << s.Dump();
}

}  // namespace

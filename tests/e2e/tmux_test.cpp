// The editor inside real tmux with TERM=xterm in its pane and the pane's
// palette set by OSC 4: tmux names such an entry without its index, and
// only the entries the pane sets. After the end the pane has the user's
// colour back, not the outer terminal's.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "editor_session.h"
#include "expected_screens.h"

namespace {

using namespace e2e;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class Tmux : public EditorTest {
 protected:
  void SetUp() override {
#ifndef HUE_TMUX
    GTEST_SKIP() << "tmux is not installed";
#endif
    char pattern[] = "/tmp/hue-tmux-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr) << "no folder for tmux's socket";
    sockets_ = pattern;
  }
  void TearDown() override {
#ifdef HUE_TMUX
    const std::string quit =
        std::string(HUE_TMUX) + " -S " + Quoted(Socket()) + " kill-server >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(quit.c_str());
#endif
    std::error_code ignored;
    if (!sockets_.empty()) std::filesystem::remove_all(sockets_, ignored);
  }
  std::string Socket() const { return sockets_ + "/s"; }

  std::string sockets_;
};

TEST_F(Tmux, APanePaletteEntryComesBackAfterTheEnd) {
  pty::WriteFile(File("tmux.conf"),
                 "set -g default-terminal xterm\n"
                 "set -sg escape-time 0\n"
                 "set -g status off\n");
  // The pane's palette entry 1 set as a user's theme sets it; after the
  // editor, the pane is asked for it, and the answer (or its absence)
  // goes to "answer" before the pane's status.
  const std::string ask =
      "import os, termios, tty\n"
      "modes = termios.tcgetattr(0)\n"
      "tty.setraw(0)\n"
      "os.write(1, b'\\033]4;1;?\\007\\033[5n')\n"
      "got = b''\n"
      "while not got.endswith(b'n'):\n"
      "    got += os.read(0, 1)\n"
      "termios.tcsetattr(0, termios.TCSADRAIN, modes)\n"
      "open('answer', 'wb').write(got)\n";
  pty::WriteFile(File("ask.py"), ask);
  pty::Options options = EditorOptions();
#ifdef HUE_TMUX
  options.program = HUE_TMUX;
#endif
  options.args = {"-S",
                  Socket(),
                  "-f",
                  File("tmux.conf"),
                  "new-session",
                  "/bin/sh",
                  "-c",
                  "printf '\\033]4;1;rgb:8a/1f/33\\033\\\\'; " + Quoted(HUE_PROGRAM) +
                      "; python3 ask.py; echo $? >status; read line"};
  options.env["HOME"] = dir_.path();
  options.env["TMUX"] = std::nullopt;
  pty::Session& s = Start(options);
  ASSERT_TRUE(s.WaitForRow(50, StartupRows()[49], kDeadline)) << StartupDiff(s);
  ASSERT_TRUE(s.WaitForRow(1, StartupRows()[0], kDeadline)) << StartupDiff(s);
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Eventually(
      s, [&] { return pty::ReadFile(File("status")).value_or("") == "0\n"; },
      "the editor's end and the pane asked"));
  EXPECT_EQ(pty::ReadFile(File("answer")).value_or(""), "\x1b]4;rgb:8a8a/1f1f/3333\a\x1b[0n");
  s.Send("\r");
  EXPECT_TRUE(s.WaitExit(kDeadline).has_value()) << s.Dump();
}

}  // namespace

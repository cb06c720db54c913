// The crash handler's own work, in a child process that really crashes:
// the colour set's image is written as the autosave, also when the crash is
// a stack overflow (the handler runs on a stack of its own), and the
// terminal's restore bytes still go out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <functional>
#include <string>

#include "colorset/color_file.h"
#include "colorset/color_image.h"
#include "colorset/color_set.h"
#include "colorset_tables.h"
#include "console/pc_keys.h"
#include "editor_fixture.h"
#include "file_checks.h"
#include "interaction/startup.h"
#include "platform/posix/session_signals.h"

namespace {

volatile int deepest = INT_MAX;

// Deep enough to run out of any stack; the volatile keeps every frame.
[[gnu::noinline]] int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == deepest) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

struct Crashed {
  int status = 0;
  std::string output;  // what the handler wrote to standard output
};

// Runs `crash` in a child whose standard output is a pipe, with the
// session's handlers, the crash save of the colour set's image and restore
// bytes installed, as the program has them.
Crashed CrashInChild(const std::function<void()>& crash) {
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  const pid_t child = fork();
  if (child == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    if (!session_signals::Install()) _exit(10);
    session_signals::SetCrashRestore("@RESET@", "@LEAVE@", termios{});
    session_signals::SetTerminalState(session_signals::TerminalState::kAlternateScreen);
    session_signals::SaveOnCrash(kAutoSaveFileName, ColorSetImage, kColorFileSize);
    crash();
    _exit(11);
  }
  close(out[1]);
  Crashed crashed;
  char bytes[256];
  for (ssize_t got; (got = read(out[0], bytes, sizeof bytes)) > 0;) {
    crashed.output.append(bytes, static_cast<std::size_t>(got));
  }
  close(out[0]);
  waitpid(child, &crashed.status, 0);
  return crashed;
}

using CrashSave = EditorTest;

TEST_F(CrashSave, AStackOverflowStillSavesAndGivesTheTerminalBack) {
  gColorSet = DistinctSet(3);
  RefreshColorSetImage();
  const Crashed crashed = CrashInChild([] { Recurse(0); });
  EXPECT_TRUE(WIFSIGNALED(crashed.status) && WTERMSIG(crashed.status) == SIGSEGV)
      << "status " << crashed.status;
  EXPECT_EQ(crashed.output, "@LEAVE@@RESET@");
  EXPECT_EQ(ReadBytes(kAutoSaveFileName), ColorFileOf(DistinctSet(3)));
}

// The image follows every change the user makes, a step in edit mode and a
// load alike; an abort right after a step writes the new colours.
TEST_F(CrashSave, TheImageFollowsEveryChange) {
  auto image = [] {
    const std::uint8_t* bytes = ColorSetImage();
    return bytes ? Bytes(bytes, bytes + kColorFileSize) : Bytes{};
  };
  ColorSet stepped = DistinctSet(5);
  ++stepped.sGLOBBCName;  // the start cell, grid row 0 in the background column
  WriteBytes(kColorFileName, ColorFileOf(DistinctSet(5)));
  console.Check([&](const TextScreen&) { EXPECT_EQ(image(), ColorFileOf(DistinctSet(5))); })
      .Keys({kKeyEnter, kExtendedKey, kScanUp})
      .Check([&](const TextScreen&) { EXPECT_EQ(image(), ColorFileOf(stepped)); })
      .Keys({kExtendedKey, kScanHome})  // refused: nothing changes
      .Check([&](const TextScreen&) {
        EXPECT_EQ(image(), ColorFileOf(stepped));
        WriteBytes(kColorFileName, ColorFileOf(DistinctSet(7)));
      })
      .Keys({kKeyEnter, 'L'})
      .Check([&](const TextScreen&) { EXPECT_EQ(image(), ColorFileOf(DistinctSet(7))); })
      .Keys({kKeyEsc});
  EXPECT_EQ(huecrafterium::RunEditor(), huecrafterium::kExitOk);
  EXPECT_TRUE(console.ScriptDone());

  WriteBytes(kColorFileName, ColorFileOf(DistinctSet(5)));
  const Crashed crashed = CrashInChild([this] {
    console.Keys({kKeyEnter, kExtendedKey, kScanDown}).Check([](const TextScreen&) {
      std::abort();
    });
    huecrafterium::RunEditor();
  });
  EXPECT_TRUE(WIFSIGNALED(crashed.status) && WTERMSIG(crashed.status) == SIGABRT)
      << "status " << crashed.status;
  ColorSet down = DistinctSet(5);
  --down.sGLOBBCName;
  EXPECT_EQ(ReadBytes(kAutoSaveFileName), ColorFileOf(down));
}

// Without a stack of its own the crash handler could not save after a stack
// overflow: Install says so rather than going on without one. The kernel
// refuses a new alternate stack while the old one is in use.
TEST(CrashStack, InstallFailsWhenTheCrashHandlersStackCannotBeSet) {
  if (session_signals::PipeFd() >= 0) GTEST_SKIP() << "signals already installed in this process";
  const pid_t child = fork();
  if (child == 0) {
    static char own_stack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = own_stack;
    stack.ss_size = sizeof own_stack;
    if (sigaltstack(&stack, nullptr) != 0) _exit(3);
    struct sigaction action {};
    action.sa_handler = [](int) { _exit(session_signals::Install() ? 1 : 0); };
    action.sa_flags = SA_ONSTACK;
    sigaction(SIGUSR2, &action, nullptr);
    raise(SIGUSR2);
    _exit(4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace

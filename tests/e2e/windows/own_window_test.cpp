// The program in a console window of its own, which goes when the program
// ends: Wine's console window (wineconsole) on a virtual X display, read
// and typed into by a helper attached to that console, as a user before
// the window would. There the closing text stays, with a line that says
// how to close the window, until a key; started from cmd in that window,
// the program ends at once, as from a shell on the pseudo-terminal of the
// other tests.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pty_harness.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

constexpr auto kDeadline = std::chrono::seconds(60);
constexpr char kPrompt[] = "Press any key to close this window";

class OwnWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A name of this test's alone, by which the helper finds the program
    // among the other tests' in the same Wine prefix.
    name_ = "own-window-" + std::to_string(getpid()) + "-" +
            fs::path(dir_.path()).filename().string() + ".exe";
    fs::copy_file(HUE_WINDOWS_EXE, dir_.File(name_));
  }

  void TearDown() override {
    if (pid_ > 0 && !status_) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Runs `args` in the folder, under Wine in the tests' prefix, on a
  // virtual X display, in a process group of its own.
  pid_t Spawn(const std::vector<std::string>& args, bool x_display) const {
    const pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      if (chdir(dir_.path().c_str()) != 0) _exit(126);
      setenv("HUE_WINEPREFIX", HUE_WINEPREFIX, 1);
      setenv("WINEDEBUG", "-all", 1);
      std::vector<std::string> command;
      if (x_display) command = {HUE_XVFB_RUN, "-a"};
      command.push_back(HUE_WINE_RUN);
      command.insert(command.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& part : command) argv.push_back(part.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }

  // On a Wine desktop of its own, drawn on this test's X display: the
  // prefix's default desktop belongs to whichever Wine process came first,
  // and another test's, started without a display, has none to draw on.
  void Start(const std::vector<std::string>& console_args) {
    const std::string desktop = name_.substr(0, name_.size() - 4);
    std::vector<std::string> args{"explorer", "/desktop=" + desktop + ",1024x768", "wineconsole"};
    args.insert(args.end(), console_args.begin(), console_args.end());
    pid_ = Spawn(args, true);
  }

  // The helper's run to its end: whether it reached the console.
  bool Peek(const std::vector<std::string>& args) const {
    std::vector<std::string> all{HUE_WINDOWS_CONSOLE_PEEK, name_};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = Spawn(all, false);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // The window's rows, or "" while the program or its console is not there.
  std::string Screen() const {
    if (!Peek({"screen", "screen.txt"})) return "";
    return pty::ReadFile(dir_.File("screen.txt")).value_or("");
  }

  bool Type(int virtual_key, int character) const {
    return Peek({"key", std::to_string(virtual_key), std::to_string(character)});
  }

  // Until the window shows every one of `texts`, or the program is gone.
  bool WaitForScreen(const std::vector<std::string>& texts) {
    const auto deadline = steady_clock::now() + kDeadline;
    while (steady_clock::now() < deadline && !Ended()) {
      last_screen_ = Screen();
      bool all = !last_screen_.empty();
      for (const std::string& text : texts)
        all = all && last_screen_.find(text) != std::string::npos;
      if (all) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // What the failure message shows: the window's last rows, and the end.
  std::string Shown() const {
    std::string what = last_screen_;
    if (status_) what += "\n(ended with wait status " + std::to_string(*status_) + ")";
    return what;
  }

  bool Ended() {
    int status = 0;
    if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_.has_value();
  }

  bool WaitForEnd() {
    const auto deadline = steady_clock::now() + kDeadline;
    while (!Ended() && steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Ended();
  }

  std::optional<std::string> AutoSave() const { return pty::ReadFile(dir_.File("AutoSave.Col")); }

  pty::TempDir dir_;
  std::string name_;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string last_screen_;
};

constexpr int kEscape = 0x1B;

TEST_F(OwnWindowTest, TheClosingTextStaysUntilAKeyIsPressed) {
  Start({name_});
  ASSERT_TRUE(WaitForScreen({"Kelvarnstoke(tm) Huecrafterium"})) << Shown();
  ASSERT_TRUE(Type(kEscape, 27));
  ASSERT_TRUE(WaitForScreen({"Last Color Set AutoSaved as \"AutoSave.Col\".", "ByBy!", kPrompt}))
      << Shown();
  EXPECT_EQ(AutoSave().value_or("").size(), 116u) << "autosaved before the wait";
  // The prompt stands; the window stays until a key.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(Ended()) << "the program ended without a key";
  EXPECT_NE(Screen().find(kPrompt), std::string::npos);
  ASSERT_TRUE(Type('X', 'x'));
  ASSERT_TRUE(WaitForEnd()) << "no end after a key";
  ASSERT_TRUE(WIFEXITED(*status_));
  EXPECT_EQ(WEXITSTATUS(*status_), 0);
}

TEST_F(OwnWindowTest, StartedFromCmdInTheWindowItEndsAtOnce) {
  Start({"cmd", "/c", name_});
  ASSERT_TRUE(WaitForScreen({"Kelvarnstoke(tm) Huecrafterium"})) << Shown();
  ASSERT_TRUE(Type(kEscape, 27));
  ASSERT_TRUE(WaitForEnd()) << "waited for a key, though cmd shares the console: " << Screen();
  EXPECT_EQ(AutoSave().value_or("").size(), 116u);
}

}  // namespace

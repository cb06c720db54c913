// The Windows program under Wine beside another Windows program that holds
// Kelvar.Col: open without sharing (a backup tool, a virus scanner, a sync
// client), or its lock (huecol set, another editor's save). The editor says
// from the first frame why the file was not read, never replaces it unseen,
// and says at once that it is saving while it waits for a lock.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editor_screens.h"
#include "wine_editor.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// file_holder.exe under Wine in the test's folder, holding Kelvar.Col
// until Release.
class Holder {
 public:
  Holder(const std::string& folder, const char* how) : folder_(folder) {
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      setenv("HUE_WINEPREFIX", HUE_WINEPREFIX, 1);
      execl(HUE_WINE_RUN, HUE_WINE_RUN, HUE_WINDOWS_FILE_HOLDER, how, "Kelvar.Col", nullptr);
      _exit(127);
    }
  }
  ~Holder() {
    Release();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Whether it holds the file, once it has said so.
  bool Holds() {
    const auto deadline = std::chrono::steady_clock::now() + kWineDeadline;
    while (!std::filesystem::exists(folder_ + "/Kelvar.Col.held")) {
      if (std::chrono::steady_clock::now() > deadline || waitpid(pid_, nullptr, WNOHANG) != 0) {
        return false;
      }
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }
  // Lets go of the file and waits for the program's end.
  bool Release() {
    if (pid_ <= 0) return true;
    pty::WriteFile(folder_ + "/Kelvar.Col.release", "");
    const auto deadline = std::chrono::steady_clock::now() + kWineDeadline;
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(20ms);
    }
    pid_ = -1;
    std::filesystem::remove(folder_ + "/Kelvar.Col.held");
    std::filesystem::remove(folder_ + "/Kelvar.Col.release");
    return true;
  }

 private:
  std::string folder_;
  pid_t pid_ = -1;
};

struct HuecolRun {
  int status = -1;
  std::string err;
};

// huecol.exe under Wine in `folder` with `args`.
HuecolRun RunHuecol(const std::string& folder, const std::vector<std::string>& args) {
  const std::string err = folder + "/.huecol-stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_RDWR);
    const int to = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, 0);
    dup2(null, 1);
    dup2(to, 2);
    setenv("HUE_WINEPREFIX", HUE_WINEPREFIX, 1);
    std::vector<char*> argv{const_cast<char*>(HUE_WINE_RUN), const_cast<char*>(HUECOL_WINDOWS_EXE)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(HUE_WINE_RUN, argv.data());
    _exit(127);
  }
  HuecolRun run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.err = pty::ReadFile(err).value_or("");
  std::filesystem::remove(err);
  return run;
}

std::string Hint(const std::string& text) { return text + std::string(58 - text.size(), ' '); }

using WineUnreadFile = WineEditorTest;

TEST_F(WineUnreadFile, AFileHeldWithoutSharingIsNamedAndNeverReplacedUnseen) {
  const std::string mine = WithWord(DefaultColourFile(), kTaggedAmountOffset, 11);
  pty::WriteFile(File("Kelvar.Col"), mine);
  Holder holder(dir_.path(), "open");
  ASSERT_TRUE(holder.Holds());

  pty::Session& s = StartUnderWine();
  const std::string in_use = "File is in use by another program";
  EXPECT_TRUE(ShowsText(s, 21, 46, Hint("Kelvar.Col not read: " + in_use), kWineDeadline));
  EXPECT_TRUE(ShowsText(s, 59, 15, " 9", kWineDeadline)) << "the built-in colours";
  ASSERT_TRUE(TakesKeys(s));
  s.Char('s');
  EXPECT_TRUE(ShowsText(
      s, 21, 46, Hint("S again replaces the unread Kelvar.Col with these colours"), kWineDeadline));
  s.Char('s');
  EXPECT_TRUE(ShowsText(s, 21, 46, Hint("S= SAVE FAILED: " + in_use), kWineDeadline));
  ASSERT_TRUE(holder.Release());
  EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), mine);
  s.Char('l');
  EXPECT_TRUE(ShowsText(s, 21, 46, Hint("L= Load the current Kelvar.Col file."), kWineDeadline));
  EXPECT_TRUE(ShowsText(s, 59, 15, "11", kWineDeadline)) << "the file's colours";
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0, kWineDeadline));
  EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), mine);
}

// Another program changes the file: S says at once that it is saving,
// waits a moment, then names that program; once it is done, S saves.
TEST_F(WineUnreadFile, SWhileAnotherProgramHoldsTheLockSaysSoAndWorksAfterwards) {
  Holder holder(dir_.path(), "lock");
  ASSERT_TRUE(holder.Holds());
  pty::Session& s = StartAndWaitUnderWine();
  s.Char('s');
  EXPECT_TRUE(ShowsText(s, 21, 46, Hint("S= Saving your changes to Kelvar.Col..."), kWineDeadline));
  EXPECT_TRUE(ShowsText(s, 21, 46, "S= SAVE FAILED: being changed by process ", kWineDeadline));
  EXPECT_FALSE(std::filesystem::exists(File("Kelvar.Col")));
  ASSERT_TRUE(holder.Release());
  s.Char('s');
  EXPECT_TRUE(ShowsText(s, 21, 46, Hint("S= Save your changes to Kelvar.Col"), kWineDeadline));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0, kWineDeadline));
  EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), DefaultColourFile());
  EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"AutoSave.Col", "Kelvar.Col"}));
}

// huecol.exe set while another program holds the file's lock: it waits a
// moment, names that program, exits 3 and writes nothing; afterwards it
// sets the value.
TEST_F(WineUnreadFile, HuecolSetWhileAnotherProgramHoldsTheLockWritesNothing) {
  pty::WriteFile(File("Kelvar.Col"), DefaultColourFile());
  Holder holder(dir_.path(), "lock");
  ASSERT_TRUE(holder.Holds());
  const HuecolRun refused = RunHuecol(dir_.path(), {"set", "Kelvar.Col", "sGLOBTAGFCAmt=11"});
  EXPECT_EQ(refused.status, 3) << refused.err;
  EXPECT_TRUE(
      refused.err.starts_with("huecol: Kelvar.Col is being changed by another program (process "))
      << refused.err;
  EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), DefaultColourFile());
  ASSERT_TRUE(holder.Release());
  const HuecolRun done = RunHuecol(dir_.path(), {"set", "Kelvar.Col", "sGLOBTAGFCAmt=11"});
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")),
            WithWord(DefaultColourFile(), kTaggedAmountOffset, 11));
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"Kelvar.Col"});
}

}  // namespace

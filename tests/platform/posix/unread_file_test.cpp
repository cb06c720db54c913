// A Kelvar.Col that is there but cannot be read (no permission, several
// spellings that clash) is named on the hint line from the first frame, and
// never replaced unseen: the first S only asks, the next S replaces it, L
// tries again. While another program changes the file, S waits a moment and
// says so, and the hint says at once that it is saving.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "../../interaction/editor_keys.h"
#include "colorset_tables.h"
#include "console/text_fit.h"
#include "file_checks.h"
#include "platform/files.h"
#include "platform/posix/replace_file.h"
#include "platform_support.h"

namespace fs = std::filesystem;

namespace {

using namespace editor_test;

const Key kS = Plain('S', "S");
const Key kL = Plain('L', "L");

std::string HintOf(const std::string& text) { return FitTo(text, 58); }

// While it lives, permission bits bind this process even as root: the
// capabilities that let root past them are out of its effective set (and
// back afterwards). A user who is not root is bound anyway.
class PermissionBitsBind {
 public:
  PermissionBitsBind() {
    if (geteuid() != 0) return;
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct bound[2];
    std::memcpy(bound, saved_, sizeof bound);
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
      bound[capability / 32].effective &= ~(1u << (capability % 32));
    }
    applied_ = syscall(SYS_capset, &header_, bound) == 0;
  }
  ~PermissionBitsBind() {
    if (applied_) syscall(SYS_capset, &header_, saved_);
  }
  bool Binds() const { return geteuid() != 0 || applied_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool applied_ = false;
};

using UnreadFile = EditorTest;

const std::string kNotRead = HintOf("Kelvar.Col not read: Permission denied");
const std::string kReplace = HintOf("S again replaces the unread Kelvar.Col with these colours");

// A file the user may write but not read: S again replaces it, L shows it
// once it may be read.
TEST_F(UnreadFile, IsNamedFromTheFirstFrameAndReplacedOnlyBySAgain) {
  const ColorSet mine = DistinctSet(3);
  WriteBytes("Kelvar.Col", ColorFileOf(mine));
  ASSERT_EQ(chmod("Kelvar.Col", 0200), 0);
  PermissionBitsBind bind;
  if (!bind.Binds()) GTEST_SKIP() << "root cannot give up its capabilities here";

  console.Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), kNotRead);
    EXPECT_EQ(CellText(s, 0, 0), Shown(ColorSet{}, 0, 0));
  });
  Press(console, kS).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), kReplace);
    EXPECT_EQ(console.Beeps(), 1);
    ASSERT_EQ(chmod("Kelvar.Col", 0600), 0);
    EXPECT_EQ(ReadBytes("Kelvar.Col"), ColorFileOf(mine)) << "the first S wrote";
    ASSERT_EQ(chmod("Kelvar.Col", 0200), 0);
  });
  // Any other key in between, and S asks again.
  Press(console, kDown);
  Press(console, kS).Check([&](const TextScreen& s) { EXPECT_EQ(Hint(s), kReplace); });
  Press(console, kS).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), kSaveHint);
    EXPECT_EQ(ModeOf("Kelvar.Col"), 0200u) << "the file keeps its permission bits";
    ASSERT_EQ(chmod("Kelvar.Col", 0600), 0);
    EXPECT_EQ(ReadBytes("Kelvar.Col"), DefaultColorFileBytes());
    WriteBytes("Kelvar.Col", ColorFileOf(mine));
    ASSERT_EQ(chmod("Kelvar.Col", 0200), 0);
  });
  // L that still cannot read it says so again; once it can, the colours
  // show and the warning is gone.
  Press(console, kL).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), kNotRead);
    EXPECT_EQ(console.Beeps(), 3);
    ASSERT_EQ(chmod("Kelvar.Col", 0600), 0);
  });
  Press(console, kL).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), kLoadHint);
    EXPECT_EQ(CellText(s, 0, 0), Shown(mine, 0, 0));
  });
  Press(console, kS).Check([](const TextScreen& s) { EXPECT_EQ(Hint(s), kSaveHint); });
  QuitAndExpectOk(console);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), ColorFileOf(mine));
  EXPECT_EQ(console.Beeps(), 3);
}

// A file nobody may touch: the confirmed S fails as any save does, and S
// once more tries again without asking.
TEST_F(UnreadFile, AConfirmedSaveThatFailsIsTriedAgainByS) {
  WriteBytes("Kelvar.Col", ColorFileOf(DistinctSet(4)));
  ASSERT_EQ(chmod("Kelvar.Col", 0), 0);
  PermissionBitsBind bind;
  if (!bind.Binds()) GTEST_SKIP() << "root cannot give up its capabilities here";
  console.Check([&](const TextScreen& s) { EXPECT_EQ(Hint(s), kNotRead); });
  Press(console, kS).Check([&](const TextScreen& s) { EXPECT_EQ(Hint(s), kReplace); });
  Press(console, kS).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), HintOf("S= SAVE FAILED: Permission denied"));
    ASSERT_EQ(chmod("Kelvar.Col", 0600), 0);
  });
  Press(console, kS).Check([&](const TextScreen& s) { EXPECT_EQ(Hint(s), kSaveHint); });
  QuitAndExpectOk(console);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), DefaultColorFileBytes());
}

// A read that fails part way (an I/O error; /proc/self/mem is a regular
// file whose first page is never mapped): named, and the first S writes
// nothing.
TEST_F(UnreadFile, AnIoErrorIsNamedToo) {
  if (!MakeSymlink("/proc/self/mem", "Kelvar.Col")) GTEST_SKIP() << kNoSymlinks;
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(Hint(s), HintOf("Kelvar.Col not read: " + std::string(std::strerror(EIO))));
  });
  Press(console, kS).Check([](const TextScreen& s) { EXPECT_EQ(Hint(s), kReplace); });
  QuitAndExpectOk(console);
  EXPECT_EQ(console.Beeps(), 1);
}

// Two spellings of the name and none exact: neither is read, the hint
// says which clash, and S again makes the exact name beside them.
TEST_F(UnreadFile, ClashingSpellingsAreNamedAndLeftAlone) {
  WriteBytes("KELVAR.COL", ColorFileOf(DistinctSet(5)));
  WriteBytes("kelvar.col", ColorFileOf(DistinctSet(6)));
  console.Check([](const TextScreen& s) {
    EXPECT_EQ(Hint(s), HintOf("Kelvar.Col not read: KELVAR.COL and kelvar.col clash"));
  });
  Press(console, kS).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), HintOf("S again saves these colours as another file, Kelvar.Col"));
    EXPECT_FALSE(Exists("Kelvar.Col"));
  });
  Press(console, kS).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), kSaveHint);
    EXPECT_EQ(ReadBytes("Kelvar.Col"), DefaultColorFileBytes());
    fs::remove("Kelvar.Col");
    fs::remove("kelvar.col");
  });
  // With one spelling left, L reads it, and S writes back to it at once.
  Press(console, kL).Check([](const TextScreen& s) {
    EXPECT_EQ(Hint(s), kLoadHint);
    EXPECT_EQ(CellText(s, 0, 0), Shown(DistinctSet(5), 0, 0));
  });
  Press(console, kS).Check([](const TextScreen& s) { EXPECT_EQ(Hint(s), kSaveHint); });
  QuitAndExpectOk(console);
  EXPECT_EQ(ReadBytes("KELVAR.COL"), ColorFileOf(DistinctSet(5)));
  EXPECT_FALSE(Exists("Kelvar.Col"));
  EXPECT_EQ(console.Beeps(), 1);
}

// A missing file, one that is no colour file, a folder, a FIFO: nothing to
// lose, so the start is silent and S saves at once.
TEST_F(UnreadFile, NothingToLoseStartsSilently) {
  struct Case {
    const char* what;
    void (*make)();
    bool saves;
  };
  const Case cases[] = {
      {"missing", [] {}, true},
      {"not a colour file", [] { EditorTest::WriteBytes("Kelvar.Col", Bytes(116, 'x')); }, true},
      {"a folder", [] { fs::create_directory("Kelvar.Col"); }, false},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("Kelvar.Col", 0644), 0); }, false},
      {"one other spelling that is a folder", [] { fs::create_directory("KELVAR.COL"); }, true},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path place = fs::path(directory) / ("case" + std::to_string(number++));
    fs::create_directory(place);
    fs::current_path(place);
    c.make();
    HeadlessBackend run;
    InstallConsoleBackend(&run);
    run.Check([](const TextScreen& s) { EXPECT_EQ(Hint(s), kNoHint); });
    Press(run, kS).Check([&](const TextScreen& s) {
      if (c.saves) {
        EXPECT_EQ(Hint(s), kSaveHint);
      }
    });
    QuitAndExpectOk(run);
    EXPECT_EQ(run.Beeps(), c.saves ? 0 : 1);
    InstallConsoleBackend(&console);
  }
}

// What the hint line showed when a save's new content was flushed.
std::string hint_at_the_flush;
int RecordHintAtTheFlush(int fd) {
  if (hint_at_the_flush.empty())
    hint_at_the_flush = Hint(ConsoleScreen());  // S's, not the autosave's
  return fsync(fd);
}

TEST_F(UnreadFile, TheHintSaysSavingBeforeTheSaveIsDone) {
  hint_at_the_flush.clear();
  posix_files::SetFlushForTesting(RecordHintAtTheFlush);
  Press(console, kS).Check([](const TextScreen& s) { EXPECT_EQ(Hint(s), kSaveHint); });
  QuitAndExpectOk(console);
  posix_files::SetFlushForTesting(nullptr);
  EXPECT_EQ(hint_at_the_flush, HintOf("S= Saving your changes to Kelvar.Col..."));
  ASSERT_FALSE(console.Delays().empty());
  EXPECT_EQ(console.Delays().front(), 0u) << "the screen is shown before the save";
}

// Another program holds the file's lock: S waits a moment, then fails with
// that program's process id and writes nothing; once that program is
// gone (killed, its lock file left behind), S saves.
TEST_F(UnreadFile, SWhileAnotherProgramChangesTheFileFailsAndWorksOnceItIsGone) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    alarm(60);
    FileLock lock("Kelvar.Col");
    const char held = lock.ok() ? 'y' : 'n';
    [[maybe_unused]] const ssize_t told = write(ready[1], &held, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  ASSERT_EQ(held, 'y');

  Press(console, kS).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s),
              HintOf("S= SAVE FAILED: being changed by process " + std::to_string(holder)));
    EXPECT_EQ(console.Beeps(), 1);
    EXPECT_FALSE(Exists("Kelvar.Col"));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(Exists(".Kelvar.Col.lock"));
  });
  Press(console, kS).Check([](const TextScreen& s) { EXPECT_EQ(Hint(s), kSaveHint); });
  QuitAndExpectOk(console);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), DefaultColorFileBytes());
  EXPECT_FALSE(Exists(".Kelvar.Col.lock"));
}

}  // namespace

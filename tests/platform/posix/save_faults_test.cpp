// A save that goes wrong half way, by a planted fault or a kill: the flush
// comes before the rename, a failed flush is reported and leaves the old
// file, and a writer killed mid-save leaves no temporary file for good.
// The seams of replace_file.h stop the writer at its flush; both ways of
// making the new file are tried: unnamed (O_TMPFILE) and, as on a file
// system without it, named from the start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "colorset/color_file.h"
#include "colorset/color_set.h"
#include "colorset_tables.h"
#include "editor_fixture.h"
#include "file_checks.h"
#include "platform/posix/replace_file.h"

namespace fs = std::filesystem;

namespace {

enum class Temporary { kUnnamed, kNamed };
void PrintTo(Temporary way, std::ostream* out) {
  *out << (way == Temporary::kUnnamed ? "unnamed" : "named");
}

// Every entry of the working directory and its content ("<dir>" for a
// folder).
std::map<std::string, std::string> Listing() {
  std::map<std::string, std::string> listing;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory()) {
      listing[name] = "<dir>";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      listing[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return listing;
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The lock that a save holds while it runs (FileLock).
const std::string kLockFile = ".Kelvar.Col.lock";

// The names in the working directory that begin with `prefix`, but for
// the save's lock file.
std::vector<std::string> NamesStartingWith(const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& [name, content] : Listing()) {
    if (name.starts_with(prefix) && name != kLockFile) names.push_back(name);
  }
  return names;
}

bool FileSystemHasUnnamedFiles() {
  const int fd = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// A process id that no process has now: a child that has ended and been
// reaped.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

const Bytes kOldContent = {'o', 'l', 'd', '\n'};

class SaveFaults : public EditorTest, public ::testing::WithParamInterface<Temporary> {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    if (GetParam() == Temporary::kUnnamed && !FileSystemHasUnnamedFiles()) {
      GTEST_SKIP() << "this file system makes no unnamed files";
    }
    posix_files::SetUnnamedTemporariesForTesting(GetParam() == Temporary::kUnnamed);
  }
  void TearDown() override {
    posix_files::SetFlushForTesting(nullptr);
    posix_files::SetUnnamedTemporariesForTesting(true);
    EditorTest::TearDown();
  }
};

// What the flush saw when it ran.
struct AtTheFlush {
  int calls = 0;
  std::string target;                    // Kelvar.Col's content then
  std::string flushed;                   // the content of the file being flushed
  std::vector<std::string> temporaries;  // the dot files of the folder then
};
AtTheFlush at_the_flush;

int RecordingFlush(int fd) {
  ++at_the_flush.calls;
  std::ifstream target(kColorFileName, std::ios::binary);
  at_the_flush.target = std::string(std::istreambuf_iterator<char>(target), {});
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  std::ifstream flushed(self, std::ios::binary);
  at_the_flush.flushed = std::string(std::istreambuf_iterator<char>(flushed), {});
  at_the_flush.temporaries = NamesStartingWith(".");
  return fsync(fd);
}

TEST_P(SaveFaults, TheNewContentIsFlushedWholeBeforeItTakesTheOldFilesPlace) {
  WriteBytes(kColorFileName, kOldContent);
  at_the_flush = {};
  posix_files::SetFlushForTesting(RecordingFlush);
  gColorSet = DistinctSet(2);
  const SaveResult result = Save(kColorFileName);
  EXPECT_TRUE(result.ok) << result.why;
  EXPECT_EQ(at_the_flush.calls, 1);
  EXPECT_EQ(at_the_flush.target, Text(kOldContent)) << "renamed before the flush";
  EXPECT_EQ(at_the_flush.flushed, Text(ColorFileOf(DistinctSet(2))));
  if (GetParam() == Temporary::kUnnamed) {
    EXPECT_TRUE(at_the_flush.temporaries.empty()) << "the new file had a name already";
  } else {
    ASSERT_EQ(at_the_flush.temporaries.size(), 1u);
    EXPECT_TRUE(
        at_the_flush.temporaries[0].starts_with(".Kelvar.Col." + std::to_string(getpid()) + "."))
        << at_the_flush.temporaries[0];
  }
  EXPECT_EQ(
      Listing(),
      (std::map<std::string, std::string>{{kColorFileName, Text(ColorFileOf(DistinctSet(2)))}}));
}

int FailingFlush(int) {
  errno = EIO;
  return -1;
}

TEST_P(SaveFaults, AFailedFlushIsReportedAndLeavesTheOldFileAsItWas) {
  struct Case {
    const char* what;
    bool old_file;
  };
  for (const Case c : {Case{"over an old file", true}, Case{"no file yet", false}}) {
    SCOPED_TRACE(c.what);
    fs::remove(kColorFileName);
    if (c.old_file) WriteBytes(kColorFileName, kOldContent);
    const auto before = Listing();
    posix_files::SetFlushForTesting(FailingFlush);
    gColorSet = DistinctSet(3);
    const SaveResult result = Save(kColorFileName);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.why, std::strerror(EIO));
    EXPECT_EQ(Listing(), before);
    EXPECT_EQ(gColorSet, DistinctSet(3));

    posix_files::SetFlushForTesting(nullptr);
    EXPECT_TRUE(Save(kColorFileName).ok) << "the next save";
    EXPECT_EQ(ReadBytes(kColorFileName), ColorFileOf(DistinctSet(3)));
  }
}

// A file with other hard links is written in place, without the
// all-or-nothing guarantee; its failed flush is still reported.
TEST_P(SaveFaults, AFailedFlushInPlaceIsReported) {
  WriteBytes(kColorFileName, kOldContent);
  fs::create_hard_link(kColorFileName, "other-name");
  posix_files::SetFlushForTesting(FailingFlush);
  const SaveResult result = Save(kColorFileName);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.why, std::strerror(EIO));
  EXPECT_EQ(fs::hard_link_count(kColorFileName), 2u);
}

// The writer's side of a pipe: the flush says it is there and waits to be
// killed.
int flush_signal_fd = -1;
int FlushThenWaitForTheKill(int fd) {
  fsync(fd);
  const char byte = 'F';
  [[maybe_unused]] const ssize_t ignored = write(flush_signal_fd, &byte, 1);
  for (;;) pause();
}

// Starts a save of DistinctSet(4) over Kelvar.Col in a child process and
// kills it with SIGKILL at its flush; returns the child's id.
pid_t KillASaveAtItsFlush() {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    alarm(30);
    close(pipe_fds[0]);
    flush_signal_fd = pipe_fds[1];
    posix_files::SetFlushForTesting(FlushThenWaitForTheKill);
    gColorSet = DistinctSet(4);
    Save(kColorFileName);
    _exit(1);
  }
  close(pipe_fds[1]);
  char byte = 0;
  EXPECT_EQ(read(pipe_fds[0], &byte, 1), 1) << "the child did not reach its flush";
  close(pipe_fds[0]);
  kill(child, SIGKILL);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  return child;
}

TEST_P(SaveFaults, AWriterKilledMidSaveLeavesTheOldFileAndNoTemporaryAfterTheNextSave) {
  WriteBytes(kColorFileName, kOldContent);
  const pid_t writer = KillASaveAtItsFlush();
  const std::vector<std::string> left = NamesStartingWith(".");
  if (GetParam() == Temporary::kUnnamed) {
    EXPECT_TRUE(left.empty()) << left[0];
  } else {
    // What the next save has to clear away.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".Kelvar.Col." + std::to_string(writer) + ".")) << left[0];
  }
  EXPECT_EQ(ReadBytes(kColorFileName), kOldContent);
  // Its lock file stays, and holds nothing: the next save takes it over.
  EXPECT_TRUE(fs::exists(kLockFile));

  gColorSet = DistinctSet(5);
  ASSERT_TRUE(Save(kColorFileName).ok);
  EXPECT_EQ(
      Listing(),
      (std::map<std::string, std::string>{{kColorFileName, Text(ColorFileOf(DistinctSet(5)))}}));
}

// Which leftovers a save clears away: only the target's own temporary
// files whose writer is gone. A running writer keeps its file, and so does
// anything whose writer the name does not tell.
TEST_P(SaveFaults, ASaveRemovesOnlyTheTargetsTemporariesWhoseWriterIsGone) {
  const pid_t running = fork();
  if (running == 0) {
    alarm(30);
    for (;;) pause();
  }
  const std::string gone = std::to_string(EndedProcess());
  const std::string alive = std::to_string(running);
  const std::string self = std::to_string(getpid());
  struct Leftover {
    std::string name;
    bool removed;
  };
  const Leftover leftovers[] = {
      {".Kelvar.Col." + gone + ".aB3xY9", true},
      {".Kelvar.Col." + self + ".aB3xY9", true},  // an earlier process of this id
      {".Kelvar.Col." + alive + ".aB3xY9", false},
      {".AutoSave.Col." + gone + ".aB3xY9", false},  // another file's
      {".Kelvar.Col.aB3xY9", false},                 // no writer named
      {".Kelvar.Col." + gone + ".aB3", false},
      {".Kelvar.Col." + gone + ".aB3xY9.bak", false},
      {".Kelvar.Col.x" + gone + ".aB3xY9", false},
      {"Kelvar.Col." + gone + ".aB3xY9", false},
  };
  for (const Leftover& leftover : leftovers) WriteBytes(leftover.name, kOldContent);
  fs::create_directory(".Kelvar.Col." + gone + ".dirABC");

  ASSERT_TRUE(Save(kColorFileName).ok);
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  for (const Leftover& leftover : leftovers) {
    EXPECT_EQ(Exists(leftover.name), !leftover.removed) << leftover.name;
  }
  EXPECT_TRUE(fs::is_directory(".Kelvar.Col." + gone + ".dirABC"));
  EXPECT_EQ(ReadBytes(kColorFileName), DefaultColorFileBytes());
}

INSTANTIATE_TEST_SUITE_P(Temporaries, SaveFaults,
                         ::testing::Values(Temporary::kUnnamed, Temporary::kNamed),
                         [](const ::testing::TestParamInfo<Temporary>& info) {
                           return info.param == Temporary::kUnnamed ? "Unnamed" : "Named";
                         });

}  // namespace

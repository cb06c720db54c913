// Save replaces a file only once the new one is complete: whatever fails,
// and whenever the program dies, the old file or the new one is there,
// never a mixture, a missing file or a stray temporary.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "colorset/color_file.h"
#include "colorset/color_set.h"
#include "colorset_tables.h"
#include "editor_fixture.h"
#include "file_checks.h"
#include "platform/posix/replace_file.h"

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string>;

// Every entry below the working directory: type, mode and content.
Snapshot TakeSnapshot() {
  Snapshot snapshot;
  // The iterator lists links but does not descend through them, so a link to a directory appears
  // as one entry and a link to itself cannot make the walk loop.
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    const std::string name = entry.path().lexically_relative(".").string();
    struct stat status;
    // lstat describes a link itself, where stat would follow it and fail on a dangling or looping
    // one.
    EXPECT_EQ(lstat(entry.path().c_str(), &status), 0) << name;
    // st_mode holds the type bits as well as the permissions, so a file turned into a link or a
    // directory also changes the snapshot. Only regular files are opened below: opening a FIFO to
    // read would block without a writer.
    std::string what = std::to_string(status.st_mode);
    if (S_ISLNK(status.st_mode)) {
      what += " -> " + fs::read_symlink(entry.path()).string();
    } else if (S_ISREG(status.st_mode)) {
      std::ifstream in(entry.path(), std::ios::binary);
      what += " " + std::string(std::istreambuf_iterator<char>(in), {});
    }
    snapshot[name] = what;
  }
  return snapshot;
}

// A leading dot is what marks a temporary here, so a test must not give its own files such names.
// The search goes into subdirectories because a save through a link may work in the target's
// folder.
bool AnyTemporaryLeft() {
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    if (entry.path().filename().string().starts_with(".")) return true;
  }
  return false;
}

// The message is copied at once, since a later strerror call may overwrite its buffer. The cut to
// 36 characters matches the limit that the failure test checks.
std::string Why(int error) { return std::string(std::strerror(error)).substr(0, 36); }

class UmaskFor {
 public:
  // umask returns the mask it replaces, which is the only way to learn it; the destructor puts it
  // back because the mask belongs to the whole process.
  explicit UmaskFor(mode_t mask) : old_(umask(mask)) {}
  ~UmaskFor() { umask(old_); }

 private:
  mode_t old_;
};

// No file may grow past 0 bytes, and writing past the limit fails with
// EFBIG instead of killing the process.
class NoFileGrowth {
 public:
  NoFileGrowth() {
    // Ignored before the limit drops, because the default action of SIGXFSZ ends the process.
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    rlimit limit = old_limit_;
    // Only the soft limit goes to 0. The hard limit stays, so the destructor may raise the soft
    // one again without privileges.
    limit.rlim_cur = 0;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~NoFileGrowth() {
    // The limit goes back before the signal handler, so that at no moment a write could meet the
    // zero limit with the default action in force.
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_limit_{};
  sighandler_t old_handler_{};
};

const Bytes kOldContent = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e', '\n'};

using AtomicSaveTest = EditorTest;

// Each case gets a folder of its own, where its setup builds the obstacle. The snapshots before
// and after the save must be equal, which covers content, modes, link targets and stray files at
// once.
TEST_F(AtomicSaveTest, AFailedSaveLeavesEverythingAsItWas) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    const char* path;
    std::string why;
    bool no_file_growth = false;
  };
  const Case cases[] = {
      {"files may not grow", [] { EditorTest::WriteBytes("Kelvar.Col", kOldContent); },
       "Kelvar.Col", Why(EFBIG), true},
      {"files may not grow, no old file", [] {}, "AutoSave.Col", Why(EFBIG), true},
      {"a directory of that name",
       [] {
         // The file inside lets the snapshot show that the directory kept its content, not just
         // its name.
         fs::create_directory("AutoSave.Col");
         EditorTest::WriteBytes("AutoSave.Col/inside", kOldContent);
       },
       "AutoSave.Col", Why(EISDIR)},
      {"a link to a directory",
       [] {
         fs::create_directory("colours");
         fs::create_symlink("colours", "Kelvar.Col");
       },
       "Kelvar.Col", "link to colours: " + Why(EISDIR)},
      {"a file where the directory must be", [] { EditorTest::WriteBytes("sub", kOldContent); },
       "sub/Kelvar.Col", Why(ENOTDIR)},
      {"no such directory", [] {}, "missing/Kelvar.Col", Why(ENOENT)},
      {"a link into a folder that is gone",
       [] { fs::create_symlink("gone/colours.col", "Kelvar.Col"); }, "Kelvar.Col",
       "link to gone/colours.col: " + Why(ENOENT)},
      {"a link to itself", [] { fs::create_symlink("Kelvar.Col", "Kelvar.Col"); }, "Kelvar.Col",
       Why(ELOOP)},
      {"a FIFO of that name", [] { ASSERT_EQ(mkfifo("Kelvar.Col", 0644), 0); }, "Kelvar.Col",
       "Not a regular file"},
      {"no name", [] {}, "", Why(ENOENT)},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built from the fixture's directory, since the current one is still the previous case's
    // folder.
    const fs::path place = fs::path(directory) / ("case" + std::to_string(number++));
    fs::create_directory(place);
    fs::current_path(place);
    c.setup();
    const Snapshot before = TakeSnapshot();
    gColorSet = DistinctSet(1);
    SaveResult result;
    if (c.no_file_growth) {
      // The limit covers this whole process, so it lives only around the save: the setup before it
      // must still be able to write files.
      NoFileGrowth limit;
      result = Save(c.path);
    } else {
      result = Save(c.path);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.why, c.why);
    // The system's words are cut to fit the hint line; a link's target is
    // named before them.
    const std::size_t words = result.why.rfind(": ");
    // For "link to colours: Is a directory" the last ": " is at 15, so 17 characters are taken off
    // the 31 and the remaining 14 are measured. Without a prefix the whole text counts.
    EXPECT_LE(result.why.size() - (words == std::string::npos ? 0 : words + 2), 36u);
    EXPECT_EQ(TakeSnapshot(), before);
    // A failed save must leave the colours in memory alone too, so that the user can try again.
    EXPECT_EQ(gColorSet, DistinctSet(1));
  }
}

TEST_F(AtomicSaveTest, SaveReplacesAnExistingFileWithoutAsking) {
  // The filler is foreign to the colour format, so any of it that survived the save would break
  // the comparison with the default bytes.
  WriteBytes(kColorFileName, Bytes(500, 0xAA));
  ASSERT_TRUE(Save(kColorFileName).ok);
  EXPECT_EQ(ReadBytes(kColorFileName), DefaultColorFileBytes());
  gColorSet.sGLOBFCName = 4;
  const SaveResult again = Save(kColorFileName);
  EXPECT_TRUE(again.ok);
  EXPECT_EQ(again.why, "");
  // Byte 32 is where the changed sGLOBFCName shows up, which proves that the second save wrote the
  // new value over the first file.
  EXPECT_EQ(ReadBytes(kColorFileName)[32], 4);
  EXPECT_FALSE(AnyTemporaryLeft());
}

// A new file gets 0666 without the umask's bits: 022 gives 0644 and 077 gives 0600. An existing
// file's mode is kept whatever the umask: 0664 under 022 stays 0664, though a newly created file
// could not get the group write bit.
TEST_F(AtomicSaveTest, ANewFileGetsTheUsualModeAndAnOldOneKeepsItsOwn) {
  struct Case {
    mode_t umask;
    int old_mode;  // -1: no file yet
    mode_t expected;
  };
  const Case cases[] = {
      {022, -1, 0644},   {077, -1, 0600},   {0, -1, 0666},     {022, 0600, 0600},
      {022, 0664, 0664}, {077, 0644, 0644}, {022, 0640, 0640}, {0, 0700, 0700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << std::oct << "umask " << c.umask << ", old mode " << c.old_mode);
    // Clears the file of the previous case; removing a missing one is no error.
    fs::remove(kAutoSaveFileName);
    if (c.old_mode >= 0) {
      WriteBytes(kAutoSaveFileName, kOldContent);
      // Set with chmod because the mode given at creation would be reduced by the umask.
      ASSERT_EQ(chmod(kAutoSaveFileName, static_cast<mode_t>(c.old_mode)), 0);
    }
    UmaskFor mask(c.umask);
    ASSERT_TRUE(Save(kAutoSaveFileName).ok);
    EXPECT_EQ(ModeOf(kAutoSaveFileName), c.expected);
    EXPECT_EQ(ReadBytes(kAutoSaveFileName), DefaultColorFileBytes());
  }
  EXPECT_FALSE(AnyTemporaryLeft());
}

// Writing in place could not open it either; only root may.
TEST_F(AtomicSaveTest, AReadOnlyFileIsReplacedOnlyByWhoMayWriteIt) {
  WriteBytes(kColorFileName, kOldContent);
  ASSERT_EQ(chmod(kColorFileName, 0444), 0);
  const SaveResult result = Save(kColorFileName);
  // Root passes the permission check that stops other users, so the expected outcome depends on
  // who runs the test.
  if (geteuid() == 0) {
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(ReadBytes(kColorFileName), DefaultColorFileBytes());
  } else {
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.why, Why(EACCES));
    EXPECT_EQ(ReadBytes(kColorFileName), kOldContent);
  }
  EXPECT_EQ(ModeOf(kColorFileName), 0444u);
  EXPECT_FALSE(AnyTemporaryLeft());
}

// The link must keep its text and the file at its end must get the new bytes, whichever way the
// path leads there. A save that renamed over the link would turn it into a regular file and leave
// the target old.
TEST_F(AtomicSaveTest, ALinkStaysALinkAndItsTargetGetsTheNewContent) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& here)> setup;
    const char* path;
    const char* link;
    const char* target;  // relative to the working directory
  };
  const Case cases[] = {
      {"relative link", [](const fs::path&) { fs::create_symlink("data/real.Col", "Kelvar.Col"); },
       "Kelvar.Col", "Kelvar.Col", "data/real.Col"},
      {"absolute link",
       [](const fs::path& here) { fs::create_symlink(here / "data/real.Col", "Kelvar.Col"); },
       "Kelvar.Col", "Kelvar.Col", "data/real.Col"},
      {"chain of links",
       [](const fs::path&) {
         fs::create_symlink("data/real.Col", "middle");
         fs::create_symlink("middle", "Kelvar.Col");
       },
       "Kelvar.Col", "Kelvar.Col", "data/real.Col"},
      {"link in a subdirectory, relative to it",
       [](const fs::path&) {
         // The link text counts from the link's own folder. Taken from the working directory,
         // "../data" would lie outside the case's folder.
         fs::create_directory("sub");
         fs::create_symlink("../data/real.Col", "sub/Kelvar.Col");
       },
       "sub/Kelvar.Col", "sub/Kelvar.Col", "data/real.Col"},
      {"link through a linked directory",
       [](const fs::path&) {
         fs::create_directory_symlink("data", "linked");
         fs::create_symlink("linked/real.Col", "Kelvar.Col");
       },
       "Kelvar.Col", "Kelvar.Col", "data/real.Col"},
      {"dangling link names the file to create",
       [](const fs::path&) { fs::create_symlink("data/new.Col", "AutoSave.Col"); }, "AutoSave.Col",
       "AutoSave.Col", "data/new.Col"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path place = fs::path(directory) / ("case" + std::to_string(number++));
    fs::create_directories(place / "data");
    fs::current_path(place);
    WriteBytes("data/real.Col", kOldContent);
    // 0640 differs from the 0644 a new file gets under umask 022, so a lost mode would show.
    ASSERT_EQ(chmod("data/real.Col", 0640), 0);
    c.setup(place);
    const fs::path link_text = fs::read_symlink(c.link);

    const SaveResult result = Save(c.path);
    EXPECT_TRUE(result.ok) << result.why;
    // Fatal on failure, because read_symlink throws on something that is not a link.
    ASSERT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(fs::read_symlink(c.link), link_text);
    EXPECT_EQ(ReadBytes(c.target), DefaultColorFileBytes());
    // The dangling link's target did not exist before the save, so it has no earlier mode to keep.
    if (std::string(c.target) == "data/real.Col") {
      EXPECT_EQ(ModeOf(c.target), 0640u);
    }
    EXPECT_FALSE(AnyTemporaryLeft());
  }
}

// As the kernel's protected_symlinks rule for open(2): in a folder that
// everyone may write and that has the sticky bit (as /tmp), a link is
// followed only when it is the user's own or the folder owner's. Another
// user's link there could otherwise make a save replace any file the user
// may write.
TEST_F(AtomicSaveTest, AnotherUsersLinkInAStickySharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  constexpr uid_t kOther = 65534;
  struct Case {
    const char* what;
    mode_t folder_mode;
    uid_t folder_owner, link_owner;
    bool followed;
  };
  const Case cases[] = {
      {"another user's link in a sticky shared folder", 01777, 0, kOther, false},
      {"the user's own link there", 01777, 0, 0, true},
      {"the folder owner's link there", 01777, kOther, kOther, true},
      {"another user's link in a shared folder without the sticky bit", 0777, 0, kOther, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("precious", kOldContent);
    // Removes the folder with the previous case's link, owner and mode.
    fs::remove_all("shared");
    fs::create_directory("shared");
    // create_directory applies the umask, so the shared write bits need an explicit chmod. The -1
    // given as group to chown and lchown leaves the group unchanged.
    ASSERT_EQ(chmod("shared", c.folder_mode), 0);
    ASSERT_EQ(chown("shared", c.folder_owner, static_cast<gid_t>(-1)), 0);
    fs::create_symlink(fs::current_path() / "precious", "shared/AutoSave.Col");
    // lchown changes the owner of the link itself; chown would follow it and give away "precious".
    ASSERT_EQ(lchown("shared/AutoSave.Col", c.link_owner, static_cast<gid_t>(-1)), 0);

    const SaveResult result = Save("shared/AutoSave.Col");
    EXPECT_EQ(result.ok, c.followed) << result.why;
    if (!c.followed) {
      EXPECT_EQ(result.why, Why(EACCES));
    }
    EXPECT_TRUE(fs::is_symlink("shared/AutoSave.Col"));
    EXPECT_EQ(ReadBytes("precious"), c.followed ? DefaultColorFileBytes() : kOldContent);
    EXPECT_FALSE(AnyTemporaryLeft());
  }
}

// Renaming over a device would replace the device itself.
TEST_F(AtomicSaveTest, ALinkToACharacterDeviceIsWrittenThrough) {
  const char* device = "/dev/null";
  if (geteuid() == 0) {  // root could replace /dev/null: use a private one
    // Device 1, 3 is the null device on Linux. Even root may be refused mknod, for instance in a
    // container, and then the test is skipped.
    if (mknod("null", S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device";
    device = "null";
  }
  fs::create_symlink(device, kAutoSaveFileName);
  const SaveResult result = Save(kAutoSaveFileName);
  EXPECT_TRUE(result.ok) << result.why;
  EXPECT_TRUE(fs::is_symlink(kAutoSaveFileName));
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_FALSE(AnyTemporaryLeft());
}

// A saver killed at random moments, with the new file unnamed until it is
// complete and, as on a file system without that, named from the start:
// each time the file holds one complete set or the other, and the next save
// leaves no temporary file behind.
TEST_F(AtomicSaveTest, AKillAtAnyMomentLeavesTheOldFileOrTheNewAndNoTemporary) {
  const ColorSet first = DistinctSet(1);
  const ColorSet second = DistinctSet(-1000);
  gColorSet = first;
  ASSERT_TRUE(Save(kColorFileName).ok);
  // Reference bytes come from two undisturbed saves; every file found after a kill must equal one
  // of them.
  const Bytes first_bytes = ReadBytes(kColorFileName);
  gColorSet = second;
  ASSERT_TRUE(Save(kColorFileName).ok);
  const Bytes second_bytes = ReadBytes(kColorFileName);

  // The fixed seed repeats the same delays in each run, though where a kill lands still depends on
  // scheduling.
  std::mt19937 random(7);
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    // Set before the fork, so that the child inherits the choice.
    posix_files::SetUnnamedTemporariesForTesting(unnamed);
    for (int round = 0; round < 25; ++round) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // Ends the child after 30 seconds should the parent stop before killing it; the loop below
        // has no exit.
        alarm(30);
        for (int i = 0;; ++i) {
          gColorSet = i % 2 ? first : second;
          Save(kColorFileName);
        }
      }
      // Waits 0 to 3999 microseconds, so kills fall at varying points of the child's repeated
      // saves.
      usleep(static_cast<useconds_t>(random() % 4000));
      kill(child, SIGKILL);
      int status = 0;
      // Once the child is reaped it can no longer touch the file, so the read below sees a settled
      // state.
      ASSERT_EQ(waitpid(child, &status, 0), child);
      const Bytes now = ReadBytes(kColorFileName);
      ASSERT_TRUE(now == first_bytes || now == second_bytes)
          << "round " << round << ": " << now.size() << " bytes";
    }
    posix_files::SetUnnamedTemporariesForTesting(true);
    // A killed child cannot tidy up after itself, so this save has to clear whatever named
    // temporaries the rounds left.
    ASSERT_TRUE(Save(kColorFileName).ok);
    EXPECT_FALSE(AnyTemporaryLeft());
  }
}

}  // namespace

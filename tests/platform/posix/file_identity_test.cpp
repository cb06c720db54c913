// What a save keeps besides the bytes: extended attributes and POSIX ACLs
// (so the group does not get the mask's bits), the one file behind several
// hard links, and a writable file in a folder its user may not write in.
// Permissions matter here, so each case runs as whoever runs the tests and,
// when that is root, once more as the unprivileged user "nobody".
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "colorset/color_file.h"
#include "colorset/color_set.h"
#include "colorset_tables.h"
#include "file_checks.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

enum class Who { kTestUser, kNobody };
void PrintTo(Who who, std::ostream* out) { *out << (who == Who::kNobody ? "nobody" : "test user"); }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ColourFile(const ColorSet& set) {
  const Bytes bytes = ColorFileOf(set);
  return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> Attribute(const std::string& path, const char* name) {
  char value[4096];
  const ssize_t length = lgetxattr(path.c_str(), name, value, sizeof value);
  if (length < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(length));
}

// A POSIX ACL as the kernel stores it in system.posix_acl_access:
// owner rw, user 4242 rw, owning group r, mask rw, others nothing.
std::string AclWithNamedUser() {
  std::string acl;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) acl += static_cast<char>(v >> (8 * i));
  };
  auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    acl += static_cast<char>(tag);
    acl += static_cast<char>(tag >> 8);
    acl += static_cast<char>(perm);
    acl += static_cast<char>(perm >> 8);
    u32(id);
  };
  constexpr std::uint32_t kNoId = 0xFFFFFFFF;
  u32(2);                 // version
  entry(0x01, 6, kNoId);  // owner
  entry(0x02, 6, 4242);   // a named user
  entry(0x04, 4, kNoId);  // owning group
  entry(0x10, 6, kNoId);  // mask
  entry(0x20, 0, kNoId);  // others
  return acl;
}

ino_t InodeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
}

bool AnyTemporaryIn(const std::string& directory) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename().string().starts_with(".")) return true;
  }
  return false;
}

// A fresh folder that `who` owns (outside the build tree, so that "nobody"
// can reach it), removed afterwards.
class Folder {
 public:
  explicit Folder(Who who) {
    char name[] = "/tmp/huecrafterium-files-XXXXXX";
    path_ = mkdtemp(name);
    chmod(path_.c_str(), 0755);
    if (who == Who::kNobody) {
      EXPECT_EQ(chown(path_.c_str(), kNobody, kNogroup), 0);
    }
  }
  ~Folder() {
    chmod(path_.c_str(), 0755);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs `body` in `folder` as `who`: in this process for the test user, in a
// child that has become "nobody" otherwise. `body` returns what went wrong,
// or nothing.
std::string RunAs(Who who, const Folder& folder, const std::function<std::string()>& body) {
  const fs::path before = fs::current_path();
  if (who == Who::kTestUser) {
    fs::current_path(folder.path());
    const std::string problem = body();
    fs::current_path(before);
    return problem;
  }
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    std::string problem;
    if (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(kNobody) != 0) {
      problem = "cannot become nobody";
    } else if (chdir(folder.path().c_str()) != 0) {
      problem = "cannot enter the folder";
    } else {
      problem = body();
    }
    [[maybe_unused]] const ssize_t ignored = write(report[1], problem.data(), problem.size());
    _exit(0);
  }
  close(report[1]);
  std::string problem;
  char bytes[512];
  for (ssize_t got; (got = read(report[0], bytes, sizeof bytes)) > 0;) {
    problem.append(bytes, static_cast<std::size_t>(got));
  }
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return problem;
}

std::string SaveAs(const ColorSet& set) {
  gColorSet = set;
  const SaveResult saved = Save(kColorFileName);
  return saved.ok ? "" : "save failed: " + saved.why;
}

class FileIdentity : public ::testing::TestWithParam<Who> {
 protected:
  void SetUp() override {
    if (GetParam() == Who::kNobody && geteuid() != 0) {
      GTEST_SKIP() << "only root can run a case as the user nobody";
    }
  }
  void TearDown() override { gColorSet = ColorSet{}; }
};

TEST_P(FileIdentity, SaveKeepsExtendedAttributesAndTheAcl) {
  Folder folder(GetParam());
  const std::string file = folder.File(kColorFileName);
  const std::string acl = AclWithNamedUser();
  const std::string problem = RunAs(GetParam(), folder, [&]() -> std::string {
    WriteText(kColorFileName, "old colours");
    if (setxattr(kColorFileName, "user.kelvar.note", "blue days", 9, 0) != 0) {
      return "skip: " + std::string(std::strerror(errno));
    }
    if (setxattr(kColorFileName, "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
      return "skip: " + std::string(std::strerror(errno));
    }
    return SaveAs(DistinctSet(2));
  });
  if (problem.starts_with("skip: ")) {
    GTEST_SKIP() << "this file system takes no user attributes or ACLs (" << problem << ")";
  }
  ASSERT_EQ(problem, "");
  EXPECT_EQ(ReadText(file), ColourFile(DistinctSet(2)));
  EXPECT_EQ(Attribute(file, "user.kelvar.note"), "blue days");
  EXPECT_EQ(Attribute(file, "system.posix_acl_access"), acl);
  EXPECT_EQ(ModeOf(file), 0660u) << "owner rw, mask rw, others nothing";
  EXPECT_FALSE(AnyTemporaryIn(folder.path()));
}

TEST_P(FileIdentity, AHardLinkedFileStaysOneFileUnderAllItsNames) {
  Folder folder(GetParam());
  const std::string file = folder.File(kColorFileName);
  const std::string other = folder.File("finance/colours.col");
  const std::string problem = RunAs(GetParam(), folder, [&]() -> std::string {
    fs::create_directory("finance");
    WriteText(kColorFileName, std::string(300, 'o'));  // longer than a colour file
    fs::create_hard_link(kColorFileName, "finance/colours.col");
    return SaveAs(DistinctSet(4));
  });
  ASSERT_EQ(problem, "");
  EXPECT_EQ(InodeOf(file), InodeOf(other));
  EXPECT_EQ(fs::hard_link_count(file), 2u);
  EXPECT_EQ(ReadText(other), ColourFile(DistinctSet(4)));
  EXPECT_FALSE(AnyTemporaryIn(folder.path()));
}

// A shared folder of the finance product's files: the folder is closed,
// the file is open to its user. Root may write anywhere, so that case runs
// only as nobody.
TEST_P(FileIdentity, AWritableFileInAClosedFolderIsWrittenInPlace) {
  if (GetParam() == Who::kTestUser && geteuid() == 0) {
    GTEST_SKIP() << "root may create files in any folder";
  }
  Folder folder(GetParam());
  const std::string file = folder.File(kColorFileName);
  const std::string problem = RunAs(GetParam(), folder, [&]() -> std::string {
    WriteText(kColorFileName, std::string(300, 'o'));
    chmod(".", 0555);
    return SaveAs(DistinctSet(6));
  });
  ASSERT_EQ(problem, "");
  EXPECT_EQ(ReadText(file), ColourFile(DistinctSet(6)));
  EXPECT_FALSE(AnyTemporaryIn(folder.path()));

  // The autosave, a new file, still cannot be made there.
  const std::string refused = RunAs(GetParam(), folder, [] {
    const SaveResult saved = Save(kAutoSaveFileName);
    return saved.ok ? std::string("saved") : saved.why;
  });
  EXPECT_EQ(refused, std::string(std::strerror(EACCES)));
}

INSTANTIATE_TEST_SUITE_P(Users, FileIdentity, ::testing::Values(Who::kTestUser, Who::kNobody),
                         [](const auto& info) {
                           return std::string(info.param == Who::kNobody ? "AsNobody"
                                                                         : "AsTestUser");
                         });

}  // namespace

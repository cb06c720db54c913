// Saving on Windows: the old file stays whole on every failure, names are
// case-insensitive and keep their spelling, any folder name works.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

class FileReplacement : public EditorTest {
 protected:
  // Every name in the working folder, as the disk spells it.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static SaveResult Replace(const char* path, const Bytes& bytes) {
    return ReplaceFileAtomically(path, bytes.data(), bytes.size());
  }
};

const Bytes kOld(116, 0x11);
const Bytes kNew(116, 0x22);

TEST_F(FileReplacement, NewFileAndReplacedFileHoldExactlyTheNewBytes) {
  ASSERT_TRUE(Replace("Kelvar.Col", kOld).ok);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), kOld);
  WriteBytes("Kelvar.Col", Bytes(300, 0x33));
  ASSERT_TRUE(Replace("Kelvar.Col", kNew).ok);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), kNew);
  EXPECT_EQ(Names(), std::vector<std::string>{"Kelvar.Col"});
}

// The lookup of the name's spelling on the disk takes '*' and '?' as
// themselves: a save under such a name never goes to a file that the
// pattern would match, nor to one whose short name it is.
TEST_F(FileReplacement, WildcardsAndShortNamesNeverNameAnotherFile) {
  for (const char* name : {"Kel*.Col", "Kelvar.C?l", "*", "KELVAR~1.COL"}) {
    for (const std::string& old : Names()) fs::remove(old);
    WriteBytes("Kelvar.Col", kOld);
    WriteBytes("Kelvarnstoke.Col", kOld);
    Replace(name, kNew);
    EXPECT_EQ(ReadBytes("Kelvar.Col"), kOld) << name;
    EXPECT_EQ(ReadBytes("Kelvarnstoke.Col"), kOld) << name;
    EXPECT_EQ(FindFileIgnoringCase(name), name);
  }
}

// A process of this test program, held suspended (it runs nothing) until
// Stop; its id is a writer that still runs.
struct HeldChild {
  PROCESS_INFORMATION process{};
  HeldChild() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    EXPECT_TRUE(CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                               nullptr, nullptr, &startup, &process));
  }
  void Stop() {
    if (process.hProcess == nullptr) return;
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    process.hProcess = nullptr;
  }
  ~HeldChild() { Stop(); }
  std::string Id() const { return std::to_string(process.dwProcessId); }
};

// A save killed between making its temporary file and putting it in place
// leaves ".<name>.<pid>.XXXXXX" behind. The next save of that name removes
// those whose writer is gone (also one with this process's id: an earlier
// process that had it), and leaves the file of a writer that still runs,
// other names and other files' temporary files alone.
TEST_F(FileReplacement, TemporaryFilesOfEndedSavesAreRemoved) {
  // The running one first: the ended one's id, free again, is no other's.
  HeldChild running;
  HeldChild ended;
  ended.Stop();
  const std::string self = std::to_string(GetCurrentProcessId());
  const std::vector<std::string> left = {".Kelvar.Col." + ended.Id() + ".ABC123",
                                         ".KELVAR.COL." + self + ".QWERTY"};
  const std::vector<std::string> kept = {".Kelvar.Col." + running.Id() + ".ZZZZZZ",
                                         ".Kelvar.Col.notes", ".Kelvar.Col." + ended.Id() + ".AB",
                                         ".Other.Col." + ended.Id() + ".ABC123"};
  WriteBytes("Kelvar.Col", kOld);
  for (const std::string& name : left) WriteBytes(name, kOld);
  for (const std::string& name : kept) WriteBytes(name, kOld);
  ASSERT_TRUE(Replace("Kelvar.Col", kNew).ok);
  std::vector<std::string> expected = kept;
  expected.push_back("Kelvar.Col");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), kNew);
}

TEST_F(FileReplacement, AnyCaseNamesTheSameFileAndTheDiskSpellingStays) {
  struct Case {
    const char* on_disk;
    const char* saved_as;
  };
  for (const Case& c : {Case{"KELVAR.COL", "Kelvar.Col"}, Case{"kelvar.col", "Kelvar.Col"},
                        Case{"Kelvar.Col", "KELVAR.COL"}}) {
    for (const std::string& name : Names()) fs::remove(name);
    WriteBytes(c.on_disk, kOld);
    const SaveResult saved = Replace(c.saved_as, kNew);
    ASSERT_TRUE(saved.ok) << saved.why;
    EXPECT_EQ(Names(), std::vector<std::string>{c.on_disk}) << c.saved_as;
    EXPECT_EQ(ReadBytes(c.on_disk), kNew) << c.on_disk;
    Bytes loaded(116);
    EXPECT_EQ(ReadFileStart(c.saved_as, loaded.data(), loaded.size()).count, 116u);
    EXPECT_EQ(loaded, kNew);
  }
}

TEST_F(FileReplacement, AReadOnlyFileStaysAsItWas) {
  WriteBytes("Kelvar.Col", kOld);
  ASSERT_TRUE(SetFileAttributesW(L"Kelvar.Col", FILE_ATTRIBUTE_READONLY));
  const SaveResult saved = Replace("Kelvar.Col", kNew);
  SetFileAttributesW(L"Kelvar.Col", FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.why, "Permission denied");
  EXPECT_EQ(ReadBytes("Kelvar.Col"), kOld);
  EXPECT_EQ(Names(), std::vector<std::string>{"Kelvar.Col"});
}

TEST_F(FileReplacement, AFileAnotherProgramHoldsOpenStaysAsItWas) {
  WriteBytes("Kelvar.Col", kOld);
  // Opened without sharing, as an editor that locks its file does.
  const HANDLE held = CreateFileW(L"Kelvar.Col", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const SaveResult saved = Replace("Kelvar.Col", kNew);
  CloseHandle(held);
  EXPECT_FALSE(saved.ok);
  EXPECT_FALSE(saved.why.empty());
  EXPECT_LE(saved.why.size(), 36u);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), kOld);
  EXPECT_EQ(Names(), std::vector<std::string>{"Kelvar.Col"});
}

TEST_F(FileReplacement, AMissingFolderOrADirectoryIsReportedAndLeavesNothing) {
  const SaveResult missing = Replace("no such folder\\Kelvar.Col", kNew);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.why, "No such file or directory");
  fs::create_directory("AutoSave.Col");
  const SaveResult directory = Replace("AutoSave.Col", kNew);
  EXPECT_FALSE(directory.ok);
  EXPECT_EQ(directory.why, "Is a directory");
  EXPECT_EQ(Names(), std::vector<std::string>{"AutoSave.Col"});
}

TEST_F(FileReplacement, AFolderWithANonAsciiNameWorks) {
  const fs::path folder = fs::path(L"Farben \u00e4\u00f6\u00fc \u65e5\u672c");
  fs::create_directory(folder);
  fs::current_path(folder);
  ASSERT_TRUE(Replace("Kelvar.Col", kOld).ok);
  const SaveResult saved = Replace("Kelvar.Col", kNew);
  ASSERT_TRUE(saved.ok) << saved.why;
  Bytes loaded(116);
  EXPECT_EQ(ReadFileStart("Kelvar.Col", loaded.data(), loaded.size()).count, 116u);
  EXPECT_EQ(loaded, kNew);
  EXPECT_EQ(Names(), std::vector<std::string>{"Kelvar.Col"});
  fs::current_path("..");
  // And through a UTF-8 path that names the folder.
  const std::string utf8 = "Farben \xc3\xa4\xc3\xb6\xc3\xbc \xe6\x97\xa5\xe6\x9c\xac\\Kelvar.Col";
  EXPECT_EQ(ReadFileStart(utf8.c_str(), loaded.data(), loaded.size()).count, 116u);
  EXPECT_TRUE(Replace(utf8.c_str(), kOld).ok);
  fs::current_path(folder);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), kOld);
  fs::current_path("..");
}

// Nothing there to lose: no bytes, and no reason to warn of.
TEST_F(FileReplacement, ReadingADirectoryOrNothingGivesNoBytes) {
  Bytes loaded(116);
  fs::create_directory("Kelvar.Col");
  for (const char* name : {"Kelvar.Col", "missing.col", "no such folder\\Kelvar.Col"}) {
    const FileStart start = ReadFileStart(name, loaded.data(), loaded.size());
    EXPECT_EQ(start.count, 0u) << name;
    EXPECT_EQ(start.unread_why, "") << name;
  }
  EXPECT_EQ(ReadFileStart(nullptr, loaded.data(), loaded.size()).count, 0u);
}

// A file another program holds open without sharing is there but cannot
// be read: the reason says so, in a failed save's words.
TEST_F(FileReplacement, AFileHeldOpenWithoutSharingIsNotReadAndSaysWhy) {
  WriteBytes("Kelvar.Col", kOld);
  const HANDLE held = CreateFileW(L"Kelvar.Col", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Bytes loaded(116);
  const FileStart start = ReadFileStart("Kelvar.Col", loaded.data(), loaded.size());
  CloseHandle(held);
  EXPECT_EQ(start.count, 0u);
  EXPECT_EQ(start.unread_why, "File is in use by another program");
}

}  // namespace

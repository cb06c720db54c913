// The editor on Windows with a Kelvar.Col that another program holds open
// without sharing (a backup tool, a virus scanner, a sync client): named on
// the hint line from the first frame, never replaced unseen, read by L once
// it is free. And the file's lock, held by another program: S fails with its
// process id, and works once the lock is free.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "../../interaction/editor_keys.h"
#include "colorset/color_codec.h"
#include "colorset_tables.h"
#include "console/text_fit.h"
#include "platform/files.h"

namespace {

using namespace editor_test;

const Key kS = Plain('S', "S");
const Key kL = Plain('L', "L");

std::string HintOf(const std::string& text) { return FitTo(text, 58); }

Bytes ColorFileOf(const ColorSet& set) {
  const ColorFileBytes bytes = EncodeColorFile(set);
  return Bytes(bytes.begin(), bytes.end());
}

using UnreadFile = EditorTest;

TEST_F(UnreadFile, AFileHeldWithoutSharingIsNamedAndReplacedOnlyBySAgain) {
  const ColorSet mine = DistinctSet(3);
  WriteBytes("Kelvar.Col", ColorFileOf(mine));
  HANDLE held = CreateFileW(L"Kelvar.Col", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string in_use = "File is in use by another program";

  console.Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), HintOf("Kelvar.Col not read: " + in_use));
    EXPECT_EQ(CellText(s, 0, 0), Shown(ColorSet{}, 0, 0));
  });
  Press(console, kS).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), HintOf("S again replaces the unread Kelvar.Col with these colours"));
  });
  // Still held: the save fails as any save does, and S tries again.
  Press(console, kS).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), HintOf("S= SAVE FAILED: " + in_use));
    CloseHandle(held);
    held = INVALID_HANDLE_VALUE;
    EXPECT_EQ(ReadBytes("Kelvar.Col"), ColorFileOf(mine));
    WriteBytes("Kelvar.Col", ColorFileOf(mine));
    held = CreateFileW(L"Kelvar.Col", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  });
  // L while it is held says so again; once it is free, L shows it.
  Press(console, kL).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), HintOf("Kelvar.Col not read: " + in_use));
    CloseHandle(held);
    held = INVALID_HANDLE_VALUE;
  });
  Press(console, kL).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), kLoadHint);
    EXPECT_EQ(CellText(s, 0, 0), Shown(mine, 0, 0));
  });
  Press(console, kS).Check([](const TextScreen& s) { EXPECT_EQ(Hint(s), kSaveHint); });
  QuitAndExpectOk(console);
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), ColorFileOf(mine));
}

// After the unread file is free, the confirmed S replaces it.
TEST_F(UnreadFile, SAgainReplacesTheFileOnceItIsFree) {
  WriteBytes("Kelvar.Col", ColorFileOf(DistinctSet(4)));
  HANDLE held = CreateFileW(L"Kelvar.Col", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Press(console, kS).Check([&](const TextScreen&) { CloseHandle(held); });
  Press(console, kS).Check([](const TextScreen& s) { EXPECT_EQ(Hint(s), kSaveHint); });
  QuitAndExpectOk(console);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), DefaultColorFileBytes());
}

// The lock of huecol set, or of another editor's save: S waits a moment,
// names the holder, writes nothing, and works once the lock is free.
TEST_F(UnreadFile, SWhileTheFilesLockIsHeldFailsAndWorksOnceItIsFree) {
  std::optional<FileLock> lock(std::in_place, "Kelvar.Col");
  ASSERT_TRUE(lock->ok());
  Press(console, kS).Check([&](const TextScreen& s) {
    EXPECT_EQ(Hint(s), HintOf("S= SAVE FAILED: being changed by process " +
                              std::to_string(GetCurrentProcessId())));
    EXPECT_FALSE(Exists("Kelvar.Col"));
    lock.reset();
    EXPECT_FALSE(Exists(".Kelvar.Col.lock"));
  });
  Press(console, kS).Check([](const TextScreen& s) { EXPECT_EQ(Hint(s), kSaveHint); });
  QuitAndExpectOk(console);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), DefaultColorFileBytes());
  EXPECT_FALSE(Exists(".Kelvar.Col.lock"));
}

}  // namespace

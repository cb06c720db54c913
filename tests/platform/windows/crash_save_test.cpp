// The crash autosave's own work, in a child process that really crashes:
// this test program started again with HUE_CRASH_CHILD set, which installs
// the crash save and crashes before any test runs. The autosave holds the
// image after an access violation, a stack overflow (the handler runs on
// the stack space kept for it) and abort, the crash still takes its course
// with its own exit status, and nothing is left beside the file.
#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "editor_fixture.h"
#include "platform/windows/crash_save.h"

namespace {

constexpr char kCrashChild[] = "HUE_CRASH_CHILD";

// A colour file's bytes, none of them the defaults.
const std::uint8_t* Image() {
  static const Bytes bytes = [] {
    Bytes image = DefaultColorFileBytes();
    for (std::size_t word = 32; word + 1 < image.size(); word += 2) {
      image[word] = static_cast<std::uint8_t>((word / 2) % 16);
    }
    return image;
  }();
  return bytes.data();
}

volatile int deepest = 1 << 30;

// Deep enough to run out of any stack; the volatile keeps every frame.
[[gnu::noinline]] int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == deepest) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

[[noreturn]] void CrashAsTold(const std::string& how) {
  crash_save::Install("AutoSave.Col", Image, DefaultColorFileBytes().size());
  if (how == "access violation") {
    *static_cast<volatile int*>(nullptr) = 1;
  } else if (how == "stack overflow") {
    std::exit(Recurse(0));
  } else if (how == "abort") {
    std::abort();
  }
  std::exit(99);  // not a crash this test knows
}

// The child's work, before main: the process crashes here.
const bool kChildCrashed = [] {
  char how[64];
  const DWORD length = GetEnvironmentVariableA(kCrashChild, how, sizeof how);
  if (length > 0 && length < sizeof how) CrashAsTold(how);
  return false;
}();

// Runs this program again in the current folder with `how` as the crash;
// its exit code.
DWORD CrashInChild(const std::string& how) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  SetEnvironmentVariableA(kCrashChild, how.c_str());
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // The system's report of the crash (Wine's debugger prints one) goes
  // nowhere.
  const HANDLE nowhere =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nowhere;
  PROCESS_INFORMATION child{};
  std::wstring command = L"\"" + std::wstring(self) + L"\"";
  const BOOL started = CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &child);
  SetEnvironmentVariableA(kCrashChild, nullptr);
  CloseHandle(nowhere);
  EXPECT_TRUE(started);
  if (!started) return 0;
  EXPECT_EQ(WaitForSingleObject(child.hProcess, 120000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return code;
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

using CrashSave = EditorTest;

TEST_F(CrashSave, ACrashWritesTheImageAndTakesItsCourse) {
  struct Case {
    const char* how;
    DWORD exit_code;
  };
  const Case cases[] = {
      {"access violation", EXCEPTION_ACCESS_VIOLATION},
      {"stack overflow", EXCEPTION_STACK_OVERFLOW},
      {"abort", 3},  // abort's own status
  };
  const Bytes image(Image(), Image() + DefaultColorFileBytes().size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    DeleteFileW(L"AutoSave.Col");
    const DWORD code = CrashInChild(c.how);
    // Wine ends a thread that overflowed its stack its own way, with status
    // 0, once the handlers have run; Windows with the exception's code.
    if (!(c.exit_code == EXCEPTION_STACK_OVERFLOW && UnderWine())) {
      EXPECT_EQ(code, c.exit_code);
    }
    EXPECT_NE(code, 99u) << "no crash";
    EXPECT_EQ(ReadBytes("AutoSave.Col"), image);
    EXPECT_FALSE(Exists("AutoSave.Col.crash~"));
  }
}

// An old autosave is replaced whole.
TEST_F(CrashSave, ACrashReplacesAnOlderAutosave) {
  WriteBytes("AutoSave.Col", Bytes(300, 'x'));
  EXPECT_EQ(CrashInChild("access violation"), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
  EXPECT_EQ(ReadBytes("AutoSave.Col"), Bytes(Image(), Image() + DefaultColorFileBytes().size()));
}

}  // namespace

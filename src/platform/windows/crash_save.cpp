#include "platform/windows/crash_save.h"

#include <csignal>

namespace crash_save {
namespace {

// Room for the exception's dispatch when the crash is a stack overflow.
constexpr ULONG kGuaranteedStack = 64 * 1024;
// The save and the console's return run on a thread of their own, made
// ahead and waiting: its stack is whole whatever the crashed thread's is
// (the system's file calls need more than a nearly full stack has left).
constexpr SIZE_T kWorkerStack = 256 * 1024;
constexpr DWORD kWorkerTimeoutMs = 10000;

// Prepared by Install, read by the handler only.
wchar_t target[MAX_PATH + 1];
wchar_t temporary[MAX_PATH + 16];
const std::uint8_t* (*crash_image)() = nullptr;
std::size_t image_size = 0;

// Written by the back end while no crash can be running on another thread
// (the program's one thread runs both).
ConsoleRestore restore;
volatile LONG console_held = 0;
volatile LONG crashed = 0;
HANDLE crash_event = nullptr;  // set by a crashed thread
HANDLE done_event = nullptr;   // set by the worker once it has done its work

void SaveImage() {
  if (crash_image == nullptr || target[0] == L'\0') return;
  const std::uint8_t* bytes = crash_image();
  if (bytes == nullptr) return;
  const HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  bool written = true;
  for (std::size_t done = 0; done < image_size && written;) {
    DWORD count = 0;
    written =
        WriteFile(file, bytes + done, static_cast<DWORD>(image_size - done), &count, nullptr) &&
        count > 0;
    done += count;
  }
  written = FlushFileBuffers(file) && written;
  CloseHandle(file);
  if (!written ||
      !MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary);
  }
}

void GiveConsoleBack() {
  if (console_held == 0) return;
  SetConsoleActiveScreenBuffer(restore.user_output);
  SetConsoleMode(restore.input, restore.input_mode);
  SetConsoleMode(restore.user_output, restore.output_mode);
  SetConsoleCursorInfo(restore.user_output, &restore.cursor);
  if (restore.input_code_page != 0) SetConsoleCP(restore.input_code_page);
  if (restore.output_code_page != 0) SetConsoleOutputCP(restore.output_code_page);
}

DWORD WINAPI CrashWorker(void*) {
  WaitForSingleObject(crash_event, INFINITE);
  // The edits first: the console may be past giving back.
  SaveImage();
  GiveConsoleBack();
  SetEvent(done_event);
  return 0;
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS*) {
  OnCrash();
  return EXCEPTION_CONTINUE_SEARCH;  // the system's handling goes on
}

// Sees every exception first, also those the program handles (a C++ throw
// is one): it acts on a stack overflow alone.
LONG WINAPI OnFirstChanceException(EXCEPTION_POINTERS* exception) {
  if (exception->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW) OnCrash();
  return EXCEPTION_CONTINUE_SEARCH;
}

// abort() goes on to end the process with status 3 once this returns.
void OnAbort(int) { OnCrash(); }

}  // namespace

bool Install(const char* path, const std::uint8_t* (*image)(), std::size_t size) {
  // The autosave's name is ASCII; the folder may have any name.
  wchar_t name[MAX_PATH + 1];
  std::size_t length = 0;
  for (; path[length] != '\0'; ++length) {
    if (length == MAX_PATH || static_cast<unsigned char>(path[length]) >= 0x80) return false;
    name[length] = static_cast<wchar_t>(path[length]);
  }
  name[length] = L'\0';
  const DWORD full = GetFullPathNameW(name, MAX_PATH + 1, target, nullptr);
  if (full == 0 || full > MAX_PATH) {
    target[0] = L'\0';
    return false;
  }
  // Beside it, so that the rename stays on one volume.
  static constexpr wchar_t kSuffix[] = L".crash~";
  std::size_t at = 0;
  for (; target[at] != L'\0'; ++at) temporary[at] = target[at];
  for (const wchar_t c : kSuffix) temporary[at++] = c;
  crash_image = image;
  image_size = size;
  crash_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  done_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (crash_event == nullptr || done_event == nullptr) return false;
  const HANDLE worker = CreateThread(nullptr, kWorkerStack, CrashWorker, nullptr,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (worker == nullptr) return false;
  CloseHandle(worker);
  ULONG guaranteed = kGuaranteedStack;
  SetThreadStackGuarantee(&guaranteed);
  AddVectoredExceptionHandler(1, OnFirstChanceException);
  SetUnhandledExceptionFilter(OnUnhandledException);
  std::signal(SIGABRT, OnAbort);
  return true;
}

void SetConsoleRestore(const ConsoleRestore& given) {
  restore = given;
  console_held = 1;
}

void ConsoleGivenBack() { console_held = 0; }

void OnCrash() {
  if (InterlockedExchange(&crashed, 1) != 0) return;
  if (crash_event == nullptr) return;
  SetEvent(crash_event);
  WaitForSingleObject(done_event, kWorkerTimeoutMs);
}

}  // namespace crash_save

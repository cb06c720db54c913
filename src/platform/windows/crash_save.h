// The crash autosave on Windows. A crash (an access violation, an illegal
// instruction, a stack overflow, abort) writes the colour set's crash image
// as the autosave, gives the console back to the user, and then takes its
// course: the system's own handling of the crash (Windows Error Reporting,
// or Wine's debugger) and its exit status follow.
//
// The handler runs in a process in an unknown state, so it makes only calls
// that need nothing of the program's: no allocation, no C or C++ library,
// no lock of its own; kernel32 calls on names and handles prepared ahead.
// An unhandled-exception filter catches a crash; a vectored handler catches
// a stack overflow, on stack space reserved for it, as a filter might find
// no room left to run; a SIGABRT handler catches abort. Each only wakes a
// thread made ahead for the work, whose stack is whole, and waits for it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace crash_save {

// Installs the handlers: a crash then writes `size` bytes of `image()`
// (nothing while it returns nullptr) to `path`, made absolute now, through
// a file beside it that is flushed and renamed over it. False when the name
// is too long to prepare.
bool Install(const char* path, const std::uint8_t* (*image)(), std::size_t size);

// What a crash gives back while the program holds the console: the user's
// buffer active again, its modes, cursor and code pages.
struct ConsoleRestore {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE user_output = INVALID_HANDLE_VALUE;
  DWORD input_mode = 0;
  DWORD output_mode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  UINT input_code_page = 0;
  UINT output_code_page = 0;
};
// Set by the console back end once it has taken the console over; cleared
// when it has given it back.
void SetConsoleRestore(const ConsoleRestore& restore);
void ConsoleGivenBack();

// What the handlers do: the save and the console's return, once per
// process, by the worker thread that Install made.
void OnCrash();

}  // namespace crash_save

// Text between the program's byte strings and the Windows wide-character API.
#pragma once

#include <string>
#include <string_view>

// The program's file names are UTF-8 (ASCII in practice); bytes that are
// not UTF-8 are taken in the ANSI code page, as a narrow Windows API would.
std::wstring WideFromUtf8(std::string_view text);
// And back: a name the system gives, as the program's UTF-8.
std::string Utf8FromWide(std::wstring_view text);

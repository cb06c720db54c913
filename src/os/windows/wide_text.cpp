/*
 * Converts text in both directions by calling the system twice, first for the length and then for
 * the characters.
 */
#include "os/windows/wide_text.h"

#include <windows.h>

namespace {

std::wstring Convert(UINT code_page, DWORD flags, std::string_view text) {
  // With the size passed explicitly, the length counts no terminator.
  const int length =
      MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), wide.data(),
                      length);
  return wide;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  // The flag makes malformed UTF-8 fail as a whole, so a lone byte 0xE9 gives an empty result and
  // is read again in the ANSI code page.
  std::wstring wide = Convert(CP_UTF8, MB_ERR_INVALID_CHARS, text);
  return wide.empty() ? Convert(CP_ACP, 0, text) : wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  // Without flags an unpaired surrogate becomes U+FFFD, so such a name does not convert back to
  // itself.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

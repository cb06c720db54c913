// files.h on the web. The page's script keeps the opened colour file; reads
// and writes wait for it (a file on disk is read and written through the
// browser's promises) while the program's stack is put aside by Asyncify.
#include "os/files.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include <vector>

#include "os/web/web_files.h"

// The bodies of EM_JS are JavaScript, which clang-format would break.
// clang-format off

// The bytes of the page's file `name`, at most `size`, into `bytes`; the
// count read, 0 when there is none or it cannot be read.
EM_ASYNC_JS(int, hue_read_file, (const char* name, std::uint8_t* bytes, int size), {
  const got = await HuePage.files.read(UTF8ToString(name), size);
  if (!got) return 0;
  const count = Math.min(got.length, size);
  HEAPU8.set(got.subarray(0, count), bytes);
  return count;
});

// Hands `size` bytes for `name` to the page: 0 when they were written or
// given as a download, else the length of the reason, kept for
// hue_write_error.
EM_ASYNC_JS(int, hue_write_file, (const char* name, const std::uint8_t* bytes, int size), {
  const data = HEAPU8.slice(bytes, bytes + size);
  const why = await HuePage.files.write(UTF8ToString(name), data);
  HuePage.files.lastError = why || "";
  return why ? lengthBytesUTF8(why) : 0;
});

// Tells the page whether the bytes just read of `name` are a colour file:
// only one that is may be written back in place.
EM_JS(void, hue_judge_file, (const char* name, int is_colour_file), {
  HuePage.files.judge(UTF8ToString(name), is_colour_file !== 0);
});

EM_JS(void, hue_write_error, (char* text, int size), {
  stringToUTF8(HuePage.files.lastError, text, size);
});
// clang-format on

namespace {

bool written = false;
bool read = false;

bool IsColourFile(const char* path) { return std::strcmp(path, kColorFileName) == 0; }

web_files::ColourFileTest colour_file_test;

// Whether `bytes` hold a colour file, as Load would take them.
bool HoldsColourFile(const std::uint8_t* bytes, int count) {
  return count > 0 && colour_file_test.holds != nullptr &&
         colour_file_test.holds(bytes, static_cast<std::size_t>(count));
}

// Reads the page's file `path` again: one that loaded as a colour file but
// is none now (changed on disk since) is no longer written back.
void JudgeFileAsItStands(const char* path) {
  std::vector<std::uint8_t> bytes(colour_file_test.size);
  const int count = hue_read_file(path, bytes.data(), static_cast<int>(bytes.size()));
  if (!HoldsColourFile(bytes.data(), count)) hue_judge_file(path, false);
}

}  // namespace

namespace web_files {

void UseColourFileTest(ColourFileTest test) { colour_file_test = test; }

bool TakeWritten() { return std::exchange(written, false); }

bool TakeRead() { return std::exchange(read, false); }

}  // namespace web_files

FileStart ReadFileStart(const char* path, std::uint8_t* bytes, std::size_t size) {
  const int count =
      hue_read_file(path, bytes, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
  if (IsColourFile(path)) {
    read = true;
    hue_judge_file(path, HoldsColourFile(bytes, count));
  }
  FileStart start;
  start.count = count > 0 ? static_cast<std::size_t>(count) : 0;
  return start;
}

// The page has one file of each name, so there is no other spelling.
std::string FindFileIgnoringCase(const char* path) { return path; }

std::vector<std::string> ClashingSpellings(const char*) { return {}; }

// One page, one program: nothing else changes its files.
FileLock::FileLock(const char*) {}
void FileLock::Release() { handle_ = -1; }  // there is no lock to let go

SaveResult ReplaceFileAtomically(const char* path, const std::uint8_t* bytes, std::size_t size) {
  if (IsColourFile(path)) JudgeFileAsItStands(path);
  const int why_length = hue_write_file(path, bytes, static_cast<int>(size));
  if (why_length == 0) {
    if (IsColourFile(path)) written = true;
    return {};
  }
  // The hint line and the closing messages have room for a few words only.
  char why[64] = {};
  hue_write_error(why, sizeof why);
  return SaveFailed(why);
}

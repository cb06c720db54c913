/*
 * Provides system features that tests use, through POSIX calls or, on Windows, through stubs that
 * report failure or do nothing. NoFileGrowth keeps the old limit and signal handler in variables
 * shared by all its objects. An Apply that succeeds must therefore be followed by Restore before
 * the next one.
 */
#include "platform_support.h"

#include <filesystem>
#include <fstream>

bool SpellingOnDiskUnknown() {
#ifdef _WIN32
  return false;
#else
  const std::filesystem::path lower = "letter-case.probe", upper = "LETTER-CASE.PROBE";
  // The temporary stream closes at the end of the statement, so the file exists before the other
  // spelling is looked up.
  std::ofstream(lower).put('x');
  std::error_code ignored;
  const bool same = std::filesystem::exists(upper, ignored);
  std::filesystem::remove(lower, ignored);
  return same;
#endif
}

#ifdef _WIN32

bool MakeFifo(const std::string&) { return false; }
bool MakeSymlink(const std::string&, const std::string&) { return false; }
bool NoFileGrowth::Supported() { return false; }
bool NoFileGrowth::Apply() { return false; }
void NoFileGrowth::Restore() {}
void FailAfter(unsigned) {}

#else

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace {
rlimit saved_limit{};
void (*previous_handler)(int) = SIG_DFL;
}  // namespace

bool MakeFifo(const std::string& name) { return mkfifo(name.c_str(), 0600) == 0; }

bool MakeSymlink(const std::string& target, const std::string& name) {
  return symlink(target.c_str(), name.c_str()) == 0;
}

bool NoFileGrowth::Supported() { return true; }

bool NoFileGrowth::Apply() {
  getrlimit(RLIMIT_FSIZE, &saved_limit);
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG.
  previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit none = saved_limit;
  // The hard limit stays, so Restore can raise the soft one again without privileges.
  none.rlim_cur = 0;
  applied_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
  if (!applied_) std::signal(SIGXFSZ, previous_handler);
  return applied_;
}

void NoFileGrowth::Restore() {
  if (!applied_) return;
  setrlimit(RLIMIT_FSIZE, &saved_limit);
  std::signal(SIGXFSZ, previous_handler);
  applied_ = false;
}

void FailAfter(unsigned seconds) { alarm(seconds); }

#endif

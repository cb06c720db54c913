// Sets COLORTERM (or unsets it, for nullptr) for one test and puts the
// caller's back, since it chooses 24-bit colour over the terminfo count.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class ColortermScope {
 public:
  explicit ColortermScope(const char* value) {
    if (const char* old = std::getenv("COLORTERM")) saved_ = old;
    if (value) {
      setenv("COLORTERM", value, 1);
    } else {
      unsetenv("COLORTERM");
    }
  }
  ~ColortermScope() {
    if (saved_) {
      setenv("COLORTERM", saved_->c_str(), 1);
    } else {
      unsetenv("COLORTERM");
    }
  }
  ColortermScope(const ColortermScope&) = delete;
  ColortermScope& operator=(const ColortermScope&) = delete;

 private:
  std::optional<std::string> saved_;
};

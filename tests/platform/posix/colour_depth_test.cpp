/*
 * Checks which ColourDepth comes from a terminfo colour count and COLORTERM together, with a local
 * scope class that sets the variable for each case and restores it afterwards.
 */
#include "platform/colour_depth.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets COLORTERM (or unsets it) for one test and puts the caller's back.
class ColortermScope {
 public:
  explicit ColortermScope(const char* value) {
    // The text is copied into a string because the setenv or unsetenv below may invalidate the
    // pointer.
    if (const char* old = getenv("COLORTERM")) saved_ = old;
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

 private:
  // Empty means the variable was not set, which differs from set to "", so the destructor knows
  // whether to unset it.
  std::optional<std::string> saved_;
};

TEST(TerminalColourDepth, FollowsTerminfoUnlessColortermAnnouncesRgb) {
  struct Case {
    const char* colorterm;
    int colours;
    ColourDepth depth;
  };
  const Case cases[] = {
      {nullptr, 0, ColourDepth::kNone},
      {nullptr, 2, ColourDepth::kNone},
      {nullptr, 8, ColourDepth::k8},
      {nullptr, 16, ColourDepth::k16},
      {nullptr, 88, ColourDepth::k16},
      {nullptr, 256, ColourDepth::k256},
      {nullptr, 0x1000000, ColourDepth::kDirect},
      {"truecolor", 256, ColourDepth::kRgb},
      {"24bit", 8, ColourDepth::kRgb},
      {"", 256, ColourDepth::k256},
      {"yes", 256, ColourDepth::k256},
      {"truecolour", 16, ColourDepth::k16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.colorterm ? c.colorterm : "(unset)") + " " +
                 std::to_string(c.colours));
    // Lives for one round, so the caller's value is back before the next case begins.
    const ColortermScope colorterm(c.colorterm);
    EXPECT_EQ(TerminalColourDepth(c.colours), c.depth);
  }
}

}  // namespace

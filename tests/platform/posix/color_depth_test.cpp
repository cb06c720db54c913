/*
 * Checks the colour depth chosen from COLORTERM and a terminfo colour count: each case sets or
 * unsets the variable for its own duration and compares the result.
 */
#include "os/color_depth.h"

#include <gtest/gtest.h>

#include <string>

#include "colorterm_scope.h"

namespace {

TEST(TerminalColorDepth, FollowsTerminfoUnlessColortermAnnouncesRgb) {
  struct Case {
    const char* colorterm;
    int colours;
    ColorDepth depth;
  };
  // Counts between steps round down, so 88 gives k16. An empty or unknown COLORTERM, even
  // "truecolour", leaves the count to decide.
  const Case cases[] = {
      {nullptr, 0, ColorDepth::kNone},
      {nullptr, 2, ColorDepth::kNone},
      {nullptr, 8, ColorDepth::k8},
      {nullptr, 16, ColorDepth::k16},
      {nullptr, 88, ColorDepth::k16},
      {nullptr, 256, ColorDepth::k256},
      {nullptr, 0x1000000, ColorDepth::kDirect},
      {"truecolor", 256, ColorDepth::kRgb},
      {"24bit", 8, ColorDepth::kRgb},
      {"", 256, ColorDepth::k256},
      {"yes", 256, ColorDepth::k256},
      {"truecolour", 16, ColorDepth::k16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.colorterm ? c.colorterm : "(unset)") + " " +
                 std::to_string(c.colours));
    const ColortermScope colorterm(c.colorterm);
    EXPECT_EQ(TerminalColorDepth(c.colours), c.depth);
  }
}

}  // namespace

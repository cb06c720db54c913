// The whole start-up screen without a colour data file, cell by cell,
// against the screen as the frame, value-cell and palette tables lay it out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_keys.h"
#include "expected_screens.h"
#include "interaction/startup.h"

namespace {

using namespace editor_test;

const std::vector<std::string>& kStartupText = StartupScreenRows();
const std::vector<std::string>& kStartupAttributes = StartupScreenAttributes();

class HeadlessStartupScreen : public EditorTest {};

TEST_F(HeadlessStartupScreen, WithoutColorFileShowsFrameDefaultsPaletteAndBar) {
  console
      .Check([](const TextScreen& screen) {
        ASSERT_EQ(screen.Rows(), 50);
        std::vector<std::string> attributes;
        for (int row = 1; row <= 50; ++row)
          attributes.push_back(RowAttributes(screen, row, kLegend));
        EXPECT_EQ(DiffRows(ScreenText(screen), kStartupText), "") << "characters differ";
        EXPECT_EQ(DiffRows(attributes, kStartupAttributes), "") << "attributes differ";
        EXPECT_FALSE(screen.CursorVisible());
      })
      .Keys({kKeyEsc});
  EXPECT_EQ(huecrafterium::RunEditor(), huecrafterium::kExitOk);
  EXPECT_TRUE(console.ScriptDone());
  EXPECT_EQ(console.Beeps(), 0);
}

}  // namespace

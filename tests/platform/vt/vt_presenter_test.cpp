// The presenter that both platforms' sequences go through: when it clears,
// and the cursor hidden before a frame and placed and shown after it.
#include "platform/vt/vt_presenter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/vt/terminfo_bytes.h"
#include "platform/vt/xterm_strings.h"

namespace {

constexpr char kHide[] = "<hide>";
constexpr char kShow[] = "<show>";

GlyphCells AsciiGlyphs() {
  GlyphCells glyphs;
  for (int code = 0; code < 256; ++code) {
    glyphs[code].glyph =
        code >= 0x20 && code < 0x7F ? std::string(1, static_cast<char>(code)) : "?";
  }
  return glyphs;
}

class VtPresenterTest : public ::testing::Test {
 protected:
  VtPresenterTest()
      : presenter_(VtTerminal{XtermRgbStrings(), kHide, kShow, CanvasRules{}},
                   LooksFor(ColorDepth::kRgb), AsciiGlyphs()) {
    screen_.SetMode(TextScreen::kMaxRows);
  }

  // One frame in a window of `rows` x 80: what Draw and PlaceCursor append.
  std::string Frame(int rows = 50) {
    const Viewport view = FitScreen(rows, 80, TextScreen::kMaxRows, {}, {});
    std::string out;
    presenter_.Draw(screen_, view, rows, 80, out);
    drawn_ = out;
    presenter_.PlaceCursor(out);
    return out;
  }
  bool Cleared() const {
    return drawn_.find(TerminfoBytes(XtermRgbStrings().clear)) != std::string::npos;
  }

  TextScreen screen_;
  VtPresenter presenter_;
  std::string drawn_;  // Draw's part of the last frame
};

TEST_F(VtPresenterTest, ClearsForANewWindowOrARepaintAndElseSendsOnlyWhatChanged) {
  struct Step {
    const char* what;
    int rows;
    bool repaint;
    bool restart;
    bool cleared;
  };
  const Step steps[] = {
      {"the first frame", 50, false, false, true},
      {"nothing changed", 50, false, false, false},
      {"a repaint", 50, true, false, true},
      {"a smaller window", 24, false, false, true},
      {"the same window again", 24, false, false, false},
      {"a screen of its own begins", 24, false, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.repaint) presenter_.Repaint();
    if (step.restart) presenter_.Restart();
    const std::string out = Frame(step.rows);
    EXPECT_EQ(Cleared(), step.cleared);
    if (!step.cleared) {
      EXPECT_EQ(out, "") << "nothing changed, the cursor where it was";
    }
  }
}

TEST_F(VtPresenterTest, TheCursorIsHiddenBeforeDrawingAndShownWhereItEnds) {
  struct Step {
    const char* what;
    int rows;  // of the window
    bool visible;
    int column, row;
    bool restart;
    bool hidden_first;  // the frame begins by hiding it
    bool shown_last;    // ... and ends by showing it
  };
  const Step steps[] = {
      // A terminal starts with its cursor shown: no show for the first frame.
      {"shown from the start", 50, true, 1, 1, false, false, false},
      {"switched off", 50, false, 1, 1, false, true, false},
      {"still off", 50, false, 1, 1, false, false, false},
      {"on again", 50, true, 5, 3, false, false, true},
      {"below a view of 24 lines", 24, true, 5, 40, false, true, false},
      {"back in view", 24, true, 5, 3, false, false, true},
      {"off as a screen of its own begins", 24, false, 5, 3, true, true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    screen_.SetCursorVisible(step.visible);
    screen_.MoveCursor(step.column, step.row);
    if (step.restart) presenter_.Restart();
    const std::string out = Frame(step.rows);
    EXPECT_EQ(out.starts_with(kHide), step.hidden_first);
    EXPECT_EQ(out.find(kHide, 1), std::string::npos) << "hidden once at most, before drawing";
    EXPECT_EQ(out.ends_with(kShow), step.shown_last);
    if (step.visible && step.row < step.rows) {
      const std::string move = TerminfoBytes(XtermRgbStrings().cup, step.row - 1, step.column - 1);
      EXPECT_NE(out.find(move), std::string::npos) << "ends on the screen's cursor";
    }
  }
}

}  // namespace

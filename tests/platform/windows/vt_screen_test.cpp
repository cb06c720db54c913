// The renderer of a console that takes virtual-terminal sequences, judged by
// its bytes (Wine's console garbles such output, and no real Windows console
// runs here): the bytes are read back with a small reader of the sequences
// it may send, and must show every cell in its CP437 glyph and its exact VGA
// colours; the start-up frame and a Down step of the editor, a single cell,
// a small window with the size notice, and the cursor.
#include "platform/windows/vt_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/pc_colors.h"
#include "console/utf8.h"
#include "editor_fixture.h"
#include "interaction/startup.h"

namespace {

TEST(ConsoleRenderer, SequencesOnlyWhereTheModeIsSetAndNotUnderWine) {
  struct Case {
    bool mode_set, under_wine;
    ConsoleRenderer renderer;
  };
  for (const Case& c :
       {Case{true, false, ConsoleRenderer::kVirtualTerminal},
        Case{false, false, ConsoleRenderer::kCells}, Case{true, true, ConsoleRenderer::kCells},
        Case{false, true, ConsoleRenderer::kCells}}) {
    EXPECT_EQ(ChooseRenderer(c.mode_set, c.under_wine), c.renderer)
        << "mode set " << c.mode_set << ", under Wine " << c.under_wine;
  }
}

int Packed(Rgb rgb) { return rgb.r << 16 | rgb.g << 8 | rgb.b; }

struct VtCell {
  char32_t ch = U' ';
  int foreground = -1;  // 0xRRGGBB; -1: the console's default
  int background = -1;
  bool operator==(const VtCell&) const = default;
};

// A window as the sequences leave it: cursor moves, 24-bit colours,
// attributes off, clear, cursor on and off, UTF-8 text with the wrap held
// back after the last column. Anything else fails the test.
class VtWindow {
 public:
  VtWindow(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

  void Feed(const std::string& bytes) {
    Utf8Decoder decoder;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      if (bytes[at] == '\x1b') {
        ASSERT_LT(at + 1, bytes.size());
        ASSERT_EQ(bytes[at + 1], '[') << "at " << at;
        std::size_t end = at + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
        ASSERT_LT(end, bytes.size()) << "cut-off sequence at " << at;
        Sequence(bytes.substr(at + 2, end - at - 2), bytes[end]);
        at = end;
        continue;
      }
      const auto result = decoder.Feed(static_cast<std::uint8_t>(bytes[at]));
      ASSERT_NE(result, Utf8Decoder::Result::kInvalid) << "at " << at;
      ASSERT_NE(result, Utf8Decoder::Result::kCutShort) << "at " << at;
      if (result == Utf8Decoder::Result::kCharacter) Put(decoder.Character());
    }
  }

  const VtCell& At(int line, int column) const {
    return cells_[static_cast<std::size_t>(line * columns_ + column)];
  }
  int CursorLine() const { return line_; }
  int CursorColumn() const { return column_; }
  bool CursorOn() const { return cursor_on_; }

 private:
  static std::vector<int> Numbers(const std::string& params) {
    std::vector<int> numbers{0};
    for (char c : params) {
      if (c == ';') {
        numbers.push_back(0);
      } else {
        numbers.back() = numbers.back() * 10 + (c - '0');
      }
    }
    return numbers;
  }

  void Sequence(const std::string& params, char final) {
    if (params == "?25" && (final == 'l' || final == 'h')) {
      cursor_on_ = final == 'h';
      return;
    }
    for (char c : params) ASSERT_TRUE((c >= '0' && c <= '9') || c == ';') << params << final;
    const std::vector<int> n = Numbers(params);
    switch (final) {
      case 'H':
        ASSERT_LE(n.size(), 2u);
        line_ = std::max(n[0], 1) - 1;
        column_ = n.size() > 1 ? std::max(n[1], 1) - 1 : 0;
        ASSERT_LT(line_, rows_);
        ASSERT_LT(column_, columns_);
        return;
      case 'J':  // to the end of the window
        ASSERT_EQ(params, "");
        for (std::size_t at = static_cast<std::size_t>(line_ * columns_ + column_);
             at < cells_.size(); ++at) {
          cells_[at] = VtCell{U' ', -1, background_};
        }
        return;
      case 'm':
        for (std::size_t i = 0; i < n.size(); ++i) {
          if (n[i] == 0) {
            foreground_ = background_ = -1;
          } else if ((n[i] == 38 || n[i] == 48) && i + 4 < n.size() && n[i + 1] == 2) {
            (n[i] == 38 ? foreground_ : background_) = n[i + 2] << 16 | n[i + 3] << 8 | n[i + 4];
            i += 4;
          } else {
            FAIL() << "SGR " << params;
          }
        }
        return;
      default:
        FAIL() << "sequence " << params << final;
    }
  }

  void Put(char32_t ch) {
    if (column_ == columns_) {  // the held-back wrap
      column_ = 0;
      ++line_;
    }
    ASSERT_LT(line_, rows_) << "written below the window";
    cells_[static_cast<std::size_t>(line_ * columns_ + column_)] =
        VtCell{ch, foreground_, background_};
    ++column_;
  }

  int rows_, columns_;
  std::vector<VtCell> cells_;
  int line_ = 0, column_ = 0;
  int foreground_ = -1, background_ = -1;
  bool cursor_on_ = true;
};

VtCell Expected(const Cell& cell) {
  return {kCp437ToUnicode[cell.ch], Packed(kVgaPalette[cell.attr & 0x0F]),
          Packed(kVgaPalette[(cell.attr >> 4) & 0x07])};
}

// Every cell of the 80 x 50 screen in the window, from its corner.
std::string Mismatches(const VtWindow& window, const TextScreen& screen) {
  std::string found;
  for (int row = 1; row <= TextScreen::kMaxRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      if (window.At(row - 1, column - 1) == Expected(screen.At(column, row))) continue;
      found += "(" + std::to_string(column) + "," + std::to_string(row) + ") ";
    }
  }
  return found;
}

Viewport WholeScreen(const TextScreen& screen) {
  return FitScreen(TextScreen::kMaxRows, TextScreen::kColumns, TextScreen::kMaxRows, screen.Focus(),
                   Viewport{});
}

class VtScreenEditor : public EditorTest {};

TEST_F(VtScreenEditor, StartUpFrameAndADownStepShowEveryCellInTheVgaColours) {
  TextScreen start, after_down;
  console.Check([&](const TextScreen& s) { start = s; });
  console.Keys({0, 0x50});
  console.Check([&](const TextScreen& s) { after_down = s; });
  console.Keys({27});
  ASSERT_EQ(huecrafterium::RunEditor(), huecrafterium::kExitOk);

  VtScreen vt;
  VtWindow window(50, 80);
  std::string first;
  vt.Render(start, WholeScreen(start), 50, 80, first);
  // Cursor off before drawing, then the look reset and the clear.
  EXPECT_EQ(first.substr(0, 15), "\x1b[?25l\x1b[m\x1b[H\x1b[J");
  window.Feed(first);
  EXPECT_EQ(Mismatches(window, start), "");
  EXPECT_FALSE(window.CursorOn());
  // Brown as the VGA shows it, not as a console's colour scheme would.
  EXPECT_NE(first.find("38;2;170;85;0"), std::string::npos);

  std::string down;
  vt.Render(after_down, WholeScreen(after_down), 50, 80, down);
  window.Feed(down);
  EXPECT_EQ(Mismatches(window, after_down), "");
  // The bar leaves grid row 0 (white on cyan again) and lands on row 1
  // (its partner cell yellow on cyan, its own yellow on black); the hint.
  EXPECT_EQ(down,
            "\x1b[8;59H\x1b[38;2;255;255;255;48;2;0;170;170m15\x1b[8;73H 7"
            "\x1b[9;59H\x1b[38;2;255;255;85m  \x1b[9;73H\x1b[48;2;0;0;0m 7"
            "\x1b[46;21H\x1b[38;2;255;255;255;48;2;170;170;170mDOWN= move selection bar down.");

  std::string again;
  vt.Render(after_down, WholeScreen(after_down), 50, 80, again);
  EXPECT_EQ(again, "") << "nothing changed, nothing sent";
}

class VtScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.SetMode(TextScreen::kMaxRows);
    screen_.SetCursorVisible(false);
    vt_.Render(screen_, WholeScreen(screen_), 50, 80, out_);
    window_.Feed(out_);
    out_.clear();
  }

  TextScreen screen_;
  VtScreen vt_;
  VtWindow window_{50, 80};
  std::string out_;
};

TEST_F(VtScreenTest, OneChangedCellIsAMoveItsColoursAndItsGlyph) {
  screen_.At(3, 2) = Cell{0xB1, 0x16};    // brown on blue
  screen_.At(80, 50) = Cell{0xDB, 0x9F};  // the bottom-right cell; blink bit dropped
  vt_.Render(screen_, WholeScreen(screen_), 50, 80, out_);
  EXPECT_EQ(out_,
            "\x1b[2;3H\x1b[38;2;170;85;0;48;2;0;0;170m\xe2\x96\x92"
            "\x1b[50;80H\x1b[38;2;255;255;255m\xe2\x96\x88");
}

TEST_F(VtScreenTest, SmallWindowShowsTheViewWithTheNoticeAndIsRepaintedWhenItGrows) {
  for (int row = 1; row <= 50; ++row) {
    screen_.At(1, row) = Cell{static_cast<std::uint8_t>('0' + row % 10), 0x4E};
  }
  const Viewport small = FitScreen(20, 60, 50, screen_.Focus(), Viewport{});
  ASSERT_TRUE(small.notice);
  VtWindow window(20, 60);
  vt_.Render(screen_, small, 20, 60, out_);
  window.Feed(out_);
  for (int line = 0; line < small.rows; ++line) {
    for (int column = 0; column < small.columns; ++column) {
      EXPECT_EQ(window.At(line, column),
                Expected(screen_.At(small.left + column + 1, small.top + line + 1)))
          << line << "," << column;
    }
  }
  const std::string notice = SizeNotice(20, 60);
  for (int column = 0; column < 60; ++column) {
    const char ch = column < static_cast<int>(notice.size()) ? notice[column] : ' ';
    EXPECT_EQ(window.At(19, column), Expected(Cell{static_cast<std::uint8_t>(ch), 0x70})) << column;
  }

  out_.clear();
  vt_.Render(screen_, WholeScreen(screen_), 50, 80, out_);
  EXPECT_NE(out_.find("\x1b[H\x1b[J"), std::string::npos) << "a new window size is drawn whole";
  VtWindow grown(50, 80);
  grown.Feed(out_);
  EXPECT_EQ(Mismatches(grown, screen_), "");

  out_.clear();
  vt_.Repaint();
  vt_.Render(screen_, WholeScreen(screen_), 50, 80, out_);
  EXPECT_NE(out_.find("\x1b[H\x1b[J"), std::string::npos) << "a repaint is drawn whole";
}

TEST_F(VtScreenTest, CursorEndsOnTheScreensCursorShownAndIsHiddenBeforeDrawing) {
  screen_.MoveCursor(10, 5);
  screen_.SetCursorVisible(true);
  vt_.Render(screen_, WholeScreen(screen_), 50, 80, out_);
  EXPECT_EQ(out_, "\x1b[5;10H\x1b[?25h");
  out_.clear();
  screen_.SetCursorVisible(false);
  screen_.At(1, 1) = Cell{'A', 0x07};
  vt_.Render(screen_, WholeScreen(screen_), 50, 80, out_);
  EXPECT_EQ(out_.substr(0, 6), "\x1b[?25l");
  window_.Feed(out_);
  EXPECT_FALSE(window_.CursorOn());
  EXPECT_EQ(window_.At(0, 0), Expected(Cell{'A', 0x07}));
}

}  // namespace

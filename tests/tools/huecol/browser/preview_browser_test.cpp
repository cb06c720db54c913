// The HTML picture as a real browser draws it: headless Chromium takes a
// screenshot of the page, and the palette and the sample's fields must show
// the exact VGA colours where the page's layout puts them.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browser/chromium.h"
#include "browser/devtools.h"
#include "colorset/color_science.h"
#include "colorset/color_variables.h"
#include "console/pc_colors.h"  // Rgb
#include "editor_fixture.h"
#include "screen/live_sample.h"
#include "tools/huecol/preview_html.h"

// Colours as the page writes them.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return out << text;
}

namespace huecol {
namespace {

using namespace preview_layout;

// What the VGA card shows for the sixteen colours, brown included.
constexpr Rgb kVga[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Room for the four panels side by side and the palette below them.
constexpr int kWindowWidth = kSampleLeft + kPanels * kPanelStride;
constexpr int kWindowHeight = kTableTop + 100;
constexpr int kScreenshots = 3;
using browser::Image;
using browser::kBrowserSeconds;
using browser::ReadPng;

// Runs the browser on the page until it has written the screenshot; what it
// says goes to `log`.
int Screenshot(const std::string& page, const std::string& png, const std::string& profile,
               const std::string& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<std::string> args = browser::HeadlessCommand(profile, kWindowWidth, kWindowHeight);
    args.push_back("--screenshot=" + png);
    args.push_back("file://" + page);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp("timeout", argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Numbers that tell the fields apart, with the bright colours as backgrounds.
ColorSet Scheme() {
  ColorSet set;
  set.sGLOBFCName = 14;
  set.sGLOBBCName = 1;
  set.sGLOBBCAmt = 6;
  set.sGLOBBCStat = 13;
  set.sGLOBBCDate = 2;
  set.sGLOBBCACC = 12;
  set.sGLOBALTBCName = 8;
  set.sGLOBALTBCAmt = 4;
  set.sGLOBALTBCDate = 11;
  set.sGLOBBCCursor = 5;
  set.sGLOBBCTot = 10;
  set.sGLOBTAGFCAmt = 0;
  return set;
}

using PreviewBrowserTest = EditorTest;

TEST_F(PreviewBrowserTest, PaletteAndSampleShowTheVgaColours) {
  const ColorSet set = Scheme();
  const PreviewSource source{"test.Col", true, "read"};
  WriteBytes("preview.html", [&] {
    const std::string html = PreviewHtml(set, source);
    return Bytes(html.begin(), html.end());
  }());
  // On a busy machine Chromium may take the screenshot before it has painted
  // every tile of the page: such a tile shows the page's black. The page is
  // the same each time, so a pixel is taken from whichever of a few
  // screenshots painted it; a tile left out of all of them is still missed.
  Image shot;
  for (int take = 0; take < kScreenshots; ++take) {
    const int status = Screenshot(directory + "/preview.html", directory + "/shot.png",
                                  directory + "/profile", directory + "/browser.log");
    std::stringstream log;
    log << std::ifstream(directory + "/browser.log").rdbuf();
    ASSERT_EQ(status, 0) << "the browser failed or took more than " << kBrowserSeconds << " s:\n"
                         << log.str();
    Image next;
    ASSERT_TRUE(ReadPng(directory + "/shot.png", next));
    ASSERT_EQ(next.width, kWindowWidth);
    ASSERT_EQ(next.height, kWindowHeight);
    if (take == 0) {
      shot = next;
      continue;
    }
    for (std::size_t i = 0; i < shot.rgb.size(); i += 3) {
      const bool black = shot.rgb[i] == 0 && shot.rgb[i + 1] == 0 && shot.rgb[i + 2] == 0;
      if (black)
        std::copy_n(next.rgb.begin() + static_cast<std::ptrdiff_t>(i), 3,
                    shot.rgb.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  for (int colour = 0; colour < 16; ++colour) {
    const int x = kPaletteLeft + (colour % kPaletteColumns) * kSwatchWidth + kSwatchWidth / 2;
    const int y = kPaletteTop + (colour / kPaletteColumns) * (kSwatchHeight + kCaptionHeight) +
                  kSwatchHeight / 2;
    EXPECT_EQ(shot.At(x, y), kVga[colour]) << "palette entry " << colour;
  }

  // Each caption holds its number and, below it, its name, within its own
  // band: some text in the band's last quarter, and none below the last band.
  auto any_text = [&](int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) {
        if (shot.At(x, y) != kVga[0]) return true;
      }
    }
    return false;
  };
  for (int colour = 0; colour < 16; ++colour) {
    const int left = kPaletteLeft + (colour % kPaletteColumns) * kSwatchWidth;
    const int band =
        kPaletteTop + (colour / kPaletteColumns) * (kSwatchHeight + kCaptionHeight) + kSwatchHeight;
    EXPECT_TRUE(any_text(left + 4, band + kCaptionHeight * 3 / 4 - 2, kSwatchWidth - 8, 6))
        << "no name under palette entry " << colour;
  }
  EXPECT_FALSE(any_text(kPaletteLeft, kTableTop - 30, kPaletteColumns * kSwatchWidth, 28))
      << "captions run out of their bands";

  // Every blank of the sample shows its background; every field's text shows
  // its foreground somewhere in its cell.
  const LiveSample sample = BuildLiveSample(PreviewSampleInput(set, source));
  int blanks = 0, letters = 0;
  for (int row = 1; row <= LiveSample::kRows; ++row) {
    for (int column = 1; column <= LiveSample::kColumns; ++column) {
      const SampleCell& cell = sample.At(column, row);
      const int left = kSampleLeft + (column - 1) * kCellWidth;
      const int top = kSampleTop + (row - 1) * kCellHeight;
      if (cell.ch == ' ') {
        ++blanks;
        EXPECT_EQ(shot.At(left + kCellWidth / 2, top + kCellHeight / 2), kVga[cell.background])
            << "blank at " << column << "," << row;
        continue;
      }
      const bool field_letter = cell.foreground_variable != ColorVariable::kNone &&
                                std::isalnum(cell.ch) && cell.foreground != cell.background;
      if (!field_letter) continue;
      ++letters;
      bool shown = false;
      for (int y = top; y < top + kCellHeight && !shown; ++y) {
        for (int x = left; x < left + kCellWidth && !shown; ++x) {
          shown = shot.At(x, y) == kVga[cell.foreground];
        }
      }
      EXPECT_TRUE(shown) << "no pixel of " << kVga[cell.foreground] << " in '" << cell.ch << "' at "
                         << column << "," << row;
      EXPECT_EQ(shot.At(left, top), kVga[cell.background])
          << "background of '" << cell.ch << "' at " << column << "," << row;
    }
  }
  EXPECT_GT(blanks, 200);
  EXPECT_GT(letters, 100);

  // The other panels: every blank in its background as that vision sees it.
  for (int panel = 1; panel < kPanels; ++panel) {
    for (int row = 1; row <= LiveSample::kRows; ++row) {
      for (int column = 1; column <= LiveSample::kColumns; ++column) {
        const SampleCell& cell = sample.At(column, row);
        if (cell.ch != ' ') continue;
        const int x = kSampleLeft + panel * kPanelStride + (column - 1) * kCellWidth;
        const int y = kSampleTop + (row - 1) * kCellHeight;
        EXPECT_EQ(shot.At(x + kCellWidth / 2, y + kCellHeight / 2),
                  SeenAs(kVga[cell.background], PanelVision(panel)))
            << "blank at " << column << "," << row << " of panel " << panel;
      }
    }
  }
}

// Chromium's own "Emulate vision deficiencies" (DevTools) applied to the
// normal panel, held against our deuteranopia panel, blank by blank. Both
// follow Machado, Oliveira and Fernandes (2009) at full severity.
TEST_F(PreviewBrowserTest, ChromiumsDeuteranopiaMatchesOurPanel) {
  const ColorSet set = Scheme();
  const PreviewSource source{"test.Col", true, "read"};
  WriteBytes("preview.html", [&] {
    const std::string html = PreviewHtml(set, source);
    return Bytes(html.begin(), html.end());
  }());
  browser::DevTools devtools(
      browser::HeadlessCommand(directory + "/profile", kWindowWidth, kWindowHeight),
      directory + "/browser.log");
  const std::string page = devtools.OpenPage(kWindowWidth, kWindowHeight);
  devtools.Call("Page.navigate", {{"url", "file://" + directory + "/preview.html"}}, page);
  devtools.WaitForEvent("Page.loadEventFired",
                        browser::Clock::now() + std::chrono::seconds(kBrowserSeconds));
  Image ours, theirs;
  ASSERT_TRUE(browser::ReadPngBytes(devtools.ScreenshotPng(page), ours));
  devtools.Call("Emulation.setEmulatedVisionDeficiency", {{"type", "deuteranopia"}}, page);
  ASSERT_TRUE(browser::ReadPngBytes(devtools.ScreenshotPng(page), theirs));

  const int deuteranopia = 2;
  ASSERT_EQ(PanelVision(deuteranopia), Deficiency::kDeuteranopia);
  const LiveSample sample = BuildLiveSample(PreviewSampleInput(set, source));
  int worst = 0, compared = 0;
  std::string report;
  for (int row = 1; row <= LiveSample::kRows; ++row) {
    for (int column = 1; column <= LiveSample::kColumns; ++column) {
      if (sample.At(column, row).ch != ' ') continue;
      const int x = kSampleLeft + (column - 1) * kCellWidth + kCellWidth / 2;
      const int y = kSampleTop + (row - 1) * kCellHeight + kCellHeight / 2;
      const Rgb a = theirs.At(x, y), b = ours.At(x + deuteranopia * kPanelStride, y);
      const int apart = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (apart > worst) {
        worst = apart;
        std::ostringstream out;
        out << "at " << column << "," << row << " Chromium " << a << ", ours " << b;
        report = out.str();
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 200);
  std::printf("Chromium's deuteranopia against ours: at most %d per channel (%s)\n", worst,
              report.c_str());
  EXPECT_LE(worst, 3) << report;
}

}  // namespace
}  // namespace huecol

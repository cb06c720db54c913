// Headless Chromium for the tests that look at a page as a browser draws
// it: the command line, and the PNG screenshots it takes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/engine.h"

#include "console/pc_colors.h"  // Rgb

namespace browser {

// A shared, busy machine: what a browser may take before a test gives up.
inline constexpr int kBrowserSeconds = 240;

// `timeout`, the browser and its options for a headless run with the
// profile `profile` and a window of `width` x `height`: no network of its
// own (updates, sync, QUIC), no GPU, one device pixel to the CSS pixel and
// pixels in the exact sRGB colours of the page. Chromium's sandbox refuses
// to start as root; it is kept for everyone else.
std::vector<std::string> HeadlessCommand(const std::string& profile, int width, int height);
// The same browser with its window on the X display `display` (":N"), at the
// display's top left corner: its own prompts and bars are shown, and real
// key events reach it.
std::vector<std::string> HeadedCommand(const std::string& profile, int width, int height,
                                       const std::string& display);

// Chromium as an Engine with its window on the X display `display`, the
// view the window's own: for what only a browser's own window shows (its
// permission prompts), typed into by real X key events.
std::unique_ptr<Engine> StartHeadedChromium(const std::string& folder, int width, int height,
                                            const std::string& display);

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb At(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

bool ReadPng(const std::string& path, Image& image);
bool ReadPngBytes(const std::string& png, Image& image);

}  // namespace browser

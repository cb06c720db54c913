/*
 * Builds the command lines that start Chromium and decodes its PNG screenshots into packed RGB
 * bytes. The headed command is the headless one edited, so an option added there reaches both. The
 * two PNG readers differ only in where the bytes come from and share Finish for the pixels.
 */
#include "browser/chromium.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>

namespace browser {

std::vector<std::string> HeadlessCommand(const std::string& profile, int width, int height) {
  std::vector<std::string> args = {
      "timeout",
      "-k",
      "10",
      std::to_string(kBrowserSeconds),
      HUE_CHROMIUM,
      "--headless",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--hide-scrollbars",
      "--force-device-scale-factor=1",
      "--force-color-profile=srgb",
      "--user-data-dir=" + profile,
      "--window-size=" + std::to_string(width) + "," + std::to_string(height)};
  // Index 5 is the first place after the browser's path: anything earlier would be an argument of
  // `timeout`.
  if (geteuid() == 0) args.insert(args.begin() + 5, "--no-sandbox");
  return args;
}

std::vector<std::string> HeadedCommand(const std::string& profile, int width, int height,
                                       const std::string& display) {
  std::vector<std::string> args = HeadlessCommand(profile, width, height);
  args.erase(std::find(args.begin(), args.end(), "--headless"));
  // `env` goes before `timeout`, which passes the display on to the browser.
  args.insert(args.begin(), {"env", "DISPLAY=" + display});
  args.push_back("--window-position=0,0");
  return args;
}

namespace {

bool Finish(png_image& png, Image& image) {
  // The format comes first, as PNG_IMAGE_SIZE depends on it: a 2 x 2 image needs 12 bytes.
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

}  // namespace

bool ReadPng(const std::string& path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  return Finish(png, image);
}

bool ReadPngBytes(const std::string& bytes, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
  return Finish(png, image);
}

}  // namespace browser

// The web page in a browser engine (browser::Engine), next to the same run
// of the program on the headless console: every cell the page shows (the
// glyph, its foreground, and the pixel at the centre of its background) is
// compared with the headless back end's screen after the same input.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "browser/engine.h"
#include "browser/x_display.h"
#include "console/mouse.h"
#include "console/pc_colors.h"
#include "console/text_screen.h"
#include "editor_fixture.h"

namespace web_test {

// One input, as the browser gets it and as the headless console does.
struct Input {
  enum class Kind { kKey, kPointer, kFile } kind = Kind::kKey;
  // A key: its DOM key name and the PC codes it gives.
  std::string key;
  std::vector<int> pc;
  // A mouse action at a console position; a double click is two clicks.
  MouseAction action = MouseAction::kNone;
  int column = 0, row = 0;
  // A colour file opened in the page (the file input) and the L that
  // follows, which the headless run gets as a file and an L.
  std::string file_name;
  Bytes file_bytes;
};

Input Down();
Input Up();
Input Left();
Input Right();
Input Enter();
Input Esc();
Input Char(char c);  // a plain character key
// A key of the PC's extended keys: its DOM name and scan code.
Input ExtendedKey(const std::string& key, int scan);
Input Click(int column, int row);
Input Wheel(MouseAction action, int column, int row);
Input OpenFile(const std::string& name, const Bytes& bytes);

// The headless screens of a run: the start-up screen, then the screen after
// each input, and, when the inputs end the session, the closing screen.
// The files that the run writes stay in the test's folder.
std::vector<TextScreen> HeadlessRun(HeadlessBackend& console, const std::vector<Input>& inputs);

// The typical edit: Down x7, Left, Enter, Up, Up, Enter, S, Esc.
std::vector<Input> TypicalEdit();

// What differs between the page's cells and `expected`, empty when
// nothing does: the glyphs and text colours through `evaluate`, each cell's
// background in `screenshot` (a PNG). `with_sample`: the live sample is
// shown and compared too. `palette`: the colours of the page's 16 entries
// (a simulated vision's, where one is chosen).
std::string ScreenDifferences(const std::function<nlohmann::json(const std::string&)>& evaluate,
                              const std::function<std::string()>& screenshot,
                              const TextScreen& expected, bool with_sample,
                              const std::array<Rgb, 16>& palette = kVgaPalette);

// The page in one browser engine, started with its profile in `folder`.
// Whatever the engine's driver cannot do throws browser::EngineCannot.
class WebPage {
 public:
  WebPage(browser::EngineKind kind, const std::string& folder, int width = 1400, int height = 1100);
  // The page in Chromium with its own window on `display`.
  WebPage(const std::string& folder, int width, int height, const browser::XDisplay& display);
  browser::EngineKind Kind() const { return kind_; }
  // Opens the page from disk and waits until its start-up screen is up.
  void Open();
  // Makes every later page of this tab throw at the mention of its local
  // storage, as a browser does whose site data is switched off.
  void BlockStorage();
  // Reloads it, accepting the warning about unsaved colours when one comes:
  // whether it came.
  bool Reload();
  void Send(const Input& input);
  // Drops the file `path` onto the page.
  void Drop(const std::string& path);
  // Waits until the page shows `expected` cell for cell; the differences
  // when it never does.
  // `with_sample`: the window is wide enough for the live sample, which is
  // then compared too; else it must not be shown.
  ::testing::AssertionResult Shows(const TextScreen& expected, bool with_sample = true);
  // The window's new size, in CSS pixels.
  void Resize(int width, int height);
  // The window's size kept in device pixels, its CSS pixels `factor` of
  // them, as the browser's zoom makes them.
  void Zoom(double factor);
  // The height of a cell, in pixels.
  double CellHeight();
  // The downloaded file `name`, waited for, and taken from the downloads'
  // folder (so that a later download of the name comes under it again);
  // empty when none came.
  Bytes Download(const std::string& name);
  nlohmann::json Evaluate(const std::string& expression);
  // The colours Shows expects the page's 16 entries in (the VGA ones at
  // first): a simulated vision's.
  void ExpectPalette(const std::array<Rgb, 16>& palette) { palette_ = palette; }
  // Waits until `expression` is true in the page; whether it became so.
  bool WaitUntil(const std::string& expression);

 private:
  std::string Differences(const TextScreen& expected, bool with_sample);
  void WaitUntilStarted();

  browser::EngineKind kind_;
  std::string folder_;
  int width_, height_;
  std::unique_ptr<browser::Engine> engine_;
  std::array<Rgb, 16> palette_ = kVgaPalette;
};

}  // namespace web_test

// The three browser engines that the page is tested in, behind one face:
// Chromium through the DevTools protocol, Firefox through WebDriver BiDi and
// WebKitGTK through WebDriver (WebKitWebDriver and its MiniBrowser). Each
// driver knows only what the page's tests ask of every engine: open and
// reload a page, run a script, press a key as the keyboard does, click and
// turn the wheel as a mouse does, tap, give files to the page as its user
// does (the chooser, a drop), size and zoom the view, take a screenshot.
// What an engine's driver cannot do throws EngineCannot, so that a test can
// say so and skip.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace browser {

enum class EngineKind { kChromium, kFirefox, kWebKit };

// "Chromium", "Firefox", "WebKit".
std::string EngineName(EngineKind kind);
inline void PrintTo(EngineKind kind, std::ostream* out) { *out << EngineName(kind); }
// The engines whose programs this build found.
std::vector<EngineKind> AvailableEngines();

// What the engine's driver cannot do.
struct EngineCannot : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Engine {
 public:
  virtual ~Engine() = default;
  // Opens `url` and waits for its load event.
  virtual void Navigate(const std::string& url) = 0;
  // The value of `expression` (a promise is awaited), as JSON.
  virtual nlohmann::json Evaluate(const std::string& expression) = 0;
  // Presses and releases the key of the DOM key name `key` ("ArrowDown",
  // "Enter", "Escape", "s"), as a real keyboard does.
  virtual void Key(const std::string& key) = 0;
  // A finger's tap at (`x`, `y`) in CSS pixels of the view; the engine
  // emulates a touch screen from the first tap on.
  virtual void Tap(double x, double y) = 0;
  // Whether a tap reaches the page as a touch (else as a mouse's click).
  virtual bool TapsAsTouch() const { return true; }
  // The page's view, in CSS pixels, as near as the engine can make it.
  virtual void SetViewport(int width, int height) = 0;
  // The view as a PNG file's bytes.
  virtual std::string Screenshot() = 0;
  // The engine's name and version, as it reports them.
  virtual std::string Version() = 0;

  // A left click of the mouse at (`x`, `y`) in CSS pixels of the view, as
  // real mouse events; `clicks` 2 is a double click.
  virtual void Click(double x, double y, int clicks = 1);
  // The mouse wheel turned at (`x`, `y`) by `delta_y` CSS pixels (less than
  // 0 scrolls up).
  virtual void Wheel(double x, double y, double delta_y);
  // Sets the files of the page's file input `selector` to `paths`, as its
  // chooser does when the user picks them (a change event follows).
  virtual void SetInputFiles(const std::string& selector, const std::vector<std::string>& paths);
  // Drops the file `path` onto the page at (`x`, `y`), as a file dragged
  // from the desktop.
  virtual void DropFile(double x, double y, const std::string& path);
  // The folder where the engine saves what the page downloads, unasked.
  virtual std::string DownloadFolder();
  // Reloads the page, accepting its "leave the page?" warning when one
  // comes, and waits for the new page's load event: whether it warned.
  virtual bool Reload();
  // Runs `source` in every later document of the page before its own
  // scripts.
  virtual void AddStartScript(const std::string& source);
  // The browser's zoom: each CSS pixel `factor` device pixels, the window
  // keeping its size in device pixels.
  virtual void Zoom(double factor);
};

// Drops the file `path` onto the page at (`x`, `y`) for an engine whose
// driver has no drop of its own: the file reaches the page through a file
// input of the test's (SetInputFiles), and the drag's events (dragenter,
// dragover, drop) carry it there as a drop from the desktop does.
void DropThroughFileInput(Engine& engine, double x, double y, const std::string& path);

// Starts the engine `kind`, headless or on a display of its own, with its
// profile and logs in `folder` and a view of `width` x `height`. Throws
// std::runtime_error when it cannot.
std::unique_ptr<Engine> StartEngine(EngineKind kind, const std::string& folder, int width,
                                    int height);

// Runs `expression` and gives its value as JSON text, for engines that hand
// back values of their own kinds.
std::string AsJsonText(const std::string& expression);

// The WebDriver key value of the DOM key name `key` (a character stands for
// itself).
std::string WebDriverKey(const std::string& key);

}  // namespace browser

// The three browser engines that the page is tested in, behind one face:
// Chromium through the DevTools protocol, Firefox through WebDriver BiDi and
// WebKitGTK through WebDriver (WebKitWebDriver and its MiniBrowser). Each
// driver knows only what the page's tests ask of every engine: open a page,
// run a script, press a key as the keyboard does, size the view, take a
// screenshot.
#pragma once

#include <memory>
#include <ostream>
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
};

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

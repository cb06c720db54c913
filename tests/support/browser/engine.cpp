/*
 * Holds what the browser engines have in common: choosing and starting one, wrapping expressions
 * and spelling keys. The optional actions of Engine throw EngineCannot unless an engine overrides
 * them. DropThroughFileInput builds a file drop out of Evaluate and SetInputFiles alone, so it
 * needs an engine that has both.
 */
#include "browser/engine.h"

#include <filesystem>
#include <map>
#include <stdexcept>

#include "browser/engine_process.h"

namespace browser {

std::string EngineName(EngineKind kind) {
  switch (kind) {
    case EngineKind::kChromium:
      return "Chromium";
    case EngineKind::kFirefox:
      return "Firefox";
    case EngineKind::kWebKit:
      return "WebKit";
  }
  return "?";
}

std::vector<EngineKind> AvailableEngines() {
  std::vector<EngineKind> kinds = {EngineKind::kChromium};
#ifdef HUE_FIREFOX
  kinds.push_back(EngineKind::kFirefox);
#endif
#if defined(HUE_WEBKIT_DRIVER) && defined(HUE_MINIBROWSER) && defined(HUE_XVFB)
  // WebKit is offered only when the build defines all three macros.
  kinds.push_back(EngineKind::kWebKit);
#endif
  return kinds;
}

// Wraps an expression so that its value comes back as JSON text: `1 + 1` gives the string "2". A
// promise is awaited first, and undefined, which JSON.stringify does not turn into text, becomes
// 'null'. Statements do not work, as the text is put inside parentheses.
std::string AsJsonText(const std::string& expression) {
  return "(async () => { const value = await (" + expression +
         "); return value === undefined ? 'null' : JSON.stringify(value); })()";
}

// WebDriver spells named keys as single code points of Unicode's private use area; a key not in
// the table is passed on as it is.
std::string WebDriverKey(const std::string& key) {
  static const std::map<std::string, std::string> kKeys = {
      {"Enter", "\uE007"},     {"Escape", "\uE00C"},     {"ArrowLeft", "\uE012"},
      {"ArrowUp", "\uE013"},   {"ArrowRight", "\uE014"}, {"ArrowDown", "\uE015"},
      {"Home", "\uE011"},      {"End", "\uE010"},        {"PageUp", "\uE00E"},
      {"PageDown", "\uE00F"},  {"Insert", "\uE016"},     {"Delete", "\uE017"},
      {"Backspace", "\uE003"}, {"Tab", "\uE004"}};
  const auto found = kKeys.find(key);
  return found != kKeys.end() ? found->second : key;
}

void Engine::Click(double, double, int) { throw EngineCannot("no mouse clicks in this engine"); }
void Engine::Wheel(double, double, double) { throw EngineCannot("no mouse wheel in this engine"); }
void Engine::SetInputFiles(const std::string&, const std::vector<std::string>&) {
  throw EngineCannot("no files for a file input in this engine");
}
void Engine::DropFile(double, double, const std::string&) {
  throw EngineCannot("no dropped files in this engine");
}
std::string Engine::DownloadFolder() { throw EngineCannot("no downloads in this engine"); }
bool Engine::Reload() { throw EngineCannot("no reload in this engine"); }
void Engine::AddStartScript(const std::string&) {
  throw EngineCannot("no start scripts in this engine");
}
void Engine::Zoom(double) { throw EngineCannot("no zoom in this engine"); }

// Page script cannot open a file by its path, so a hidden input is made, SetInputFiles puts the
// file in it, and a second script moves that file into a DataTransfer and fires the drag events at
// the element under the point.
void DropThroughFileInput(Engine& engine, double x, double y, const std::string& path) {
  engine.Evaluate(R"js((() => {
    let input = document.getElementById('test-drop-file');
    if (!input) {
      input = document.createElement('input');
      input.type = 'file';
      input.id = 'test-drop-file';
      input.style.display = 'none';
      // The page sees a drop, not a file chosen in an input of its own.
      for (const type of ['input', 'change']) {
        input.addEventListener(type, (event) => event.stopPropagation());
      }
      document.documentElement.appendChild(input);
    }
    input.value = '';
    return true;
  })())js");
  engine.SetInputFiles("#test-drop-file", {path});
  const std::string point = std::to_string(x) + ", " + std::to_string(y);
  // The script waits up to 500 x 20 ms, or 10 seconds, for the file to show in the input.
  // dispatchEvent gives false when a handler cancelled the event, so a cancelled dragover leads to
  // the drop and an ignored one to dragleave.
  engine.Evaluate(R"js((async (x, y) => {
    const input = document.getElementById('test-drop-file');
    for (let i = 0; i < 500 && input.files.length === 0; ++i) {
      await new Promise((done) => setTimeout(done, 20));
    }
    const file = input.files[0];
    input.remove();
    if (!file) throw new Error('the file never reached the page');
    const data = new DataTransfer();
    data.items.add(file);
    const target = document.elementFromPoint(x, y) || document.body;
    const fire = (type) => target.dispatchEvent(new DragEvent(type, {
        bubbles: true, cancelable: true, composed: true, clientX: x, clientY: y,
        dataTransfer: data }));
    fire('dragenter');
    // The drop comes only where the page took the drag, by cancelling its
    // dragover; elsewhere the drag leaves.
    fire(fire('dragover') ? 'dragleave' : 'drop');
    return true;
  })()js" + point +
                  ")");
}

std::unique_ptr<Engine> StartEngine(EngineKind kind, const std::string& folder, int width,
                                    int height) {
  // The folder comes before the engine, as Chromium's log is opened in it at the start.
  std::filesystem::create_directories(folder);
  switch (kind) {
    case EngineKind::kChromium:
      return StartChromiumEngine(folder, width, height);
    case EngineKind::kFirefox:
      return StartFirefoxEngine(folder, width, height);
    case EngineKind::kWebKit:
      return StartWebKitEngine(folder, width, height);
  }
  throw std::runtime_error("no such engine");
}

}  // namespace browser

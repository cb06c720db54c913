#include "browser/engine.h"

#include <map>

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
  kinds.push_back(EngineKind::kWebKit);
#endif
  return kinds;
}

std::string AsJsonText(const std::string& expression) {
  return "(async () => { const value = await (" + expression +
         "); return value === undefined ? 'null' : JSON.stringify(value); })()";
}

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

}  // namespace browser

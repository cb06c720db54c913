#include "web_page_session.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "browser/base64.h"
#include "browser/chromium.h"
#include "colorset/color_file.h"
#include "console/cp437.h"
#include "console/pc_colors.h"
#include "interaction/startup.h"

namespace web_test {
namespace {

namespace fs = std::filesystem;
using browser::Json;
using Clock = std::chrono::steady_clock;

// How long the page may take to show what a step leads to. It is only a
// bound: a step that passes returns at once, and a loaded 2-core machine can
// hold the browser back for tens of seconds.
constexpr std::chrono::seconds kDeadline{90};

Input KeyInput(std::string key, std::string code, int virtual_key, std::vector<int> pc,
               std::string text = "") {
  Input input;
  input.key = std::move(key);
  input.code = std::move(code);
  input.virtual_key = virtual_key;
  input.pc = std::move(pc);
  input.text = std::move(text);
  return input;
}

std::string CssColour(Rgb c) {
  return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ")";
}

std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// The rows of one grid of the page: its glyphs, each cell's computed text
// colour, and where it stands.
constexpr char kReadGrids[] = R"js((() => {
  const read = (id) => {
    const grid = document.getElementById(id);
    if (grid.hidden) return null;
    const box = grid.getBoundingClientRect();
    const rows = [...grid.querySelectorAll('.row')].filter((r) => !r.hidden).map((r) => {
      let text = '';
      const fg = [];
      for (const span of r.children) {
        const colour = getComputedStyle(span).color;
        for (const ch of span.textContent) { text += ch; fg.push(colour); }
      }
      return { text, fg };
    });
    return { left: box.left, top: box.top, rows };
  };
  const f = HuePage.view.fitted;
  return { cellWidth: f.cellWidth, cellHeight: f.cellHeight, screen: read('screen'), side: read('side') };
})())js";

// Glyphs drawn in no colour, so that a screenshot shows each cell's
// background whole.
constexpr char kHideGlyphs[] = R"js((() => {
  const style = document.createElement('style');
  style.id = 'test-hide-glyphs';
  style.textContent = '.grid .row span { color: transparent !important; } #cursor { display: none; }';
  document.head.appendChild(style);
  return true;
})())js";
constexpr char kShowGlyphs[] = "document.getElementById('test-hide-glyphs').remove(), true";

}  // namespace

Input Down() { return KeyInput("ArrowDown", "ArrowDown", 40, {0, 0x50}); }
Input Up() { return KeyInput("ArrowUp", "ArrowUp", 38, {0, 0x48}); }
Input Left() { return KeyInput("ArrowLeft", "ArrowLeft", 37, {0, 0x4B}); }
Input Right() { return KeyInput("ArrowRight", "ArrowRight", 39, {0, 0x4D}); }
Input ExtendedKey(const std::string& key, int virtual_key, int scan) {
  return KeyInput(key, key, virtual_key, {0, scan});
}
Input Enter() { return KeyInput("Enter", "Enter", 13, {13}, "\r"); }
Input Esc() { return KeyInput("Escape", "Escape", 27, {27}); }
Input Char(char c) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string code = std::isalpha(static_cast<unsigned char>(c)) ? std::string("Key") + upper
                                                                       : std::string("Digit") + c;
  return KeyInput(std::string(1, c), code, upper, {static_cast<unsigned char>(c)},
                  std::string(1, c));
}
Input Click(int column, int row) {
  Input input;
  input.kind = Input::Kind::kPointer;
  input.action = MouseAction::kClick;
  input.column = column;
  input.row = row;
  return input;
}
Input Wheel(MouseAction action, int column, int row) {
  Input input = Click(column, row);
  input.action = action;
  return input;
}
Input OpenFile(const std::string& name, const Bytes& bytes) {
  Input input;
  input.kind = Input::Kind::kFile;
  input.file_name = name;
  input.file_bytes = bytes;
  return input;
}

std::vector<Input> TypicalEdit() {
  std::vector<Input> inputs(7, Down());
  for (const Input& input : {Left(), Enter(), Up(), Up(), Enter(), Char('S'), Esc()}) {
    inputs.push_back(input);
  }
  return inputs;
}

std::vector<TextScreen> HeadlessRun(HeadlessBackend& console, const std::vector<Input>& inputs) {
  std::vector<TextScreen> screens;
  const auto snap = [&screens](const TextScreen& screen) { screens.push_back(screen); };
  console.Check(snap);
  for (const Input& input : inputs) {
    switch (input.kind) {
      case Input::Kind::kKey:
        for (int code : input.pc) console.Keys({code});
        break;
      case Input::Kind::kPointer:
        console.Pointer(input.action, input.column, input.row);
        break;
      case Input::Kind::kFile:
        console.Check([bytes = input.file_bytes](const TextScreen&) {
          std::ofstream(kColorFileName, std::ios::binary)
              .write(reinterpret_cast<const char*>(bytes.data()),
                     static_cast<std::streamsize>(bytes.size()));
        });
        console.Keys({'L'});
        break;
    }
    console.Check(snap);
  }
  try {
    huecrafterium::RunEditor();
    screens.push_back(ConsoleScreen());
  } catch (const ScriptExhausted&) {
    // The inputs leave the session running.
  }
  return screens;
}

WebPage::WebPage(const std::string& folder, int width, int height)
    : folder_(folder), downloads_(folder + "/downloads"), width_(width), height_(height) {
  Start(browser::HeadlessCommand(folder + "/profile", width, height));
}

WebPage::WebPage(const std::string& folder, int width, int height, const browser::XDisplay& display)
    : folder_(folder), downloads_(folder + "/downloads"), width_(width), height_(height) {
  Start(browser::HeadedCommand(folder + "/profile", width, height, display.Name()));
  // The window's own size, and its tab in front, where the keys go.
  devtools_->Call("Emulation.clearDeviceMetricsOverride", Json::object(), session_);
  devtools_->Call("Page.bringToFront", Json::object(), session_);
}

void WebPage::Start(std::vector<std::string> command) {
  fs::create_directories(downloads_);
  devtools_ = std::make_unique<browser::DevTools>(std::move(command), folder_ + "/browser.log");
  devtools_->Call("Browser.setDownloadBehavior",
                  {{"behavior", "allow"}, {"downloadPath", downloads_}, {"eventsEnabled", true}});
  session_ = devtools_->OpenPage(width_, height_);
}

browser::Json WebPage::Evaluate(const std::string& expression) {
  return devtools_->Evaluate(session_, expression);
}

bool WebPage::WaitUntil(const std::string& expression) {
  const auto deadline = Clock::now() + kDeadline;
  while (Clock::now() < deadline) {
    if (Evaluate(expression) == true) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void WebPage::WaitUntilStarted() {
  const auto deadline = Clock::now() + kDeadline;
  while (Clock::now() < deadline) {
    if (Evaluate("typeof HuePage !== 'undefined' && HuePage.stats.startupMs !== null") == true) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  throw browser::DevToolsError("the page never showed its start-up screen");
}

void WebPage::Open() {
  devtools_->Call("Page.navigate", {{"url", "file://" HUE_WEB_PAGE}}, session_);
  devtools_->WaitForEvent("Page.loadEventFired", Clock::now() + kDeadline);
  WaitUntilStarted();
}

void WebPage::BlockStorage() {
  devtools_->Call("Page.addScriptToEvaluateOnNewDocument",
                  {{"source",
                    "Object.defineProperty(window, 'localStorage', { get() { throw new "
                    "DOMException('The site data is off', 'SecurityError'); } });"}},
                  session_);
}

bool WebPage::Reload() {
  devtools_->Call("Page.reload", Json::object(), session_);
  // The warning, if one comes, comes before the new page loads.
  const Json first = devtools_->WaitForEvent(
      std::vector<std::string>{"Page.javascriptDialogOpening", "Page.loadEventFired"},
      Clock::now() + kDeadline);
  const bool warned = first.value("method", "") == "Page.javascriptDialogOpening";
  if (warned) {
    devtools_->Call("Page.handleJavaScriptDialog", {{"accept", true}}, session_);
    devtools_->WaitForEvent("Page.loadEventFired", Clock::now() + kDeadline);
  }
  WaitUntilStarted();
  return warned;
}

void WebPage::Send(const Input& input) {
  switch (input.kind) {
    case Input::Kind::kKey: {
      Json down = {{"type", input.text.empty() ? "rawKeyDown" : "keyDown"},
                   {"key", input.key},
                   {"code", input.code},
                   {"windowsVirtualKeyCode", input.virtual_key}};
      if (!input.text.empty()) down["text"] = input.text;
      devtools_->Call("Input.dispatchKeyEvent", down, session_);
      devtools_->Call("Input.dispatchKeyEvent",
                      {{"type", "keyUp"},
                       {"key", input.key},
                       {"code", input.code},
                       {"windowsVirtualKeyCode", input.virtual_key}},
                      session_);
      break;
    }
    case Input::Kind::kPointer: {
      const Json grids = Evaluate(kReadGrids);
      const bool side = input.column > TextScreen::kColumns;
      const Json& grid = grids[side ? "side" : "screen"];
      const double cw = grids["cellWidth"], ch = grids["cellHeight"];
      const int column = side ? input.column - TextScreen::kColumns : input.column;
      const double x = grid["left"].get<double>() + (column - 0.5) * cw;
      const double y = grid["top"].get<double>() + (input.row - 0.5) * ch;
      if (input.action == MouseAction::kClick) {
        for (const char* type : {"mousePressed", "mouseReleased"}) {
          devtools_->Call("Input.dispatchMouseEvent",
                          {{"type", type},
                           {"x", x},
                           {"y", y},
                           {"button", "left"},
                           {"buttons", 1},
                           {"clickCount", 1}},
                          session_);
        }
      } else {
        devtools_->Call("Input.dispatchMouseEvent",
                        {{"type", "mouseWheel"},
                         {"x", x},
                         {"y", y},
                         {"deltaX", 0},
                         {"deltaY", input.action == MouseAction::kWheelUp ? -100 : 100}},
                        session_);
      }
      break;
    }
    case Input::Kind::kFile: {
      const std::string path = folder_ + "/" + input.file_name;
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(input.file_bytes.data()),
                 static_cast<std::streamsize>(input.file_bytes.size()));
      const Json document = devtools_->Call("DOM.getDocument", {{"depth", 0}}, session_);
      const Json node = devtools_->Call(
          "DOM.querySelector", {{"nodeId", document["root"]["nodeId"]}, {"selector", "#file"}},
          session_);
      devtools_->Call("DOM.setFileInputFiles",
                      {{"files", Json::array({path})}, {"nodeId", node["nodeId"]}}, session_);
      break;
    }
  }
}

void WebPage::Drop(const std::string& path) {
  const double x = width_ / 2.0, y = height_ / 2.0;
  const Json data = {
      {"items", Json::array()}, {"files", Json::array({path})}, {"dragOperationsMask", 1}};
  for (const char* type : {"dragEnter", "dragOver", "drop"}) {
    devtools_->Call("Input.dispatchDragEvent", {{"type", type}, {"x", x}, {"y", y}, {"data", data}},
                    session_);
  }
}

void WebPage::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  devtools_->Call(
      "Emulation.setDeviceMetricsOverride",
      {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}},
      session_);
}

void WebPage::Zoom(double factor) {
  devtools_->Call("Emulation.setDeviceMetricsOverride",
                  {{"width", static_cast<int>(width_ / factor)},
                   {"height", static_cast<int>(height_ / factor)},
                   {"deviceScaleFactor", factor},
                   {"mobile", false}},
                  session_);
}

double WebPage::CellHeight() { return Evaluate("HuePage.view.fitted.cellHeight").get<double>(); }

std::string WebPage::Differences(const TextScreen& expected, bool with_sample) {
  return ScreenDifferences(
      [this](const std::string& expression) { return Evaluate(expression); },
      [this] {
        const Json shot = devtools_->Call("Page.captureScreenshot", {{"format", "png"}}, session_);
        return browser::DecodeBase64(shot["data"]);
      },
      expected, with_sample, palette_);
}

std::string ScreenDifferences(const std::function<browser::Json(const std::string&)>& evaluate,
                              const std::function<std::string()>& screenshot,
                              const TextScreen& expected, bool with_sample,
                              const std::array<Rgb, 16>& palette) {
  const Json grids = evaluate(kReadGrids);
  std::ostringstream out;
  int reported = 0;
  const auto report = [&](const std::string& what) {
    if (++reported <= 12) out << "  " << what << "\n";
  };
  const Json& screen = grids["screen"];
  if (screen["rows"].size() != static_cast<std::size_t>(expected.Rows())) {
    return "the page shows " + std::to_string(screen["rows"].size()) + " rows, not " +
           std::to_string(expected.Rows()) + "\n";
  }
  const bool side = expected.SideInUse() && with_sample;
  if (side != !grids["side"].is_null()) {
    return side ? "the page shows no live sample\n" : "the page shows a live sample\n";
  }
  struct Area {
    const Json* grid;
    int columns;
    bool side;
  };
  std::vector<Area> areas = {{&screen, TextScreen::kColumns, false}};
  if (side) areas.push_back({&grids["side"], TextScreen::kSideColumns, true});

  const auto cell_of = [&](const Area& area, int column, int row) {
    return area.side ? expected.SideAt(column, row) : expected.At(column, row);
  };
  for (const Area& area : areas) {
    const int rows = area.side ? TextScreen::kMaxRows : expected.Rows();
    for (int row = 1; row <= rows; ++row) {
      const Json& shown = (*area.grid)["rows"][static_cast<std::size_t>(row - 1)];
      std::string glyphs;
      for (int column = 1; column <= area.columns; ++column) {
        glyphs += Cp437GlyphUtf8(cell_of(area, column, row).ch);
      }
      const std::string where =
          std::string(area.side ? "sample" : "screen") + " row " + std::to_string(row);
      if (shown["text"] != glyphs) {
        report(where + ": \"" + shown["text"].get<std::string>() + "\", not \"" + glyphs + "\"");
        continue;
      }
      for (int column = 1; column <= area.columns; ++column) {
        const std::string fg = CssColour(palette[cell_of(area, column, row).attr & 0x0F]);
        if (shown["fg"][static_cast<std::size_t>(column - 1)] != fg) {
          report(where + " column " + std::to_string(column) + ": text in " +
                 shown["fg"][static_cast<std::size_t>(column - 1)].get<std::string>() + ", not " +
                 fg);
        }
      }
    }
  }
  if (reported > 0) return out.str();

  evaluate(kHideGlyphs);
  const std::string png = screenshot();
  evaluate(kShowGlyphs);
  browser::Image image;
  if (!browser::ReadPngBytes(png, image)) return "no screenshot\n";
  const double cw = grids["cellWidth"], ch = grids["cellHeight"];
  for (const Area& area : areas) {
    const int rows = area.side ? TextScreen::kMaxRows : expected.Rows();
    const double left = (*area.grid)["left"], top = (*area.grid)["top"];
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= area.columns; ++column) {
        const std::uint8_t attr = cell_of(area, column, row).attr;
        const int background = area.side ? attr >> 4 : (attr >> 4) & 7;
        const int x = static_cast<int>(left + (column - 0.5) * cw);
        const int y = static_cast<int>(top + (row - 0.5) * ch);
        if (x >= image.width || y >= image.height) {
          report("cell " + std::to_string(column) + "," + std::to_string(row) + " off the page");
          continue;
        }
        if (image.At(x, y) != palette[background]) {
          report(std::string(area.side ? "sample" : "screen") + " cell " + std::to_string(column) +
                 "," + std::to_string(row) + ": background " + Hex(image.At(x, y)) + ", not " +
                 Hex(palette[background]));
        }
      }
    }
  }
  if (reported > 12) out << "  ... " << reported - 12 << " more\n";
  return out.str();
}

::testing::AssertionResult WebPage::Shows(const TextScreen& expected, bool with_sample) {
  const auto deadline = Clock::now() + kDeadline;
  std::string differences;
  while (Clock::now() < deadline) {
    differences = Differences(expected, with_sample);
    if (differences.empty()) return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return ::testing::AssertionFailure() << "the page differs from the headless screen:\n"
                                       << differences;
}

Bytes WebPage::Download(const std::string& name) {
  const fs::path path = fs::path(downloads_) / name;
  const auto deadline = Clock::now() + kDeadline;
  while (Clock::now() < deadline) {
    std::error_code error;
    bool partial = false;
    for (const auto& entry : fs::directory_iterator(downloads_, error)) {
      partial = partial || entry.path().extension() == ".crdownload";
    }
    if (!partial && fs::exists(path, error)) {
      std::ifstream in(path, std::ios::binary);
      return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

}  // namespace web_test

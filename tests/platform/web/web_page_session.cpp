/*
 * Plays one list of inputs into two editors, the program on a headless console and the page in a
 * real browser, and compares what they show. An Input carries both forms of a step: HeadlessRun
 * scripts it and collects the expected screens, and WebPage::Send performs it in the browser.
 * Shows then polls ScreenDifferences until the page matches. That comparison reads glyphs and text
 * colours from the page's elements and backgrounds from a screenshot. The page has to be started,
 * by Open or Reload, before it is sent input or compared, since the scripts read HuePage.
 */
#include "web_page_session.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "browser/chromium.h"
#include "colorset/color_file.h"
#include "console/cp437.h"
#include "console/pc_colors.h"
#include "interaction/startup.h"

namespace web_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// How long the page may take to show what a step leads to. It is only a
// bound: a step that passes returns at once, and a loaded 2-core machine can
// hold the browser back for tens of seconds.
constexpr std::chrono::seconds kDeadline{90};

// The kind stays at Input's default, so that default has to be kKey for HeadlessRun and Send to
// handle the result as a key.
Input KeyInput(std::string key, std::vector<int> pc) {
  Input input;
  input.key = std::move(key);
  input.pc = std::move(pc);
  return input;
}

// Matches, spaces included, the form in which getComputedStyle gives an opaque colour, because the
// two are compared as strings: {170, 0, 0} becomes "rgb(170, 0, 0)".
std::string CssColour(Rgb c) {
  return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ")";
}

// Eight bytes hold '#', six digits and the terminating null, as in "#aa0000".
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
// The comma expression gives true as its result. It needs the style element that kHideGlyphs adds,
// so it runs after it, once for each time.
constexpr char kShowGlyphs[] = "document.getElementById('test-hide-glyphs').remove(), true";

}  // namespace

// An extended key is two codes on the PC side, zero and then the scan code. HeadlessRun passes on
// both in that order, while the browser gets the one key name.
Input Down() { return KeyInput("ArrowDown", {0, 0x50}); }
Input Up() { return KeyInput("ArrowUp", {0, 0x48}); }
Input Left() { return KeyInput("ArrowLeft", {0, 0x4B}); }
Input Right() { return KeyInput("ArrowRight", {0, 0x4D}); }
Input ExtendedKey(const std::string& key, int scan) { return KeyInput(key, {0, scan}); }
Input Enter() { return KeyInput("Enter", {13}); }
Input Esc() { return KeyInput("Escape", {27}); }
// The cast keeps a character above 127 a positive code where char is signed.
Input Char(char c) { return KeyInput(std::string(1, c), {static_cast<unsigned char>(c)}); }
// Cells count from 1. Columns past TextScreen::kColumns mean the live sample beside the screen, so
// kColumns + 1 is the sample's first column.
Input Click(int column, int row) {
  Input input;
  input.kind = Input::Kind::kPointer;
  input.action = MouseAction::kClick;
  input.column = column;
  input.row = row;
  return input;
}
// Send takes kWheelUp as up and an action that is neither that nor kClick as down.
Input Wheel(MouseAction action, int column, int row) {
  Input input = Click(column, row);
  input.action = action;
  return input;
}
// The name matters to the browser alone: the headless run writes the bytes under kColorFileName
// whatever the name is.
Input OpenFile(const std::string& name, const Bytes& bytes) {
  Input input;
  input.kind = Input::Kind::kFile;
  input.file_name = name;
  input.file_bytes = bytes;
  return input;
}

// Fourteen inputs, seven Down and then the seven listed, so HeadlessRun scripts fifteen snapshots
// for them, the start-up screen included.
std::vector<Input> TypicalEdit() {
  std::vector<Input> inputs(7, Down());
  for (const Input& input : {Left(), Enter(), Up(), Up(), Enter(), Char('S'), Esc()}) {
    inputs.push_back(input);
  }
  return inputs;
}

// Scripts the inputs first, with a snapshot before the first and after each one, and then lets
// RunEditor play the script. Element 0 is therefore the start-up screen and element i the screen
// after inputs[i - 1]. If the editor returns before the script runs out, the screen it left on the
// console is appended.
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
        // The write waits in a callback until the script reaches this step. Done while the script
        // is being built, it would come before the earlier inputs, and a second file would replace
        // the first before the editor had started.
        console.Check([bytes = input.file_bytes](const TextScreen&) {
          std::ofstream(kColorFileName, std::ios::binary)
              .write(reinterpret_cast<const char*>(bytes.data()),
                     static_cast<std::streamsize>(bytes.size()));
        });
        // Stands in for choosing the file in the page, and has to follow the write.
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

WebPage::WebPage(browser::EngineKind kind, const std::string& folder, int width, int height)
    : kind_(kind),
      folder_(folder),
      width_(width),
      height_(height),
      engine_(browser::StartEngine(kind, folder, width, height)) {}

// This form is tied to Chromium, with a window on the given X display, so that real X events can
// reach the browser's own prompts.
WebPage::WebPage(const std::string& folder, int width, int height, const browser::XDisplay& display)
    : kind_(browser::EngineKind::kChromium),
      folder_(folder),
      width_(width),
      height_(height),
      engine_(browser::StartHeadedChromium(folder, width, height, display.Name())) {}

Json WebPage::Evaluate(const std::string& expression) { return engine_->Evaluate(expression); }

// The result has to be the JSON value true; a truthy string or number does not count. The
// expression is evaluated again at each poll, so it should change nothing in the page.
bool WebPage::WaitUntil(const std::string& expression) {
  const auto deadline = Clock::now() + kDeadline;
  while (Clock::now() < deadline) {
    if (Evaluate(expression) == true) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The typeof test comes first because naming HuePage before the page has defined it would throw a
// ReferenceError.
void WebPage::WaitUntilStarted() {
  if (!WaitUntil("typeof HuePage !== 'undefined' && HuePage.stats.startupMs !== null")) {
    throw std::runtime_error("the page never showed its start-up screen");
  }
}

// HUE_WEB_PAGE has to be a string literal, as it is joined to the prefix at compile time.
void WebPage::Open() {
  engine_->Navigate("file://" HUE_WEB_PAGE);
  WaitUntilStarted();
}

// The getter throws as soon as window.localStorage is read, before a method of it can be called.
// Call this before the Open or Reload that is to meet it.
void WebPage::BlockStorage() {
  engine_->AddStartScript(
      "Object.defineProperty(window, 'localStorage', { get() { throw new "
      "DOMException('The site data is off', 'SecurityError'); } });");
}

// The engine's answer is held until the program is up again, so a caller can send input straight
// after.
bool WebPage::Reload() {
  const bool warned = engine_->Reload();
  WaitUntilStarted();
  return warned;
}

// Returns without waiting for the page to react; follow it with Shows or WaitUntil.
void WebPage::Send(const Input& input) {
  switch (input.kind) {
    case Input::Kind::kKey:
      engine_->Key(input.key);
      break;
    case Input::Kind::kPointer: {
      // Read afresh for each pointer input, since a resize or zoom can move the grids and change
      // the cell size. An input for the sample needs the sample to be showing: a hidden grid is
      // null and has no position.
      const Json grids = Evaluate(kReadGrids);
      const bool side = input.column > TextScreen::kColumns;
      const Json& grid = grids[side ? "side" : "screen"];
      const double cw = grids["cellWidth"], ch = grids["cellHeight"];
      const int column = side ? input.column - TextScreen::kColumns : input.column;
      // Aims at the middle of the cell: with left 10 and cells 8 wide, column 3 spans 26 to 34 and
      // x is 10 + 2.5 * 8 = 30.
      const double x = grid["left"].get<double>() + (column - 0.5) * cw;
      const double y = grid["top"].get<double>() + (input.row - 0.5) * ch;
      if (input.action == MouseAction::kClick) {
        engine_->Click(x, y);
      } else {
        engine_->Wheel(x, y, input.action == MouseAction::kWheelUp ? -100 : 100);
      }
      break;
    }
    case Input::Kind::kFile: {
      const std::string path = folder_ + "/" + input.file_name;
      // The stream is a temporary, so the file is flushed and closed before the browser is given
      // its path.
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(input.file_bytes.data()),
                 static_cast<std::streamsize>(input.file_bytes.size()));
      engine_->SetInputFiles("#file", {path});
      break;
    }
  }
}

void WebPage::Drop(const std::string& path) {
  engine_->DropFile(width_ / 2.0, height_ / 2.0, path);
}

void WebPage::Resize(int width, int height) {
  // Remembered because Drop aims at the middle of the current viewport.
  width_ = width;
  height_ = height;
  engine_->SetViewport(width, height);
}

void WebPage::Zoom(double factor) { engine_->Zoom(factor); }

double WebPage::CellHeight() { return Evaluate("HuePage.view.fitted.cellHeight").get<double>(); }

// Compares once, without waiting, against this page's own palette_; Shows repeats it.
std::string WebPage::Differences(const TextScreen& expected, bool with_sample) {
  return ScreenDifferences([this](const std::string& expression) { return Evaluate(expression); },
                           [this] { return engine_->Screenshot(); }, expected, with_sample,
                           palette_);
}

// An empty result means a match. Text and text colours are checked first, and the screenshot is
// taken only when they agree. The callbacks let a test use this with a bare engine and no WebPage.
std::string ScreenDifferences(const std::function<Json(const std::string&)>& evaluate,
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
  // Checked before the rows are indexed, so that row - 1 stays within the screen's array below.
  if (screen["rows"].size() != static_cast<std::size_t>(expected.Rows())) {
    return "the page shows " + std::to_string(screen["rows"].size()) + " rows, not " +
           std::to_string(expected.Rows()) + "\n";
  }
  // The sample is expected when the headless screen uses its side area and the caller wants it. A
  // sample that shows when it should not is a difference too.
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
        // Colours are compared only for a row whose text matches. Equal text means one entry in fg
        // for each column; otherwise the columns could be shifted or the array too short.
        continue;
      }
      for (int column = 1; column <= area.columns; ++column) {
        // The low four bits of an attribute are the text colour: 0x1E gives palette entry 14.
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

  // The text colours were read above, before this style makes them transparent, and the glyphs
  // come back before the next comparison reads them.
  evaluate(kHideGlyphs);
  const std::string png = screenshot();
  evaluate(kShowGlyphs);
  browser::Image image;
  // A non-empty answer keeps an unreadable screenshot from passing as a match, and Shows tries
  // again.
  if (!browser::ReadPngBytes(png, image)) return "no screenshot\n";
  const double cw = grids["cellWidth"], ch = grids["cellHeight"];
  for (const Area& area : areas) {
    const int rows = area.side ? TextScreen::kMaxRows : expected.Rows();
    const double left = (*area.grid)["left"], top = (*area.grid)["top"];
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= area.columns; ++column) {
        const std::uint8_t attr = cell_of(area, column, row).attr;
        // On the screen the top bit is not part of the background, while the sample uses all four
        // bits: 0x9E is background 1 on the screen and 9 in the sample.
        const int background = area.side ? attr >> 4 : (attr >> 4) & 7;
        // Page coordinates index the image directly, which relies on one image pixel for each CSS
        // pixel.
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
  // Text differences have already returned, so this counts backgrounds and cells off the page: 15
  // of them give 12 lines and "... 3 more".
  if (reported > 12) out << "  ... " << reported - 12 << " more\n";
  return out.str();
}

::testing::AssertionResult WebPage::Shows(const TextScreen& expected, bool with_sample) {
  // The page may draw some time after the input, so a mismatch counts as failure only once the
  // deadline has passed, and the last comparison is the one reported.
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

// Waits for the file, then reads and removes it, so that a later download of the same name is not
// mistaken for this one. No bytes means that the deadline passed, which is also how an empty file
// ends.
Bytes WebPage::Download(const std::string& name) {
  const std::string downloads = engine_->DownloadFolder();
  const fs::path path = fs::path(downloads) / name;
  const auto deadline = Clock::now() + kDeadline;
  while (Clock::now() < deadline) {
    std::error_code error;
    // Chromium writes into NAME.crdownload, Firefox into NAME.part (with
    // an empty NAME beside it), until the file is whole.
    bool partial = false;
    // With the error argument, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the wait goes on. A partial file of another name holds the wait back too.
    for (const auto& entry : fs::directory_iterator(downloads, error)) {
      const fs::path extension = entry.path().extension();
      partial = partial || extension == ".crdownload" || extension == ".part";
    }
    if (!partial && fs::exists(path, error) && fs::file_size(path, error) > 0) {
      std::ifstream in(path, std::ios::binary);
      Bytes bytes(std::istreambuf_iterator<char>(in), {});
      in.close();
      fs::remove(path, error);
      return bytes;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

}  // namespace web_test

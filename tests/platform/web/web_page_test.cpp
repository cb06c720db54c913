// The editor as a web page, opened from disk in each browser engine that
// the build found (Chromium, Firefox ESR, WebKitGTK): every screen is
// compared cell for cell with the headless back end's after the same
// input, and the files the page gives are compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "browser/engine.h"
#include "colorset/color_file.h"
#include "colorset/color_science.h"
#include "colorset/color_set.h"
#include "colorset/readability.h"
#include "interaction/startup.h"
#include "web_page_session.h"

namespace web_test {
namespace {

using browser::EngineKind;

class WebPageTest : public EditorTest, public ::testing::WithParamInterface<EngineKind> {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    browser_folder = directory + "/browser";
    std::filesystem::create_directories(browser_folder);
  }

  // Runs the test's `steps`; one that the engine's driver cannot take
  // skips the test, saying what it was.
  template <typename Steps>
  void UnlessTheEngineCannot(Steps steps) {
    try {
      steps();
    } catch (const browser::EngineCannot& cannot) {
      GTEST_SKIP() << browser::EngineName(GetParam()) << ": " << cannot.what();
    }
  }

  // Only Chromium gives the page a handle to a dropped or chosen file (the
  // File System Access API): elsewhere S always downloads Kelvar.Col.
  bool GivesFileHandles() const { return GetParam() == EngineKind::kChromium; }

  // Runs `inputs` on the headless console and in the page, comparing every
  // screen; the headless screens.
  std::vector<TextScreen> RunBoth(WebPage& page, const std::vector<Input>& inputs) {
    const std::vector<TextScreen> expected = HeadlessRun(console, inputs);
    EXPECT_TRUE(page.Shows(expected[0])) << "the start-up screen";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      page.Send(inputs[i]);
      if (i + 1 < expected.size()) {
        EXPECT_TRUE(page.Shows(expected[i + 1])) << "after input " << i + 1;
      }
    }
    return expected;
  }

  // The headless run of a new session (as after a reload): the editor's
  // state as at start-up, no colour file, a console of its own.
  std::vector<TextScreen> NewSessionRun(const std::vector<Input>& inputs) {
    huecrafterium::ResetEditorState();
    std::filesystem::remove(kColorFileName);
    new_session_console = std::make_unique<HeadlessBackend>();
    InstallConsoleBackend(new_session_console.get());
    return HeadlessRun(*new_session_console, inputs);
  }

  std::string browser_folder;
  std::unique_ptr<HeadlessBackend> new_session_console;
};

Bytes WithWord(Bytes file, std::size_t offset, int value) {
  file[offset] = static_cast<std::uint8_t>(value & 0xFF);
  file[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  return file;
}

constexpr std::size_t kTaggedAmountOffset = 44;

// Whether the page offers kept colours; when not, what its storage holds.
::testing::AssertionResult Offered(WebPage& page) {
  if (page.Evaluate("document.getElementById('offer').hidden") == false) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "no kept colours offered; the storage holds "
         << page.Evaluate("localStorage.getItem('huecrafterium.colours')").dump();
}

TEST_P(WebPageTest, TypicalEditShowsEveryScreenAndGivesBothFiles) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    const std::vector<Input> inputs = TypicalEdit();
    const std::vector<TextScreen> expected = RunBoth(page, inputs);
    ASSERT_EQ(expected.size(), inputs.size() + 1) << "the headless run ends with Esc";
    EXPECT_EQ(expected.back().Rows(), 25);
    EXPECT_TRUE(page.Shows(expected.back())) << "the closing screen";

    const Bytes saved = WithWord(DefaultColorFileBytes(), kTaggedAmountOffset, 11);
    ASSERT_EQ(ReadBytes(kColorFileName), saved);
    EXPECT_EQ(page.Download("Kelvar.Col"), saved);
    EXPECT_EQ(page.Download("AutoSave.Col"), saved);
    // No beep, and nothing left to lose.
    EXPECT_EQ(page.Evaluate("HuePage.beeper.played.length"), 0);
    EXPECT_EQ(page.Evaluate("HuePage.unsaved"), false);
    // Keys after the end change nothing.
    page.Send(Down());
    EXPECT_TRUE(page.Shows(expected.back()));
  });
}

// A browser with its site data switched off refuses the page its local
// storage: the editor still runs, gives both files, and says that it keeps
// no colours.
TEST_P(WebPageTest, WithoutLocalStorageTheEditorRunsAndSaysNothingIsKept) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.BlockStorage();
    page.Open();
    const std::vector<Input> inputs = TypicalEdit();
    const std::vector<TextScreen> expected = RunBoth(page, inputs);
    EXPECT_TRUE(page.Shows(expected.back())) << "the closing screen";
    const Bytes saved = WithWord(DefaultColorFileBytes(), kTaggedAmountOffset, 11);
    EXPECT_EQ(page.Download("Kelvar.Col"), saved);
    EXPECT_EQ(page.Download("AutoSave.Col"), saved);

    WebPage again(GetParam(), browser_folder + "/again");
    again.BlockStorage();
    again.Open();
    for (const Input& input : {Enter(), Up(), Enter()}) again.Send(input);
    const std::string status = again.Evaluate("document.getElementById('status').textContent");
    EXPECT_NE(status.find("keeps no colours"), std::string::npos) << status;
  });
}

// Once the session has ended nothing more is opened: the open button is
// off, a dropped file starts nothing, and the page says how to start again.
// The audio context was made before the first key, off its path.
TEST_P(WebPageTest, AfterTheEndTheOpenButtonIsOffAndThePageSaysHowToStartAgain) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    EXPECT_TRUE(page.WaitUntil("HuePage.beeper.context !== null"))
        << "no audio context before a key";
    const std::vector<TextScreen> expected = RunBoth(page, {Esc()});
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_TRUE(page.Shows(expected.back())) << "the closing screen";
    EXPECT_EQ(page.Evaluate("document.getElementById('open').disabled"), true);
    const std::string status = page.Evaluate("document.getElementById('status').textContent");
    EXPECT_NE(status.find("Reload the page"), std::string::npos) << status;
    const std::string path = browser_folder + "/Later.Col";
    std::ofstream(path, std::ios::binary) << std::string(116, 'x');
    page.Drop(path);
    page.Send(Down());
    EXPECT_TRUE(page.Shows(expected.back()));
    EXPECT_EQ(page.Evaluate("document.getElementById('status').textContent"), status);
  });
}

// The page reaches nothing outside itself: no WebRTC for its scripts (a
// STUN request would go out), no form post, no <base> that moves its links.
TEST_P(WebPageTest, NoWebRtcNoFormPostAndNoBase) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    EXPECT_EQ(page.Evaluate("typeof RTCPeerConnection"), "undefined");
    EXPECT_EQ(page.Evaluate("typeof webkitRTCPeerConnection"), "undefined");
    EXPECT_EQ(page.Evaluate("(window.RTCPeerConnection = 1, typeof window.RTCPeerConnection)"),
              "undefined")
        << "put back by a script";
    page.Evaluate(R"js((() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.effectiveDirective));
      const base = document.createElement('base');
      base.href = 'file:///elsewhere/';
      document.head.appendChild(base);
      const form = document.createElement('form');
      form.action = 'file:///nowhere';
      form.method = 'post';
      document.body.appendChild(form);
      // Firefox refuses the post by throwing from submit(), besides the
      // report of the violation.
      try { form.submit(); } catch (error) { window.refusedPost = String(error); }
      return true;
    })())js");
    ASSERT_TRUE(page.WaitUntil("violations.includes('form-action')"))
        << page.Evaluate("JSON.stringify(violations)").dump();
    EXPECT_EQ(page.Evaluate("document.baseURI.startsWith('file:///elsewhere')"), false);
    EXPECT_EQ(page.Evaluate("typeof HuePage"), "object") << "the page went away";
  });
}

TEST_P(WebPageTest, HelpWindowOpensAndAnyKeyCloses) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    EXPECT_EQ(page.Evaluate("document.getElementById('offer').hidden"), true)
        << "a new browser has no kept colours to offer";
    RunBoth(page, {Char('h'), Char('x'), Char('H'), Enter()});
    EXPECT_EQ(page.Evaluate("HuePage.unsaved"), false);
  });
}

// A refused key beeps 300 Hz for 50 ms, the PC's keys that the editor does
// not read (Home, End, PgUp, PgDn, Ins, Del) as on a terminal; keys of the
// browser's own (Ctrl with a key, F5) never reach the editor.
TEST_P(WebPageTest, RefusedKeysBeepAndBrowserKeysAreLeftAlone) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    const std::vector<Input> inputs = {Char('x'),
                                       Down(),
                                       Char('q'),
                                       ExtendedKey("Home", 0x47),
                                       ExtendedKey("End", 0x4F),
                                       ExtendedKey("PageUp", 0x49),
                                       ExtendedKey("PageDown", 0x51),
                                       ExtendedKey("Insert", 0x52),
                                       ExtendedKey("Delete", 0x53)};
    RunBoth(page, inputs);
    EXPECT_EQ(console.Beeps(), 8);
    std::string beeps;
    for (int i = 0; i < 8; ++i) beeps += std::string(i ? "," : "") + "[300,50]";
    EXPECT_EQ(
        page.Evaluate("JSON.stringify(HuePage.beeper.played.map((b) => [b.frequency, b.ms]))"),
        "[" + beeps + "]");
    const std::size_t before = page.Evaluate("HuePage.input.queue.length");
    page.Evaluate(
        "window.dispatchEvent(new KeyboardEvent('keydown', {key: 'r', ctrlKey: true})),"
        "window.dispatchEvent(new KeyboardEvent('keydown', {key: 'F5'})), true");
    EXPECT_EQ(page.Evaluate("HuePage.input.queue.length"), before);
    EXPECT_EQ(page.Evaluate("HuePage.beeper.played.length"), 8);
  });
}

TEST_P(WebPageTest, OpenedFileIsLoadedAndLLoadsItAgain) {
  UnlessTheEngineCannot([&] {
    Bytes mine = DefaultColorFileBytes();
    mine = WithWord(mine, 32, 4);   // Income Name foreground: red
    mine = WithWord(mine, 102, 1);  // its background: blue
    WebPage page(GetParam(), browser_folder);
    page.Open();
    // L again after an edit brings the file's colours back.
    const std::vector<TextScreen> expected =
        RunBoth(page, {OpenFile("Mine.col", mine), Enter(), Up(), Enter(), Char('l')});
    EXPECT_TRUE(page.Shows(expected.back()));
    EXPECT_EQ(
        page.Evaluate("document.getElementById('status').textContent.includes('\"Mine.col\"')"),
        true);
    // S without a handle to the file: a download of the colours as they stand.
    page.Send(Char('s'));
    EXPECT_EQ(page.Download("Kelvar.Col"), mine);
  });
}

TEST_P(WebPageTest, DroppedForeignFileChangesNoColourAndNothingOfItBecomesMarkup) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    const std::vector<TextScreen> expected =
        HeadlessRun(console, {Down(), OpenFile("x", Bytes(200, 'A')), Down()});
    page.Send(Down());
    ASSERT_TRUE(page.Shows(expected[1]));
    // A name that would be markup, and a large file: only its start is read.
    const std::string path = browser_folder + "/<img src=x onerror=window.hacked=1>.col";
    {
      std::ofstream out(path, std::ios::binary);
      out << std::string(200, 'A');
    }
    std::filesystem::resize_file(path, 64 << 20);
    page.Drop(path);
    EXPECT_TRUE(page.Shows(expected[2])) << "the L hint after the drop";
    page.Send(Down());
    EXPECT_TRUE(page.Shows(expected[3]));
    EXPECT_EQ(page.Evaluate("document.querySelectorAll('img').length"), 0);
    EXPECT_EQ(page.Evaluate("typeof window.hacked"), "undefined");
    EXPECT_EQ(page.Evaluate("document.getElementById('status').textContent.includes('<img src=x')"),
              true);
  });
}

// The mouse as on a terminal: a click moves the bar, a double click starts
// edit mode, the wheel steps, a click on the live sample selects the cell
// that paints what was clicked.
TEST_P(WebPageTest, MouseClicksDoubleClicksWheelAndTheSample) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    RunBoth(page,
            {Click(59, 20), Click(73, 12), Click(73, 12), Wheel(MouseAction::kWheelUp, 73, 12),
             Click(73, 12), Wheel(MouseAction::kWheelDown, 40, 30), Click(83, 13), Click(5, 2)});
  });
}

std::array<Rgb, 16> PaletteSeenAs(Deficiency vision) {
  std::array<Rgb, 16> palette{};
  for (int n = 0; n < 16; ++n) palette[n] = SeenAs(kVgaPalette[n], vision);
  return palette;
}

// The two vision selectors, by mouse. The sample's own redraws the sample
// in the nearest of the 16 colours, as on a terminal; the toolbar's shows
// the whole page, screen and sample, in the simulated colours, through the
// page's colour rules (no filter: the pixels are the simulated colours),
// and back to normal. Neither is a key.
TEST_P(WebPageTest, TheVisionSelectorsShowTheSimulation) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    const std::vector<TextScreen> expected = RunBoth(page, {Click(100, 4), Click(83, 4)});
    const auto toolbar = [&](int index) {
      page.Evaluate("document.querySelectorAll('#vision button')[" + std::to_string(index) +
                    "].click(), true");
    };
    struct Case {
      int button;
      Deficiency vision;
    };
    for (const Case& c : {Case{2, Deficiency::kDeuteranopia}, Case{4, Deficiency::kAchromatopsia},
                          Case{1, Deficiency::kProtanopia}, Case{0, Deficiency::kNone}}) {
      toolbar(c.button);
      page.ExpectPalette(PaletteSeenAs(c.vision));
      EXPECT_TRUE(page.Shows(expected.back())) << VisionName(c.vision);
      EXPECT_EQ(page.Evaluate("document.activeElement === document.body"), true)
          << "the keys stay the program's";
    }
  });
}

// The colours are kept at every key: a reload warns first, then offers them,
// and restoring them is as good as a file of them; S gives them.
TEST_P(WebPageTest, ReloadWarnsAndOffersTheKeptColours) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    const std::vector<Input> edit = {Down(), Down(), Down(),  Down(), Down(), Down(),
                                     Down(), Left(), Enter(), Up(),   Enter()};
    const std::vector<TextScreen> edited = RunBoth(page, edit);
    EXPECT_EQ(page.Evaluate("HuePage.unsaved"), true);
    EXPECT_TRUE(page.Reload()) << "no warning before the reload";
    EXPECT_TRUE(Offered(page));

    const Bytes kept = WithWord(DefaultColorFileBytes(), kTaggedAmountOffset, 10);
    // A new session that opens a file of the kept colours.
    const std::vector<TextScreen> restored = NewSessionRun({OpenFile("kept", kept)});
    EXPECT_TRUE(page.Shows(restored[0]));
    page.Evaluate("document.getElementById('restore').click(), true");
    EXPECT_TRUE(page.Shows(restored[1]));
    EXPECT_EQ(page.Evaluate("HuePage.unsaved"), true) << "restored colours are in no file yet";
    page.Send(Char('S'));
    EXPECT_EQ(page.Download("Kelvar.Col"), kept);
    EXPECT_EQ(page.Evaluate("HuePage.unsaved"), false);

    // Saved: no warning; the colours are still offered until discarded.
    EXPECT_FALSE(page.Reload()) << "a warning with nothing unsaved";
    EXPECT_TRUE(Offered(page));
    page.Evaluate("document.getElementById('discard').click(), true");
    EXPECT_FALSE(page.Reload());
    EXPECT_EQ(page.Evaluate("document.getElementById('offer').hidden"), true);
  });
}

// An L that loads nothing (no file opened yet, or a file that is no colour
// file) leaves the edits on screen unsaved: the page still warns before a
// reload.
TEST_P(WebPageTest, AnLThatLoadsNothingLeavesTheEditsUnsaved) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    const Bytes foreign = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    const std::vector<Input> inputs = {Enter(),   Up(),   Enter(),
                                       Char('L'), Down(), OpenFile("picture.png", foreign)};
    const std::vector<TextScreen> expected = HeadlessRun(console, inputs);
    EXPECT_TRUE(page.Shows(expected[0]));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      page.Send(inputs[i]);
      EXPECT_TRUE(page.Shows(expected[i + 1])) << "after input " << i + 1;
      if (i >= 2) {
        EXPECT_EQ(page.Evaluate("HuePage.unsaved"), true) << "after input " << i + 1;
      }
    }
    EXPECT_TRUE(page.Reload()) << "no warning before the reload";
  });
}

// The colours of an earlier session stay on offer until they are restored
// or discarded: an edit or an opened file in the meantime is no answer and
// takes nothing from storage, so a reload still offers them.
TEST_P(WebPageTest, KeptColoursStayOfferedThroughAnEditAndAnOpenedFile) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    RunBoth(page, {Down(), Down(), Down(), Down(), Down(), Down(), Down(), Left(), Enter(), Up(),
                   Enter()});
    EXPECT_TRUE(page.Reload()) << "no warning before the reload";
    const Bytes kept = WithWord(DefaultColorFileBytes(), kTaggedAmountOffset, 10);

    // The new session edits, then opens a file of other colours.
    const Bytes other = WithWord(DefaultColorFileBytes(), kTaggedAmountOffset, 12);
    const std::vector<Input> meanwhile = {Enter(), Up(), Enter(), OpenFile("other.Col", other)};
    const std::vector<TextScreen> expected = NewSessionRun(meanwhile);
    EXPECT_TRUE(page.Shows(expected[0]));
    for (std::size_t i = 0; i < meanwhile.size(); ++i) {
      page.Send(meanwhile[i]);
      EXPECT_TRUE(page.Shows(expected[i + 1])) << "after input " << i + 1;
      EXPECT_TRUE(Offered(page)) << "the offer withdrawn after input " << i + 1;
      // From the first change on, the offer says that Restore replaces it.
      EXPECT_EQ(page.Evaluate("document.getElementById('replaces').hidden"), i < 1)
          << "after input " << i + 1;
    }

    EXPECT_FALSE(page.Reload()) << "the opened file is saved as it is";
    EXPECT_TRUE(Offered(page));
    page.Evaluate("document.getElementById('restore').click(), true");
    page.Send(Char('S'));
    EXPECT_EQ(page.Download("Kelvar.Col"), kept) << "the earlier session's edit was lost";
  });
}

// Discarding the kept colours forgets the earlier session's, not what was
// edited while they were on offer: that edit is kept from then on, so a
// closed tab loses nothing of it.
TEST_P(WebPageTest, DiscardKeepsTheEditMadeWhileTheOfferWasOpen) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    RunBoth(page, {Down(), Down(), Down(), Down(), Down(), Down(), Down(), Left(), Enter(), Up(),
                   Enter()});
    EXPECT_TRUE(page.Reload()) << "no warning before the reload";
    EXPECT_TRUE(Offered(page));

    // The new session edits while the offer is open; S on the headless
    // console gives the bytes of that edit.
    const std::vector<Input> meanwhile = {Enter(), Up(), Enter()};
    std::vector<Input> saved = meanwhile;
    saved.push_back(Char('S'));
    const std::vector<TextScreen> expected = NewSessionRun(saved);
    const Bytes edited = ReadBytes(kColorFileName);
    ASSERT_EQ(edited.size(), DefaultColorFileBytes().size());
    ASSERT_NE(edited, DefaultColorFileBytes()) << "the edit changes nothing";
    EXPECT_TRUE(page.Shows(expected[0]));
    for (std::size_t i = 0; i < meanwhile.size(); ++i) {
      page.Send(meanwhile[i]);
      EXPECT_TRUE(page.Shows(expected[i + 1])) << "after input " << i + 1;
    }
    EXPECT_TRUE(Offered(page));
    page.Evaluate("document.getElementById('discard').click(), true");
    EXPECT_EQ(page.Evaluate("document.getElementById('offer').hidden"), true);

    // The tab closed with the edit unsaved: the next page offers the edit.
    EXPECT_TRUE(page.Reload()) << "no warning before the reload";
    ASSERT_TRUE(Offered(page)) << "the edit made while the offer was open is lost";
    page.Evaluate("document.getElementById('restore').click(), true");
    page.Send(Char('S'));
    EXPECT_EQ(page.Download("Kelvar.Col"), edited) << "what is kept is not the edit";
  });
}

// A dropped colour file comes with a handle to it where the browser gives
// one: S then writes it back in place after the permission prompt, or,
// refused, gives the bytes as a download. Either way the bytes are the
// edited set, and a save never hangs the page.
TEST_P(WebPageTest, DroppedColourFileIsLoadedAndSWritesItBackOrDownloadsIt) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    const std::string path = browser_folder + "/Dropped.Col";
    {
      const Bytes bytes = WithWord(DefaultColorFileBytes(), 32, 4);
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    const std::vector<TextScreen> expected =
        HeadlessRun(console, {OpenFile("x", WithWord(DefaultColorFileBytes(), 32, 4)), Enter(),
                              Up(), Enter(), Char('S')});
    page.Drop(path);
    ASSERT_TRUE(page.Shows(expected[1]));
    // Headless Chromium shows no permission prompt, so none is answered.
    if (GivesFileHandles()) page.Evaluate("HuePage.files.writeTimeoutMs = 2000");
    for (const Input& input : {Enter(), Up(), Enter(), Char('S')}) page.Send(input);
    EXPECT_TRUE(page.Shows(expected.back()));
    // The headless run saved the same edit.
    const Bytes saved = ReadBytes(kColorFileName);
    ASSERT_EQ(saved, WithWord(WithWord(DefaultColorFileBytes(), 32, 4), 102, 8));
    std::ifstream in(path, std::ios::binary);
    const Bytes on_disk{std::istreambuf_iterator<char>(in), {}};
    if (!GivesFileHandles()) {
      EXPECT_EQ(on_disk, WithWord(DefaultColorFileBytes(), 32, 4)) << "written without a handle";
      EXPECT_EQ(page.Download("Kelvar.Col"), saved);
    } else if (on_disk != saved) {
      EXPECT_EQ(page.Download("Kelvar.Col"), saved);
    }
  });
}

// A browser whose user grants every write: the handle records what is
// written back through it instead of writing the file.
constexpr char kGrantAndRecordWrites[] = R"js((() => {
  window.writtenBack = [];
  FileSystemFileHandle.prototype.requestPermission = async () => 'granted';
  FileSystemFileHandle.prototype.createWritable = async function () {
    const name = this.name;
    return {
      write: async (bytes) => { window.writtenBack.push([name, Array.from(new Uint8Array(bytes))]); },
      close: async () => {},
    };
  };
  return true;
})())js";

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A document dropped by mistake is never replaced: S downloads Kelvar.Col
// and the status line says the document is no colour file. A colour file
// dropped after it is written back in place. So is one that loaded as a
// colour file, but not once it has become something else on disk.
TEST_P(WebPageTest, SWritesBackOnlyToAFileThatLoadedAsAColourFile) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    if (GivesFileHandles()) page.Evaluate(kGrantAndRecordWrites);
    const std::string letter = browser_folder + "/Letter.txt";
    const Bytes letter_bytes(300, 'a');
    WriteFile(letter, letter_bytes);
    page.Drop(letter);
    EXPECT_TRUE(
        page.WaitUntil("document.getElementById('status').textContent.includes('\"Letter.txt\" is "
                       "not a colour file')"))
        << page.Evaluate("document.getElementById('status').textContent").get<std::string>();
    page.Send(Char('S'));
    EXPECT_EQ(page.Download("Kelvar.Col"), DefaultColorFileBytes());
    if (GivesFileHandles()) {
      EXPECT_EQ(page.Evaluate("JSON.stringify(window.writtenBack)"), "[]");
    }
    EXPECT_EQ(ReadBytes(letter), letter_bytes);

    const std::string mine = browser_folder + "/Mine.Col";
    const Bytes mine_bytes = WithWord(DefaultColorFileBytes(), 32, 4);
    WriteFile(mine, mine_bytes);
    page.Drop(mine);
    ASSERT_TRUE(
        page.WaitUntil("document.getElementById('status').textContent.includes('\"Mine.Col\"')"));
    page.Send(Char('S'));
    if (!GivesFileHandles()) {
      // No handle to write back through: the colour file comes as a
      // download, and the dropped file stays as it was.
      EXPECT_EQ(page.Download("Kelvar.Col"), mine_bytes);
      EXPECT_EQ(ReadBytes(mine), mine_bytes);
      return;
    }
    ASSERT_TRUE(page.WaitUntil("window.writtenBack.length === 1"));
    EXPECT_EQ(page.Evaluate("window.writtenBack[0][0]"), "Mine.Col");
    EXPECT_EQ(page.Evaluate("window.writtenBack[0][1].length"), 116);

    // Replaced on disk by something else since it was loaded: left alone.
    WriteFile(mine, letter_bytes);
    page.Send(Char('S'));
    ASSERT_TRUE(page.WaitUntil(
        "document.getElementById('status').textContent.includes('\"Mine.Col\" is not "
        "a colour file')"));
    EXPECT_EQ(page.Evaluate("window.writtenBack.length"), 1);
    EXPECT_EQ(ReadBytes(mine), letter_bytes);
  });
}

// A file opened in edit mode or in the help window is loaded when the
// command loop next waits, as if L were pressed there: edit mode would
// refuse the L, and the help window would take it for its any key.
TEST_P(WebPageTest, FileOpenedInEditModeOrHelpIsLoadedBackInTheCommandLoop) {
  UnlessTheEngineCannot([&] {
    const Bytes mine = WithWord(DefaultColorFileBytes(), 102, 4);
    WebPage page(GetParam(), browser_folder);
    page.Open();
    const std::vector<TextScreen> expected =
        HeadlessRun(console, {Enter(), Up(), Enter(), OpenFile("x", mine), Char('h'), Char('x'),
                              OpenFile("x", WithWord(mine, 102, 5))});
    page.Send(Enter());
    ASSERT_TRUE(page.Shows(expected[1]));
    page.Send(OpenFile("Mine.col", mine));
    EXPECT_TRUE(page.Shows(expected[1])) << "still in edit mode";
    page.Send(Up());
    EXPECT_TRUE(page.Shows(expected[2]));
    page.Send(Enter());
    EXPECT_TRUE(page.Shows(expected[4])) << "loaded once edit mode ended";
    page.Send(Char('h'));
    ASSERT_TRUE(page.Shows(expected[5]));
    page.Send(OpenFile("Other.col", WithWord(mine, 102, 5)));
    EXPECT_TRUE(page.Shows(expected[5])) << "the help window stays open";
    page.Send(Char('x'));
    EXPECT_TRUE(page.Shows(expected[7])) << "loaded once the help window closed";
    EXPECT_EQ(page.Evaluate("HuePage.beeper.played.length"), 0);
  });
}

// The cells follow the window's size as one, keeping their shape; the live
// sample stands beside the screen only where 120 columns fit at that size.
TEST_P(WebPageTest, CellsFollowTheWindowAndTheSampleNeedsRoom) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    const std::vector<TextScreen> expected = HeadlessRun(console, {Down()});
    ASSERT_TRUE(page.Shows(expected[0]));
    const double wide = page.CellHeight();
    page.Resize(700, 1100);  // room for the 80 columns only
    EXPECT_TRUE(page.Shows(expected[0], false));
    page.Send(Down());
    EXPECT_TRUE(page.Shows(expected[1], false));
    page.Resize(2000, 1600);
    EXPECT_TRUE(page.Shows(expected[1]));
    EXPECT_GT(page.CellHeight(), wide);
    const double width = page.Evaluate("HuePage.view.fitted.cellWidth").get<double>();
    EXPECT_NEAR(width / page.CellHeight(), 1233.0 / (1901 + 483), 1e-9);
  });
}

// Zooming in makes the bar above the screen larger, and the screen never
// smaller: its rows keep at least their height in device pixels, and the
// console scrolls to the rest. Back at 100 % it fits the window again.
TEST_P(WebPageTest, ZoomingInNeverMakesTheScreenSmaller) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    const std::vector<TextScreen> expected = HeadlessRun(console, {});
    ASSERT_TRUE(page.Shows(expected[0]));
    const double unzoomed = page.CellHeight();
    const char kDeviceRow[] = "HuePage.view.fitted.cellHeight * devicePixelRatio";
    for (const double factor : {1.5, 2.0, 3.0}) {
      page.Zoom(factor);
      ASSERT_TRUE(page.WaitUntil("devicePixelRatio === " + std::to_string(factor)));
      // Laid out again: the resize observer runs before the next frame.
      page.Evaluate(
          "new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))");
      EXPECT_GE(page.Evaluate(kDeviceRow).get<double>(), unzoomed) << "at " << factor * 100 << " %";
    }
    page.Zoom(1);
    ASSERT_TRUE(page.WaitUntil("devicePixelRatio === 1"));
    EXPECT_TRUE(page.Shows(expected[0]));
    EXPECT_EQ(page.CellHeight(), unzoomed);
  });
}

// Glyphs wider than the embedded font's (another font in use, as an engine
// may draw before the embedded one is ready) never run past their row's
// box: no row of the screen reaches under the live sample.
TEST_P(WebPageTest, WiderGlyphsNeverRunPastTheirRow) {
  UnlessTheEngineCannot([&] {
    WebPage page(GetParam(), browser_folder);
    page.Open();
    const std::vector<TextScreen> expected = HeadlessRun(console, {});
    ASSERT_TRUE(page.Shows(expected[0]));
    constexpr char kOverflows[] = R"js((() => {
      const screen = document.getElementById('screen').getBoundingClientRect();
      const side = document.getElementById('side');
      const rows = [...document.querySelectorAll('#screen .row')].filter((r) => !r.hidden);
      const over = rows.filter((r) => r.scrollWidth > r.clientWidth + 1).length;
      return JSON.stringify({ rows: over, underSample: !side.hidden && screen.right > side.getBoundingClientRect().left + 0.5 });
    })())js";
    EXPECT_EQ(page.Evaluate(kOverflows), R"({"rows":0,"underSample":false})");
    page.Evaluate(
        "(() => { const s = document.createElement('style');"
        " s.textContent = '#screen .row, #screen .probe { letter-spacing: 2px !important; }';"
        " document.head.appendChild(s); return true; })()");
    page.Resize(1401, 1100);
    page.Evaluate(
        "new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))");
    EXPECT_EQ(page.Evaluate(kOverflows), R"({"rows":0,"underSample":false})");
  });
}

INSTANTIATE_TEST_SUITE_P(Engines, WebPageTest, ::testing::ValuesIn(browser::AvailableEngines()),
                         [](const ::testing::TestParamInfo<EngineKind>& info) {
                           return browser::EngineName(info.param);
                         });

}  // namespace
}  // namespace web_test

// Runs of one glyph and of blanks go out as repeats (rep) and erases (ech)
// where the terminal's entry has them, repeats only once the terminal has
// shown that it repeats. The screens are the same cell for cell as on an
// entry without them, and an entry without a command gets none: entries
// derived from xterm-256color, compiled with tic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor_session.h"

namespace {

using namespace e2e;

// CSI sequences of `output` that end in `final`, with their parameters.
std::vector<std::string> CsiWithFinal(const std::string& output, char final) {
  std::vector<std::string> found;
  for (std::size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    // The scan runs over parameter bytes only. '?' and '>' are among them, so private sequences
    // are matched by their final byte too.
    while (end < output.size() && ((output[end] >= '0' && output[end] <= '9') ||
                                   output[end] == ';' || output[end] == '?' || output[end] == '>'))
      ++end;
    // A sequence cut off at the end of the output has no final byte and is left out. "ESC [ 12 X"
    // with final 'X' gives "12"; "ESC [ X" gives an empty string, which still counts as a find.
    if (end < output.size() && output[end] == final) {
      found.push_back(output.substr(at + 2, end - at - 2));
    }
  }
  return found;
}

// The erases (CSI n X) sent while the background was not the default one,
// following the SGR sequences along the output.
int ErasesOnAColouredBackground(const std::string& output) {
  bool coloured = false;
  int erases = 0;
  for (std::size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < output.size() &&
           ((output[end] >= '0' && output[end] <= '9') || output[end] == ';'))
      ++end;
    if (end == output.size()) break;
    const std::string params = output.substr(at + 2, end - at - 2);
    if (output[end] == 'X' && coloured) ++erases;
    if (output[end] != 'm') continue;
    std::vector<int> numbers;
    for (std::size_t from = 0; from <= params.size();) {
      const std::size_t semicolon = std::min(params.find(';', from), params.size());
      numbers.push_back(std::atoi(params.substr(from, semicolon - from).c_str()));
      from = semicolon + 1;
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const int n = numbers[i];
      if (n == 0 || n == 49) coloured = false;
      if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) coloured = true;
      if (n == 38 || n == 48) {
        if (n == 48) coloured = true;
        i += i + 1 < numbers.size() && numbers[i + 1] == 2 ? 4 : 2;
      }
    }
  }
  return erases;
}

struct Screens {
  std::vector<pty::Cell> startup, help, after_help;
  std::string output;
};

class FillCommandsTest : public EditorTest {
 protected:
  void SetUp() override {
    // An entry cancels a capability with '@' ahead of the use= that would bring it in.
    // xterm-256color is not defined in this source, so tic must find it among the installed
    // entries.
    const std::string source = File("fills.ti");
    pty::WriteFile(source,
                   "xterm-nofill|xterm-256color without fill commands,\n"
                   "\trep@, ech@, bce@, use=xterm-256color,\n"
                   "xterm-bceonly|xterm-256color with bce alone,\n"
                   "\trep@, ech@, use=xterm-256color,\n"
                   "xterm-norep|xterm-256color without rep,\n"
                   "\trep@, use=xterm-256color,\n"
                   "xterm-nobce|xterm-256color without bce,\n"
                   "\tbce@, use=xterm-256color,\n"
                   "xterm-echonly|xterm-256color with ech alone,\n"
                   "\trep@, bce@, use=xterm-256color,\n");
    // -o keeps the compiled entries in the test's own folder, where Run() points TERMINFO. If tic
    // fails, the assertion below keeps the test body from running.
    const std::string command =
        "tic -x -o '" + File("terminfo") + "' '" + source + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // The start-up screen, the help window and the screen after it on `term`.
  Screens Run(const std::string& term, bool repeats = true,
              pty::CursorReports reports = pty::CursorReports::kNarrow) {
    pty::Options options = EditorOptions();
    options.repeats = repeats;
    options.cursor_reports = reports;
    options.env["TERM"] = term;
    options.env["TERMINFO"] = File("terminfo");
    pty::Session& s = Start(options);
    s.Record(true);
    EXPECT_TRUE(Eventually(
        s, [&] { return ShowsStartupScreen(s); }, "the start-up screen"));
    Screens screens;
    s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
    screens.startup = Snapshot(s);
    s.Char('H');
    EXPECT_TRUE(Eventually(
        s, [&] { return s.Text(30, 48, 19) == "Any Key to Continue"; }, "the help window"));
    s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
    screens.help = Snapshot(s);
    s.Char('x');
    EXPECT_TRUE(Eventually(
        s, [&] { return Snapshot(s) == screens.startup; }, "the screen after help"));
    screens.after_help = Snapshot(s);
    s.Key(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(Exits(s, 0));
    screens.output = s.output();
    return screens;
  }
};

TEST_F(FillCommandsTest, SameScreensWithAndWithoutThemAndNoneWhereTheEntryLacksThem) {
  const Screens plain = Run("xterm-nofill");
  EXPECT_TRUE(CsiWithFinal(plain.output, 'b').empty()) << "a repeat without rep";
  EXPECT_TRUE(CsiWithFinal(plain.output, 'X').empty()) << "an erase without ech";
  struct Case {
    const char* term;
    bool repeats, erases;
  };
  for (const Case& c : {Case{"xterm-256color", true, false}, Case{"xterm-bceonly", false, false},
                        Case{"xterm-norep", false, true}, Case{"xterm-nobce", true, false},
                        Case{"xterm-echonly", false, false}}) {
    SCOPED_TRACE(c.term);
    const Screens filled = Run(c.term);
    EXPECT_TRUE(filled.startup == plain.startup) << SnapshotDiff(plain.startup, filled.startup, 80);
    EXPECT_TRUE(filled.help == plain.help) << SnapshotDiff(plain.help, filled.help, 80);
    EXPECT_TRUE(filled.after_help == plain.after_help)
        << SnapshotDiff(plain.after_help, filled.after_help, 80);
    EXPECT_EQ(!CsiWithFinal(filled.output, 'b').empty(), c.repeats);
    const bool ech = std::string(c.term) != "xterm-bceonly";
    if (c.erases || !ech) {
      EXPECT_EQ(!CsiWithFinal(filled.output, 'X').empty(), c.erases);
    }
    const std::string term = c.term;
    if (term == "xterm-nobce" || term == "xterm-echonly") {
      EXPECT_EQ(ErasesOnAColouredBackground(filled.output), 0);
    }
    if (term == "xterm-norep") {
      EXPECT_GT(ErasesOnAColouredBackground(filled.output), 0) << "bce: the window's blanks";
    }
    EXPECT_LE(filled.output.size(), plain.output.size());
  }
}

// urxvt under TERM=xterm*: the entry lists rep, the terminal ignores it.
// Once the probe after the first frame has shown that, no frame repeats;
// nor does one on a terminal that never says where its cursor is. The probe
// is the one repeat sent.
TEST_F(FillCommandsTest, NoRepeatsWhereTheTerminalHasNotShownThatItRepeats) {
  const Screens plain = Run("xterm-nofill");
  struct Case {
    const char* what;
    bool repeats;
    pty::CursorReports reports;
  };
  for (const Case& c : {Case{"ignores rep", false, pty::CursorReports::kNarrow},
                        Case{"never answers", true, pty::CursorReports::kNever}}) {
    SCOPED_TRACE(c.what);
    const Screens screens = Run("xterm-256color", c.repeats, c.reports);
    EXPECT_TRUE(screens.startup == plain.startup)
        << SnapshotDiff(plain.startup, screens.startup, 80);
    EXPECT_TRUE(screens.help == plain.help) << SnapshotDiff(plain.help, screens.help, 80);
    EXPECT_TRUE(screens.after_help == plain.after_help)
        << SnapshotDiff(plain.after_help, screens.after_help, 80);
    EXPECT_EQ(CsiWithFinal(screens.output, 'b'), std::vector<std::string>{"3"});
  }
}

}  // namespace

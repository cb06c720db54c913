// Every way a session can end, and saves that cannot be written: the edit
// is never lost, an old file never damaged, the terminal always given back.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

using SessionEnd = EditorTest;

constexpr std::size_t kIncomeNameBackgroundOffset = 102;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Writing any file fails for the child, root included.
void NoFileMayGrow() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_FSIZE, &none);
  signal(SIGXFSZ, SIG_IGN);
}

enum class Ending { kSigterm, kSighup, kHangUp };

struct EndingCase {
  const char* what;
  Ending ending;
  int status;
};
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.what; }

class SessionEndBySignal : public EditorTest, public ::testing::WithParamInterface<EndingCase> {};

// The session ends in the middle of edit mode with an unsaved step: the
// autosave holds it and, where the terminal is still there, the terminal
// is the user's own again.
TEST_P(SessionEndBySignal, AutosavesTheUnsavedEditAndGivesTheTerminalBack) {
  const EndingCase& c = GetParam();
  pty::Session& s = StartAndWait();
  s.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 73, 8, kWhite, kBlue); }, "edit look"));
  s.Key(VTERM_KEY_UP);
  ASSERT_TRUE(ShowsText(s, 73, 8, " 8"));

  switch (c.ending) {
    case Ending::kSigterm:
      s.Signal(SIGTERM);
      break;
    case Ending::kSighup:
      s.Signal(SIGHUP);
      break;
    case Ending::kHangUp:
      s.CloseMaster();
      break;
  }
  ASSERT_TRUE(Exits(s, c.status));
  EXPECT_EQ(Hex(pty::ReadFile(File("AutoSave.Col")).value_or("missing")),
            Hex(WithWord(DefaultColourFile(), kIncomeNameBackgroundOffset, 8)));
  EXPECT_FALSE(std::filesystem::exists(File("Kelvar.Col")));
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AutoSave.Col"});
  if (c.ending != Ending::kHangUp) {
    EXPECT_FALSE(s.alt_screen()) << s.Dump();
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_NE(ScreenText(s).find("Last Color Set AutoSaved as \"AutoSave.Col\"."),
              std::string::npos)
        << s.Dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, SessionEndBySignal,
                         ::testing::Values(EndingCase{"Sigterm", Ending::kSigterm, 128 + SIGTERM},
                                           EndingCase{"Sighup", Ending::kSighup, 128 + SIGHUP},
                                           EndingCase{"TerminalClosed", Ending::kHangUp,
                                                      128 + SIGHUP}),
                         [](const auto& info) { return std::string(info.param.what); });

// Started with no terminal to read keys from: one line on standard error,
// exit status 2, no file touched, the terminal left as it was.
TEST_F(SessionEnd, RefusesToStartWithoutAKeyboardTerminal) {
  for (const pty::Stdin from : {pty::Stdin::kDevNull, pty::Stdin::kPipe}) {
    SCOPED_TRACE(from == pty::Stdin::kDevNull ? "stdin /dev/null" : "stdin a pipe");
    pty::Options options = EditorOptions();
    options.stdin_from = from;
    options.capture_stderr = true;
    pty::Session& s = Start(options);
    const std::string error = s.ReadStderr(kDeadline);
    EXPECT_TRUE(Exits(s, 2));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_EQ(error.back(), '\n') << error;
    EXPECT_TRUE(DirectoryEntries().empty());
    EXPECT_FALSE(s.alt_screen());
    EXPECT_TRUE(s.cursor_visible());
  }
}

// S when no file can be written: the hint says so with a beep, the old
// "Kelvar.Col" stays byte for byte, no stray file is left; Esc then cannot
// autosave either, and the closing message and the exit status say so.
TEST_F(SessionEnd, FailedSavesKeepTheOldFileAndAreReported) {
  const std::string old_file = WithWord(DefaultColourFile(), kTaggedAmountOffset, 5);
  pty::WriteFile(File("Kelvar.Col"), old_file);
  pty::Options options = EditorOptions();
  options.before_exec = NoFileMayGrow;
  pty::Session& s = Start(options);
  ASSERT_TRUE(Eventually(
      s, [&] { return s.Text(59, 15, 2) == " 5" && s.RowText(50) == StartupRows()[49]; },
      "the loaded file's 5 for Tagged Amount"));

  s.Char('S');
  ASSERT_TRUE(Eventually(
      s, [&] { return s.Text(21, 46, 2) == "S="; }, "a hint for S"));
  s.Drain(std::chrono::milliseconds(300), std::chrono::milliseconds(100));
  const std::string hint = s.Text(21, 46, 58);
  EXPECT_NE(hint, kSaveHint);
  EXPECT_NE(Upper(hint).find("FAIL"), std::string::npos) << hint;
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(Hex(pty::ReadFile(File("Kelvar.Col")).value_or("missing")), Hex(old_file));
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"Kelvar.Col"});

  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 1));
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"Kelvar.Col"});
  EXPECT_EQ(Hex(pty::ReadFile(File("Kelvar.Col")).value_or("missing")), Hex(old_file));
  const std::string closing = ScreenText(s);
  EXPECT_EQ(closing.find("Last Color Set AutoSaved"), std::string::npos) << closing;
  EXPECT_NE(closing.find("\"AutoSave.Col\""), std::string::npos) << closing;
  EXPECT_FALSE(s.alt_screen());
}

// A directory where the autosave must go: exit status 1 and a closing
// message that says the set was not saved; the directory is left alone.
TEST_F(SessionEnd, AutosaveIntoADirectoryIsReported) {
  std::filesystem::create_directory(File("AutoSave.Col"));
  pty::Session& s = StartAndWait();
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(Exits(s, 1));
  const std::string closing = ScreenText(s);
  EXPECT_EQ(closing.find("Last Color Set AutoSaved"), std::string::npos) << closing;
  EXPECT_NE(closing.find("\"AutoSave.Col\""), std::string::npos) << closing;
  const std::string upper = Upper(closing);
  EXPECT_TRUE(upper.find("NOT") != std::string::npos || upper.find("FAIL") != std::string::npos)
      << closing;
  EXPECT_TRUE(std::filesystem::is_directory(File("AutoSave.Col")));
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AutoSave.Col"});
  EXPECT_FALSE(s.alt_screen());
  EXPECT_TRUE(s.cursor_visible());
}

// "Kelvar.Col" as a symbolic link: S writes through it, and it stays a link.
TEST_F(SessionEnd, SaveThroughASymbolicLinkKeepsTheLink) {
  std::filesystem::create_directory(File("real"));
  pty::WriteFile(File("real/colours.col"), "not a colour file");
  std::filesystem::create_symlink("real/colours.col", File("Kelvar.Col"));
  pty::Session& s = StartAndWait();
  s.Char('s');
  ASSERT_TRUE(ShowsText(s, 21, 46, kSaveHint));
  EXPECT_TRUE(std::filesystem::is_symlink(File("Kelvar.Col")));
  EXPECT_EQ(std::filesystem::read_symlink(File("Kelvar.Col")), "real/colours.col");
  EXPECT_EQ(Hex(pty::ReadFile(File("real/colours.col")).value_or("missing")),
            Hex(DefaultColourFile()));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
  std::vector<std::string> real;
  for (const auto& e : std::filesystem::directory_iterator(File("real"))) {
    real.push_back(e.path().filename().string());
  }
  EXPECT_EQ(real, std::vector<std::string>{"colours.col"});
}

}  // namespace

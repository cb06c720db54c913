// Signals from outside, whatever their kind and whenever they come: every
// signal that would kill the program ends the session as SIGTERM does (the
// terminal given back, the unsaved edit autosaved, a line that says why,
// 128 + the signal), ignored ones stay ignored, blocked ones are unblocked,
// and one that comes during the shutdown changes nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

constexpr std::size_t kIncomeNameBackgroundOffset = 102;

struct NamedSignal {
  const char* name;
  int number;
};
void PrintTo(const NamedSignal& s, std::ostream* out) { *out << s.name; }

// The unsaved edit that every ending must keep: Income Name's background
// stepped from 7 to 8 in edit mode, which is left open.
void EditWithoutSaving(pty::Session& s) {
  s.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(Eventually(
      s, [&] { return HasColours(s, 73, 8, kWhite, kBlue); }, "edit look"));
  s.Key(VTERM_KEY_UP);
  ASSERT_TRUE(ShowsText(s, 73, 8, " 8"));
}

std::string EditedFile() {
  return Hex(WithWord(DefaultColourFile(), kIncomeNameBackgroundOffset, 8));
}

class EndedBySignal : public EditorTest, public ::testing::WithParamInterface<NamedSignal> {};

TEST_P(EndedBySignal, LikeSigterm) {
  const int sig = GetParam().number;
  pty::Session& s = StartAndWait();
  EditWithoutSaving(s);
  s.Signal(sig);
  ASSERT_TRUE(Exits(s, 128 + sig));
  EXPECT_EQ(Hex(pty::ReadFile(File("AutoSave.Col")).value_or("missing")), EditedFile());
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AutoSave.Col"});
  EXPECT_FALSE(s.alt_screen()) << s.Dump();
  EXPECT_TRUE(s.cursor_visible());
  const std::string closing = ScreenText(s);
  EXPECT_NE(closing.find("Session ended by SIG" + std::string(GetParam().name)), std::string::npos)
      << closing;
  EXPECT_NE(closing.find("Last Color Set AutoSaved as \"AutoSave.Col\"."), std::string::npos)
      << closing;
  EXPECT_NE(closing.find("ByBy!"), std::string::npos) << closing;
}

std::vector<NamedSignal> SignalsThatWouldKill() {
  std::vector<NamedSignal> signals = {
      {"HUP", SIGHUP},       {"INT", SIGINT},   {"QUIT", SIGQUIT},   {"TRAP", SIGTRAP},
      {"USR1", SIGUSR1},     {"USR2", SIGUSR2}, {"PIPE", SIGPIPE},   {"ALRM", SIGALRM},
      {"TERM", SIGTERM},     {"XCPU", SIGXCPU}, {"XFSZ", SIGXFSZ},   {"VTALRM", SIGVTALRM},
      {"PROF", SIGPROF},     {"SYS", SIGSYS},   {"RTMIN", SIGRTMIN}, {"RTMAX", SIGRTMAX},
#ifdef SIGSTKFLT
      {"STKFLT", SIGSTKFLT},
#endif
#ifdef SIGPWR
      {"PWR", SIGPWR},
#endif
#ifdef SIGIO
      {"IO", SIGIO},
#endif
  };
  return signals;
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::ValuesIn(SignalsThatWouldKill()),
                         [](const auto& info) { return std::string(info.param.name); });

// A crash, as a fault or as the signal sent from outside: the edit is
// written from the handler, the terminal given back, and the process still
// dies of the signal, so that a core dump and the parent see the crash.
class Crash : public EditorTest, public ::testing::WithParamInterface<NamedSignal> {};

TEST_P(Crash, SavesTheEditsGivesTheTerminalBackAndDiesOfTheSignal) {
  const int sig = GetParam().number;
  pty::WriteFile(File("AutoSave.Col"), "an older autosave");
  pty::Options options = EditorOptions();
  options.before_exec = [] {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  };
  pty::Session& s = StartAndWait(options);
  EditWithoutSaving(s);
  s.Signal(sig);
  const auto status = s.WaitExit(kDeadline);
  ASSERT_TRUE(status) << s.Dump();
  EXPECT_FALSE(status->exited) << pty::ToString(*status);
  EXPECT_EQ(status->signal, sig) << pty::ToString(*status);
  EXPECT_EQ(Hex(pty::ReadFile(File("AutoSave.Col")).value_or("missing")), EditedFile());
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AutoSave.Col"});
  EXPECT_FALSE(s.alt_screen()) << s.Dump();
  EXPECT_TRUE(s.cursor_visible());
}

INSTANTIATE_TEST_SUITE_P(Signals, Crash,
                         ::testing::Values(NamedSignal{"SEGV", SIGSEGV}, NamedSignal{"BUS", SIGBUS},
                                           NamedSignal{"FPE", SIGFPE}, NamedSignal{"ILL", SIGILL},
                                           NamedSignal{"ABRT", SIGABRT}),
                         [](const auto& info) { return std::string(info.param.name); });

using Signals = EditorTest;

TEST_F(Signals, IgnoredByTheCallerStayIgnored) {
  pty::Options options = EditorOptions();
  options.before_exec = [] {
    signal(SIGUSR1, SIG_IGN);
    signal(SIGALRM, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
  };
  pty::Session& s = StartAndWait(options);
  for (int sig : {SIGUSR1, SIGALRM, SIGTERM}) s.Signal(sig);
  // Still there and still taking keys.
  s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(ShowsText(s, 21, 46, "DOWN= move selection bar down."));
  EXPECT_TRUE(s.Running());
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
}

// Some launchers start programs with signals blocked; those the session
// handles are unblocked while it runs.
TEST_F(Signals, InheritedBlockedStillEndTheSession) {
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    std::filesystem::remove(File("AutoSave.Col"));
    pty::Options options = EditorOptions();
    options.before_exec = [] {
      sigset_t blocked;
      sigemptyset(&blocked);
      sigaddset(&blocked, SIGTERM);
      sigaddset(&blocked, SIGINT);
      sigprocmask(SIG_BLOCK, &blocked, nullptr);
    };
    pty::Session& s = StartAndWait(options);
    EditWithoutSaving(s);
    s.Signal(sig);
    ASSERT_TRUE(Exits(s, 128 + sig));
    EXPECT_EQ(Hex(pty::ReadFile(File("AutoSave.Col")).value_or("missing")), EditedFile());
    EXPECT_FALSE(s.alt_screen()) << s.Dump();
    EXPECT_NE(ScreenText(s).find("Session ended by "), std::string::npos) << s.Dump();
  }
}

// After Esc the session has ended: a signal that comes while the autosave
// and the closing text are written, or on the way out, must not kill the
// process. The process is stopped at some moment of its shutdown, the
// signal sent, and the process continued, so that the signal lands there.
// In a sanitizer build the leak check is left out here: at exit it attaches
// to the process with ptrace and waits for the SIGSTOP that attaching sends,
// and a SIGCONT sent meanwhile discards that SIGSTOP, so the check would wait
// for ever. Every other test of an ending still has the leak check.
TEST_F(Signals, DuringTheShutdownChangeNothing) {
  pty::Options options = EditorOptions();
  const char* sanitizer_options = std::getenv("ASAN_OPTIONS");
  options.env["ASAN_OPTIONS"] =
      (sanitizer_options ? std::string(sanitizer_options) + ":" : "") + "detect_leaks=0";
  for (const int sig : {SIGTERM, SIGQUIT, SIGHUP, SIGUSR1}) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(::testing::Message() << "signal " << sig << ", round " << round);
      std::filesystem::remove(File("AutoSave.Col"));
      pty::Session& s = StartAndWait(options);
      s.Key(VTERM_KEY_UP);
      ASSERT_TRUE(ShowsText(s, 21, 46, " up arrow= move selection bar up."));
      s.Key(VTERM_KEY_ESCAPE);
      ASSERT_TRUE(Eventually(
          s, [&] { return !s.alt_screen() || !s.Running(); }, "the end of the program's screen"));
      s.Signal(SIGSTOP);
      s.Signal(sig);
      s.Signal(SIGCONT);
      ASSERT_TRUE(Exits(s, 0));
      EXPECT_EQ(Hex(pty::ReadFile(File("AutoSave.Col")).value_or("missing")),
                Hex(DefaultColourFile()));
      const std::string closing = ScreenText(s);
      EXPECT_NE(closing.find("ByBy!"), std::string::npos) << closing;
      EXPECT_EQ(closing.find("Session ended by"), std::string::npos) << closing;
    }
  }
}

}  // namespace

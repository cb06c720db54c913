// The editor on a terminal with a Kelvar.Col it must not replace unseen:
// two spellings that clash, and a file that another program is changing
// (holding .Kelvar.Col.lock, as huecol set does).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor_screens.h"
#include "editor_session.h"

namespace {

using namespace e2e;

using UnreadFileOnATerminal = EditorTest;

std::string Hint(const std::string& text) { return text + std::string(58 - text.size(), ' '); }

TEST_F(UnreadFileOnATerminal, ClashingSpellingsAreNamedAndOnlySAgainSaves) {
  const std::string upper = WithWord(DefaultColourFile(), kTaggedAmountOffset, 11);
  const std::string lower = WithWord(DefaultColourFile(), kTaggedAmountOffset, 12);
  pty::WriteFile(File("KELVAR.COL"), upper);
  pty::WriteFile(File("kelvar.col"), lower);
  pty::Session& s = Start();
  EXPECT_TRUE(ShowsText(s, 21, 46, Hint("Kelvar.Col not read: KELVAR.COL and kelvar.col clash")));
  EXPECT_EQ(s.Text(59, 15, 2), " 9");
  s.Char('s');
  EXPECT_TRUE(
      ShowsText(s, 21, 46, Hint("S again saves these colours as another file, Kelvar.Col")));
  EXPECT_FALSE(std::filesystem::exists(File("Kelvar.Col")));
  s.Char('s');
  EXPECT_TRUE(ShowsText(s, 21, 46, Hint("S= Save your changes to Kelvar.Col")));
  EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), DefaultColourFile());
  // Now the exact name is there: L reads it, and the warning is gone.
  pty::WriteFile(File("Kelvar.Col"), lower);
  s.Char('l');
  EXPECT_TRUE(ShowsText(s, 21, 46, Hint("L= Load the current Kelvar.Col file.")));
  EXPECT_TRUE(ShowsText(s, 59, 15, "12"));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
  EXPECT_EQ(pty::ReadFile(File("KELVAR.COL")), upper);
  EXPECT_EQ(pty::ReadFile(File("kelvar.col")), lower);
}

// Another program holds the file's lock: S says at once that it is
// saving, then names that program and writes nothing; once that program
// has ended (killed, its lock file left), S saves.
TEST_F(UnreadFileOnATerminal, SWhileAnotherProgramChangesTheFileSaysSo) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const std::string lock_file = File(".Kelvar.Col.lock");
  const pid_t holder = fork();
  if (holder == 0) {
    alarm(60);
    const int fd = open(lock_file.c_str(), O_RDWR | O_CREAT, 0644);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const char held = fd >= 0 && fcntl(fd, F_SETLK, &whole) == 0 ? 'y' : 'n';
    [[maybe_unused]] const ssize_t told = write(ready[1], &held, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  ASSERT_EQ(held, 'y');

  pty::Session& s = StartAndWait();
  s.Char('s');
  EXPECT_TRUE(ShowsText(s, 21, 46, Hint("S= Saving your changes to Kelvar.Col...")));
  EXPECT_TRUE(ShowsText(
      s, 21, 46, Hint("S= SAVE FAILED: being changed by process " + std::to_string(holder))));
  EXPECT_GE(s.bells(), 1);
  EXPECT_FALSE(std::filesystem::exists(File("Kelvar.Col")));
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  s.Char('s');
  EXPECT_TRUE(ShowsText(s, 21, 46, Hint("S= Save your changes to Kelvar.Col")));
  s.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(Exits(s, 0));
  EXPECT_EQ(pty::ReadFile(File("Kelvar.Col")), DefaultColourFile());
  EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"AutoSave.Col", "Kelvar.Col"}));
}

}  // namespace

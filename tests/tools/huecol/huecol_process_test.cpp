// The real huecol program, run on files in a fresh folder: what each command
// prints, writes and exits with, including a directory, a FIFO and a missing
// file where a colour file is expected.
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "colorset/color_codec.h"
#include "colorset/color_variables.h"
#include "colorset/presets.h"
#include "console/escaped_text.h"
#include "editor_fixture.h"
#include "pty_spawn.h"

namespace {

// Runs the built huecol program as a child process and compares its exit status, its output and
// the files it leaves. Started forks a child whose streams are the files .stdin, .stdout and
// .stderr; Finished waits for it, reads those files into an Outcome and removes them; Huecol does
// both in one call. As the three names are fixed, a started child must be finished before the next
// is started. OnTerminal and HuecolOnOpenPipe replace the files with a pseudo-terminal or pipes.
// Colour files are made by changing single words of the default file, mostly through FileWith.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(int fd) {
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    // A signal that interrupts the read is not the end of the data, so the read is tried again.
    if (got < 0 && errno == EINTR) continue;
    // An error other than EINTR ends the text just as the end of file does. On a non-blocking
    // descriptor "nothing there yet" would therefore pass for the end, which is why the FIFO tests
    // clear O_NONBLOCK before they call this.
    if (got <= 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

// In the child: becomes huecol with `args`, the settings added to its environment.
[[noreturn]] void Exec(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment) {
  // putenv keeps the pointer instead of copying the string, so the strings must live until execv;
  // they do, as the caller's vector outlasts this call.
  for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
  std::vector<char*> argv{const_cast<char*>(HUECOL_PROGRAM)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  execv(HUECOL_PROGRAM, argv.data());
  // Reached only when execv fails. _exit leaves without running the exit handlers or flushing the
  // buffers copied from the test program, and 127 matches no status that the tests expect.
  _exit(127);
}

class HuecolTest : public EditorTest {
 protected:
  // Runs huecol with `args` in the test's folder; `input` is its standard
  // input, and standard output and error are files, so nothing can block.
  Outcome Huecol(const std::vector<std::string>& args, const std::string& input = "",
                 const std::vector<std::string>& environment = {}) {
    return Finished(Started(args, input, environment));
  }

  // Huecol in two halves, for a test that acts while it runs.
  pid_t Started(const std::vector<std::string>& args, const std::string& input = "",
                const std::vector<std::string>& environment = {}) {
    // Written in full before the fork, so the child finds it complete and meets the end of its
    // input right after the last byte.
    WriteBytes(".stdin", Bytes(input.begin(), input.end()));
    const pid_t pid = fork();
    if (pid == 0) {
      const int in = open(".stdin", O_RDONLY);
      // Opened by name, so a test can put a device such as /dev/full here through stdout_to.
      // O_TRUNC drops what an earlier run may have left.
      const int out = open(stdout_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      // Exec does not return, so only the parent gets past this block and hands back the pid.
      Exec(args, environment);
    }
    return pid;
  }
  Outcome Finished(pid_t pid) {
    Outcome run;
    int status = 0;
    // The stream files are read only after this wait: before it the child could still be writing
    // to them.
    waitpid(pid, &status, 0);
    // Death by a signal becomes 128 plus its number, as shells report it: signal 11 gives 139,
    // which cannot be mistaken for the statuses 0 to 3.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Output sent elsewhere cannot be read back, so `out` stays empty for a run whose stdout_to
    // was changed.
    const Bytes out = stdout_to == ".stdout" ? ReadBytes(".stdout") : Bytes();
    const Bytes err = ReadBytes(".stderr");
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    // Removed so that the next run cannot read old output and a test's folder holds only what
    // huecol and the test put there. Where .stdout was never made, the unlink simply fails.
    unlink(".stdin");
    unlink(".stdout");
    unlink(".stderr");
    return run;
  }

  // Stays as set until the test changes it again, so all later runs of that test are affected.
  // GoogleTest builds a new fixture for each test, which brings the default back.
  std::string stdout_to = ".stdout";  // where Huecol sends standard output

  // huecol on a pseudo-terminal, so that standard output is a terminal.
  static std::string OnTerminal(const std::vector<std::string>& args,
                                const std::vector<std::string>& environment) {
    // The same Exec as for the other runs, called in the child. The environment settings are added
    // to the inherited ones and do not replace them.
    const PtyProcess process = SpawnOnPty({}, [&] { Exec(args, environment); });
    const int master = process.master;
    const pid_t pid = process.pid;
    const std::string text = ReadAll(master);  // ends with EIO when the program has gone
    // Must come after the read: a child whose output is larger than the terminal's buffer would
    // block in its write and never exit. The status is thrown away, so callers can judge only the
    // text.
    waitpid(pid, nullptr, 0);
    close(master);
    return text;
  }

  // Without a line end find gives npos, and the whole text is returned.
  static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

  // The default file with one variable changed; `word` is the variable's place in file order, from
  // 0 to 41. The 32-byte header is followed by 42 words of two bytes, 116 bytes in all.
  static Bytes FileWith(std::size_t word, std::int16_t value) {
    Bytes bytes = DefaultColorFileBytes();
    // The low byte comes first: FileWith(5, 16) puts 0x10 at byte 42 and 0x00 at byte 43.
    bytes[32 + 2 * word] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[33 + 2 * word] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    return bytes;
  }

  void MakeOddFiles() {
    const Bytes good = DefaultColorFileBytes();
    WriteBytes("good.Col", good);
    // 50 bytes are the header and 18 more, so nine variables are present and the other 33 are cut
    // off.
    WriteBytes("short.Col", Bytes(good.begin(), good.begin() + 50));
    // Ends inside the 32-byte header, so there is no colour to take from it.
    WriteBytes("tiny.Col", Bytes(good.begin(), good.begin() + 20));
    Bytes longer = DefaultColorFileBytes();
    // Four bytes past the colours: 120 in place of 116, with all the variables intact.
    longer.insert(longer.end(), {1, 2, 3, 4});
    WriteBytes("long.Col", longer);
    Bytes header = DefaultColorFileBytes();
    // One letter in the other case is enough: the header is matched exactly.
    header[0] = 'k';
    WriteBytes("header.Col", header);
    // The first variable is 20 and the last is -1, whose two bytes, 114 and 115, are both 0xFF.
    // One file thus breaks the range at both ends.
    Bytes odd = FileWith(0, 20);
    odd[32 + 2 * 41] = 0xFF;
    odd[33 + 2 * 41] = 0xFF;
    WriteBytes("range.Col", odd);
    mkdir("folder", 0755);
  }
};

TEST_F(HuecolTest, HelpAndVersion) {
  for (const char* command : {"show", "check", "export", "import", "set", "diff", "defaults",
                              "contrast", "preset", "preview"}) {
    const Outcome help = Huecol({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    // The command's name is part of the text searched for, so the general help would not pass for
    // the help of a command.
    EXPECT_NE(help.out.find(std::string("Usage: huecol ") + command), std::string::npos)
        << help.out;
  }
  // The option's value is named as the man page names it.
  EXPECT_NE(Huecol({"contrast", "--help"}).out.find("--min RATIO=4.5 "), std::string::npos);
  const Outcome help = Huecol({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("defaults"), std::string::npos);
  const Outcome version = Huecol({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the start, so this means "begins with"; the same form
  // is used further down.
  EXPECT_EQ(version.out.rfind("huecol ", 0), 0u) << version.out;
}

// The exit status of every command, and what it says when it refuses: 0
// success (or yes), 1 the input refused (or no), 2 a usage error, 3 an
// output not written.
TEST_F(HuecolTest, OneTableOfExitStatusesAndMessagesForEveryCommand) {
  MakeOddFiles();
  WriteBytes("a.Col", FileWith(0, 4));
  // The default colours miss the contrast bar of 4.5, so the row that expects status 0 from
  // contrast needs a set that reaches it.
  const ColorFileBytes high = EncodeColorFile(FindPreset("high-contrast")->colours);
  WriteBytes("high.Col", Bytes(high.begin(), high.end()));
  // One text that import accepts, one whose value is just past the range, and one that is valid
  // JSON but no object.
  for (const auto& [name, text] :
       {std::pair<const char*, std::string>{"ok.txt", "sGLOBFCName = 3\n"},
        {"bad.txt", "sGLOBFCName = 16\n"},
        {"array.json", "[1, 2]\n"}}) {
    WriteBytes(name, Bytes(text.begin(), text.end()));
  }
  // All rows share one folder, so a new row must not disturb the files that later rows read.
  // good.Col in particular has to stay the default file to the end.
  const struct {
    std::vector<std::string> args;
    int status;
    // How standard error begins, with standard output empty; where it is
    // empty, the status alone is the contract.
    std::string message;
    std::string input = "";
  } kCases[] = {
      // In order: the sets change what the imports wrote.
      {{"show", "good.Col"}, 0, ""},
      {{"check", "good.Col"}, 0, ""},
      {{"diff", "good.Col", "good.Col"}, 0, ""},
      {{"contrast", "high.Col"}, 0, ""},
      {{"export", "good.Col"}, 0, ""},
      {{"import", "ok.txt", "-o", "o.Col"}, 0, ""},
      {{"set", "o.Col", "sGLOBFCName=5"}, 0, ""},
      {{"defaults", "-o", "d.Col"}, 0, ""},
      {{"preset", "list"}, 0, ""},
      {{"preset", "monochrome", "-o", "m.Col"}, 0, ""},
      {{"preview", "good.Col", "--html", "-o", "o.html"}, 0, ""},

      {{"show", "missing.Col"}, 1, ""},
      {{"check", "header.Col"}, 1, ""},
      {{"diff", "good.Col", "a.Col"}, 1, ""},
      {{"diff", "good.Col", "header.Col"}, 1, ""},
      {{"diff", "a.Col", "missing.Col"}, 1, "huecol: missing.Col: "},
      {{"diff", "a.Col", "folder"}, 1, "huecol: folder: "},
      {{"contrast", "good.Col"}, 1, ""},
      {{"contrast", "tiny.Col"}, 1, "huecol: tiny.Col: "},
      {{"contrast", "header.Col"}, 1, "huecol: header.Col: "},
      {{"contrast", "missing.Col"}, 1, "huecol: missing.Col: "},
      {{"contrast", "folder"}, 1, "huecol: folder: "},
      {{"export", "short.Col"}, 1, "huecol: short.Col: "},
      {{"export", "header.Col"}, 1, "huecol: header.Col: "},
      {{"export", "missing.Col"}, 1, "huecol: missing.Col: "},
      {{"export", "folder"}, 1, "huecol: folder: "},
      {{"import", "bad.txt", "-o", "o.Col"}, 1, ""},
      {{"import", "array.json", "-o", "o.Col"}, 1, ""},
      {{"import", "missing.txt", "-o", "o.Col"}, 1, ""},
      {{"import", "-", "-o", "x.Col"},
       1,
       "huecol: standard input:1: expected an object of names and colours\n",
       "[1, 2]"},
      {{"import", "-", "-o", "x.Col"},
       1,
       "huecol: standard input:1: expected an object of names and colours\n",
       "  [\"sGLOBFCName\"]"},
      // The same refusal in set as in import.
      {{"import", "-", "-o", "x.Col"},
       1,
       "huecol: standard input:1: sGLOBFCName: 16 is outside 0-15 (--allow-out-of-range keeps such "
       "values)\n",
       "sGLOBFCName=16"},
      {{"set", "good.Col", "sGLOBFCName=16"},
       1,
       "huecol: sGLOBFCName: 16 is outside 0-15 (--allow-out-of-range keeps such values)\n"},
      {{"set", "good.Col", "nope=1"}, 1, ""},
      {{"set", "good.Col", "sGLOBFCName=1", "sGLOBFCName=2"}, 1, ""},
      {{"set", "missing.Col", "sGLOBFCName=1"}, 1, ""},
      {{"preview", "missing.Col", "--html", "-o", "o.html"}, 1, ""},

      {{}, 2, "huecol: no command given\n"},
      {{"bogus"}, 2, "huecol: "},
      {{"--bogus"}, 2, "huecol: unknown option \"--bogus\"\n"},
      {{"--bogus", "show"}, 2, "huecol: unknown option \"--bogus\"\n"},
      {{"show", "--color=blue"}, 2, "huecol: "},
      {{"show", "a", "b"}, 2, "huecol: "},
      {{"check"}, 2, "huecol: "},
      {{"export", "--format=yaml"}, 2, "huecol: "},
      {{"export", "good.Col", "-o", "good.Col"}, 2, ""},
      {{"import", "in.txt"}, 2, "huecol: "},
      {{"set", "good.Col"}, 2, "huecol: "},
      {{"set", "good.Col", "sGLOBFCName"}, 2, "huecol: "},
      {{"set", "good.Col", " =1"}, 2, "huecol: "},
      {{"diff", "good.Col"}, 2, "huecol: "},
      {{"diff", "-", "-"}, 2, "huecol: "},
      {{"defaults"}, 2, "huecol: "},
      {{"contrast", "--min", "0.5"}, 2, "huecol: "},
      {{"contrast", "--min", "22"}, 2, "huecol: "},
      {{"contrast", "--min", "much"}, 2, "huecol: "},
      {{"contrast", "--min", "nan"}, 2, "huecol: "},
      {{"contrast", "--min", "abc"},
       2,
       "huecol: --min: \"abc\" is not a contrast ratio from 1 to 21\n"},
      {{"contrast", "--min", "4,5"},
       2,
       "huecol: --min: \"4,5\" is not a contrast ratio from 1 to 21\n"},
      {{"contrast", "good.Col", "good.Col"}, 2, "huecol: "},
      {{"preset"}, 2, "huecol: "},
      {{"preset", "defaults"}, 2, "huecol: "},
      {{"preset", "bogus", "-o", "x.Col"}, 2, "huecol: "},
      {{"preset", "list", "-o", "x.Col"}, 2, "huecol: "},
      {{"preview"}, 2, "huecol: "},
      {{"preview", "good.Col", "-o"}, 2, "huecol: "},

      {{"defaults", "-o", "folder"}, 3, ""},
      {{"export", "good.Col", "-o", "/dev/full"}, 3, ""},
      {{"import", "ok.txt", "-o", "nowhere/x.Col"}, 3, ""},
      {{"preset", "defaults", "-o", "folder"}, 3, ""},
  };
  for (const auto& c : kCases) {
    std::string line;
    for (const auto& arg : c.args) line += arg + " ";
    const Outcome run = Huecol(c.args, c.input);
    EXPECT_EQ(run.status, c.status) << line << "\n" << run.err;
    // The checks below hold for refusals with a fixed wording; they would fail for rows such as a
    // plain show, which prints to standard output.
    if (c.message.empty()) continue;
    // Only the beginning is compared, so a row can give just "huecol: " where the rest of the
    // wording is left open.
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << line;
    EXPECT_EQ(run.out, "") << line;
  }
  // Several rows name good.Col in a refused set or as a refused output; none of them may have
  // touched it. The same goes for x.Col, which is named only in commands that are refused.
  EXPECT_EQ(ReadBytes("good.Col"), DefaultColorFileBytes());
  EXPECT_FALSE(Exists("x.Col"));

  // A failed write to standard output is an output not written, in every
  // command that writes there.
  stdout_to = "/dev/full";
  // /dev/full opens normally and fails each write with "no space left", so the commands get
  // through their work and fail only at the output.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"show", "good.Col"},
           {"diff", "good.Col", "a.Col"},
           {"contrast", "good.Col"},
           {"export", "good.Col"},
           {"preset", "list"},
           {"preset", "defaults", "-o", "-"},
           {"defaults", "-o", "-"},
           {"import", "ok.txt", "-o", "-"},
           {"set", "-", "sGLOBFCName=1"},
           {"preview", "good.Col", "--html"},
       }) {
    const Bytes good = DefaultColorFileBytes();
    // `set -` takes the colour file from standard input, so that file is given to all the
    // commands; those that name a file have no use for it.
    const Outcome run = Huecol(args, std::string(good.begin(), good.end()));
    // The failed write outranks the command's own verdict: diff of these two files and contrast of
    // good.Col would otherwise exit with 1.
    EXPECT_EQ(run.status, 3) << args[0] << " " << args[1];
    EXPECT_NE(run.err.find("huecol: cannot write to standard output"), std::string::npos)
        << args[0] << ": " << run.err;
  }
  // check writes nothing there: its verdict is the same.
  EXPECT_EQ(Huecol({"check", "header.Col"}).status, 1);
  // With standard output still on /dev/full, status 0 shows that check did not try to write there.
  EXPECT_EQ(Huecol({"check", "good.Col"}).status, 0);
}

TEST_F(HuecolTest, ShowSaysWhatWasReadOrWhyTheDefaultsStandIn) {
  MakeOddFiles();
  const struct {
    std::vector<std::string> args;
    int status;
    const char* first_line;
  } kCases[] = {
      {{"show"}, 1, "Kelvar.Col: not found; the built-in defaults are shown"},
      {{"show", "good.Col"}, 0, "good.Col: read"},
      {{"show", "long.Col"},
       0,
       "long.Col: too long: 120 bytes, a colour file has 116; its first 116 bytes are shown"},
      {{"show", "short.Col"},
       1,
       "short.Col: cut short: 50 bytes, a colour file has 116; the variables after its end keep "
       "the built-in defaults"},
      {{"show", "tiny.Col"},
       1,
       "tiny.Col: too short: 20 bytes, a colour file has 116; the built-in defaults are shown"},
      {{"show", "header.Col"},
       1,
       "header.Col: does not begin with the header \"Kelvarnstoke(tm) Color Data File\"; the "
       "built-in defaults are shown"},
      {{"show", "folder"},
       1,
       "folder: cannot be read: Is a directory; the built-in defaults are shown"},
  };
  for (const auto& c : kCases) {
    const Outcome run = Huecol(c.args);
    // The status tells whether all the colours came from the file: long.Col has them all and gives
    // 0, while short.Col, read in part, gives 1 like a file that was not read at all.
    EXPECT_EQ(run.status, c.status) << c.first_line;
    EXPECT_EQ(FirstLine(run.out), c.first_line);
    // Why the defaults stand in is said on standard error too, as errors are.
    EXPECT_EQ(run.err, c.status == 0 ? "" : "huecol: warning: " + std::string(c.first_line) + "\n");
  }

  // Word 5 is sGLOBTAGFCName, and 16 is the first value above the range. An odd value is shown as
  // such and does not change the status.
  const Bytes odd = FileWith(5, 16);
  const Outcome piped = Huecol({"show", "-"}, std::string(odd.begin(), odd.end()));
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(FirstLine(piped.out), "standard input: read");
  EXPECT_NE(
      piped.out.find("\nsGLOBFCName        Income Name (foreground)              15  white\n"),
      std::string::npos)
      << piped.out;
  EXPECT_NE(piped.out.find(
                "\nsGLOBTAGFCName     Tagged Name (foreground)              16  out of range\n"),
            std::string::npos);
  EXPECT_NE(
      piped.out.find("\nsGLOBStatusFC      no screen label                       15  white\n"),
      std::string::npos);
  // One line that says what was read and one for each of the 42 variables.
  EXPECT_EQ(std::count(piped.out.begin(), piped.out.end(), '\n'), 43);
  // Standard output is a file here, so no escape sequence may appear in it.
  EXPECT_EQ(piped.out.find('\x1b'), std::string::npos);
}

// A user who followed the closing advice has only "KELVAR.COL": without a
// FILE the commands read it, as the editor does; a name given is taken as is.
TEST_F(HuecolTest, TheColourFileIsFoundInAnyLetterCaseAsTheEditorFindsIt) {
  // Needs a file system that keeps letter case apart, or this file and the "kelvar.col" written
  // below would be one.
  WriteBytes("KELVAR.COL", FileWith(0, 4));
  const Outcome shown = Huecol({"show"});
  EXPECT_EQ(shown.status, 0);
  // The report gives the spelling that was found, not the one looked for.
  EXPECT_EQ(FirstLine(shown.out), "KELVAR.COL: read");
  const Outcome exported = Huecol({"export"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("sGLOBFCName = 4"), std::string::npos) << exported.out;
  EXPECT_EQ(FirstLine(Huecol({"contrast"}).out), "KELVAR.COL: read");
  EXPECT_EQ(Huecol({"preview", "--html", "-o", "page.html"}).status, 0);

  const Outcome named = Huecol({"show", "kelvar.col"});
  // "kelvar.col" is not the editor's own spelling, so it is no request for a search, and the
  // existing KELVAR.COL is not taken in its place.
  EXPECT_EQ(FirstLine(named.out), "kelvar.col: not found; the built-in defaults are shown");
  WriteBytes("kelvar.col", DefaultColorFileBytes());  // two spellings: neither is the file
  // With two candidates and no exact match the search gives up, and the message falls back on the
  // editor's spelling.
  EXPECT_EQ(FirstLine(Huecol({"show"}).out),
            "Kelvar.Col: not found; the built-in defaults are shown");
}

TEST_F(HuecolTest, ShowPaintsSwatchesOnATerminalUnlessTold) {
  WriteBytes("Kelvar.Col", DefaultColorFileBytes());
  // Two blanks on a coloured background, then a reset. 107 is the bright white background, colour
  // 15 of the sixteen.
  const std::string swatch_white_16 = "\x1b[107m  \x1b[0m";
  // The same swatch with the colour given as red, green and blue, the form for terminals with
  // 24-bit colour.
  const std::string swatch_brown_rgb = "\x1b[48;2;170;85;0m  \x1b[0m";
  EXPECT_NE(OnTerminal({"show"}, {"TERM=xterm"}).find(swatch_white_16), std::string::npos);
  EXPECT_EQ(OnTerminal({"show"}, {"TERM=xterm", "NO_COLOR=1"}).find('\x1b'), std::string::npos);
  // Either the variable NO_COLOR or the option is enough to turn the swatches off on a terminal
  // that has colours.
  EXPECT_EQ(OnTerminal({"show", "--color=never"}, {"TERM=xterm"}).find('\x1b'), std::string::npos);
  // Terminals without colours, by the terminfo database, or none named.
  for (const char* term : {"TERM=dumb", "TERM=vt100", "TERM=no-such-terminal", "TERM="}) {
    EXPECT_EQ(OnTerminal({"show"}, {term}).find('\x1b'), std::string::npos) << term;
  }
  // The counterpart of the loop above: this terminal type does have colours, so what switches them
  // off there is the type and not the fact that TERM is given.
  EXPECT_NE(OnTerminal({"show"}, {"TERM=linux"}).find("\x1b["), std::string::npos);

  // Colour 6 is brown, the colour that swatch_brown_rgb looks for.
  WriteBytes("Kelvar.Col", FileWith(0, 6));
  // "always" wins over two reasons for no colour at once: NO_COLOR is set, and standard output is
  // a file. COLORTERM then selects the 24-bit form.
  const Outcome always =
      Huecol({"show", "--color=always"}, "", {"NO_COLOR=1", "COLORTERM=truecolor"});
  EXPECT_EQ(always.status, 0);
  EXPECT_NE(always.out.find(swatch_brown_rgb), std::string::npos) << always.out;
  // COLORTERM is set to nothing so that a value inherited from the developer's terminal cannot
  // select 24-bit colour; TERM alone must lead to the 256-colour form. The option's value is also
  // given as a word of its own here.
  const Outcome xterm256 =
      Huecol({"show", "--color", "always"}, "", {"TERM=xterm-256color", "COLORTERM="});
  EXPECT_NE(xterm256.out.find("\x1b[48;5;"), std::string::npos) << xterm256.out;
}

TEST_F(HuecolTest, CheckNamesEachBadFileAndWhy) {
  MakeOddFiles();
  const Outcome good_one = Huecol({"check", "good.Col"});
  EXPECT_EQ(good_one.status, 0);
  // A good file is met with silence on both streams, so a script needs only the status.
  EXPECT_EQ(good_one.out + good_one.err, "");
  const Bytes good = DefaultColorFileBytes();
  EXPECT_EQ(Huecol({"check", "-"}, std::string(good.begin(), good.end())).status, 0);

  // The verdict is the exit status, and the reasons are errors.
  const Outcome run = Huecol({"check", "good.Col", "short.Col", "tiny.Col", "long.Col",
                              "header.Col", "range.Col", "missing.Col", "folder", "good.Col"});
  // One bad file makes the whole run fail, but it does not stop it: the good.Col at the end of the
  // list comes after seven bad names.
  EXPECT_EQ(run.status, 1);
  // Seven complaints for nine names, in the order given. The line for range.Col names both of its
  // bad variables at once.
  EXPECT_EQ(run.err,
            "huecol: short.Col: cut short: 50 bytes, a colour file has 116\n"
            "huecol: tiny.Col: too short: 20 bytes, a colour file has 116\n"
            "huecol: long.Col: too long: 120 bytes, a colour file has 116\n"
            "huecol: header.Col: does not begin with the header \"Kelvarnstoke(tm) Color Data "
            "File\"\n"
            "huecol: range.Col: outside 0-15: sGLOBFCName = 20, sGLOBBCTot = -1\n"
            "huecol: missing.Col: not found\n"
            "huecol: folder: cannot be read: Is a directory\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(HuecolTest, ExportAndImportGiveBackTheSameBytes) {
  MakeOddFiles();
  for (const char* format : {"text", "json"}) {
    const Outcome exported = Huecol({"export", "range.Col", std::string("--format=") + format});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // Export writes the odd values 20 and -1 without complaint, and the strict import then refuses
    // that text. Only the import side needs to be told to let them through.
    const Outcome strict = Huecol({"import", "-", "-o", "back.Col"}, exported.out);
    EXPECT_EQ(strict.status, 1) << format;
    EXPECT_NE(strict.err.find("huecol: standard input:"), std::string::npos) << strict.err;
    EXPECT_FALSE(Exists("back.Col"));

    const Outcome imported =
        Huecol({"import", "-", "-o", "back.Col", "--allow-out-of-range"}, exported.out);
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    // The whole file is compared with the original, so -1 must come back as the bytes 0xFF 0xFF
    // and not merely as some odd value.
    EXPECT_EQ(ReadBytes("back.Col"), ReadBytes("range.Col")) << format;
    // The next format starts by checking that a refused import leaves no back.Col, so this round's
    // file has to go.
    unlink("back.Col");
  }

  // Through files and the default name, with -o for the text.
  WriteBytes("Kelvar.Col", FileWith(7, 13));
  // No input is named, so Kelvar.Col is taken. Its word 7 differs from the default, which keeps an
  // export of the built-in set from passing.
  ASSERT_EQ(Huecol({"export", "-o", "scheme.txt"}).status, 0);
  ASSERT_EQ(Huecol({"import", "scheme.txt", "-o", "copy.Col"}).status, 0);
  EXPECT_EQ(ReadBytes("copy.Col"), ReadBytes("Kelvar.Col"));
  // "-" as the output sends the 116 bytes of the colour file to standard output, which is a file
  // here and no terminal.
  const Outcome binary = Huecol({"import", "scheme.txt", "-o", "-"});
  EXPECT_EQ(binary.status, 0);
  EXPECT_EQ(Bytes(binary.out.begin(), binary.out.end()), ReadBytes("Kelvar.Col"));
}

TEST_F(HuecolTest, ImportWritesNothingOnAnErrorAndWarnsOfLeftOutNames) {
  // Word 3 is sGLOBFCAcc. The value 4 marks the file as the old one, so both a change by the
  // refused import and the lack of one by the next import can be seen.
  WriteBytes("target.Col", FileWith(3, 4));
  const Outcome bad = Huecol({"import", "-", "-o", "target.Col"},
                             "sGLOBFCName = blue\nsGLOBFCAmt = pink\nsGLOBFCName = 2\n");
  EXPECT_EQ(bad.status, 1);
  // Both mistakes are reported in one go, and the last line says that the target was left alone.
  EXPECT_EQ(bad.err,
            "huecol: standard input:2: sGLOBFCAmt: \"pink\" is neither a colour number nor a "
            "colour name\n"
            "huecol: standard input:3: sGLOBFCName is given again (first on line 1)\n"
            "huecol: target.Col is not written\n");
  EXPECT_EQ(ReadBytes("target.Col"), FileWith(3, 4));

  const Outcome partial = Huecol({"import", "-", "-o", "target.Col"}, "sGLOBFCAcc = light red\n");
  EXPECT_EQ(partial.status, 0);
  EXPECT_EQ(
      partial.err.rfind("huecol: warning: standard input: 41 variables not given keep their "
                        "built-in defaults: sGLOBFCName, sGLOBFCAmt, sGLOBFCDate, sGLOBStatusFC, ",
                        0),
      0u)
      << partial.err;
  // 12 is light red. The import named one variable, so the warning counts 41 of the 42 as left
  // out.
  EXPECT_EQ(ReadBytes("target.Col"), FileWith(3, 12));

  mkdir("folder", 0755);
  EXPECT_EQ(Huecol({"import", "folder", "-o", "x.Col"}).status, 1);
  EXPECT_EQ(Huecol({"import", "missing.txt", "-o", "x.Col"}).status, 1);
  const Outcome into_folder = Huecol({"import", "-", "-o", "folder"}, "sGLOBFCAcc = 1\n");
  // A folder as the output gives 3, a folder as the input, just above, gives 1: the status tells
  // which side failed.
  EXPECT_EQ(into_folder.status, 3);
  EXPECT_NE(into_folder.err.find("huecol: folder: cannot save: Is a directory"), std::string::npos)
      << into_folder.err;
  EXPECT_FALSE(Exists("x.Col"));
}

TEST_F(HuecolTest, SetChangesTheFileInPlaceAllOrNothing) {
  WriteBytes("Kelvar.Col", DefaultColorFileBytes());
  // A mode that a newly made file is unlikely to get by itself, so the check below shows that the
  // old mode was carried over.
  chmod("Kelvar.Col", 0640);
  symlink("Kelvar.Col", "link.Col");
  // The change is asked for through the link, yet it must land in the file the link points to.
  const Outcome run = Huecol({"set", "link.Col", "sGLOBFCName=light magenta", "sGLOBBCTot=0"});
  EXPECT_EQ(run.status, 0) << run.err;
  Bytes expected = FileWith(0, 13);
  // Byte 114 is the low byte of sGLOBBCTot, word 41. Its high byte is 0 already, as the default is
  // 7.
  expected[32 + 2 * 41] = 0;
  EXPECT_EQ(ReadBytes("Kelvar.Col"), expected);
  struct stat link {
  }, file{};
  // lstat looks at the link itself and stat at the file: the link must still be a link, and not
  // have been replaced by a new file of that name.
  lstat("link.Col", &link);
  stat("Kelvar.Col", &file);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(file.st_mode & 0777, 0640u);

  // The first assignment is fine and the second is not. The file must keep its old bytes, so all
  // assignments are checked before anything is written.
  EXPECT_EQ(Huecol({"set", "Kelvar.Col", "sGLOBFCName=1", "sGLOBFCAmt=x"}).status, 1);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), expected);

  // With "-" set works as a filter, from standard input to standard output.
  const Outcome filter = Huecol({"set", "-", "sGLOBFCName=-5", "--allow-out-of-range"},
                                std::string(expected.begin(), expected.end()));
  EXPECT_EQ(filter.status, 0);
  Bytes filtered = expected;
  // -5 is 0xFFFB in 16 bits, stored with the low byte first.
  filtered[32] = 0xFB;
  filtered[33] = 0xFF;
  EXPECT_EQ(Bytes(filter.out.begin(), filter.out.end()), filtered);

  // set changes a file that exists; unlike defaults or import it does not make one.
  EXPECT_EQ(Huecol({"set", "missing.Col", "sGLOBFCName=1"}).status, 1);
  EXPECT_FALSE(Exists("missing.Col"));
  mkdir("folder", 0755);
  EXPECT_EQ(Huecol({"set", "folder", "sGLOBFCName=1"}).status, 1);
}

// Twenty sets at once on one file, each of another variable: the file's
// lock makes them take turns, so every one that reports success is in the
// file, and one that could not get its turn in time says so, exits 3 and
// writes nothing.
TEST_F(HuecolTest, ConcurrentSetsLoseNoUpdate) {
  // At most 42, as writer i changes variable i and no two may share one.
  constexpr int kWriters = 20;
  const ColorSet defaults;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    WriteBytes("Kelvar.Col", DefaultColorFileBytes());
    // A starting gate: the children block reading this pipe, and none goes on until all its write
    // ends are closed.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> writers;
    std::vector<std::int16_t> wanted;
    for (int i = 0; i < kWriters; ++i) {
      ColorSet set = defaults;
      const auto variable = static_cast<ColorVariable>(i);
      // Always differs from the default, so a lost update shows: 7 becomes 8, and 15 wraps round
      // to 0.
      wanted.push_back(static_cast<std::int16_t>((ValueIn(set, variable) + 1) % 16));
      const std::string assignment =
          std::string(VariableName(variable)) + "=" + std::to_string(wanted.back());
      // A file for each writer, as the children run side by side and their messages must be told
      // apart.
      const std::string err = ".stderr" + std::to_string(i);
      const pid_t pid = fork();
      if (pid == 0) {
        // The child's own copy of the write end would keep the gate shut: its read would wait for
        // an end that it holds back itself.
        close(start[1]);
        char go;
        [[maybe_unused]] const ssize_t released = read(start[0], &go, 1);  // all start at once
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        Exec({"set", "Kelvar.Col", assignment}, {});
      }
      writers.push_back(pid);
    }
    close(start[0]);
    // This is the last open write end once the children have closed theirs; the reads then return
    // and the sets start together.
    close(start[1]);
    int written = 0;
    ColorSet result;
    std::vector<int> statuses;
    for (const pid_t pid : writers) {
      int status = 0;
      waitpid(pid, &status, 0);
      statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    // Read only after all the writers have been waited for, so this is the final state.
    const Bytes bytes = ReadBytes("Kelvar.Col");
    ASSERT_TRUE(DecodeColorFile(bytes.data(), bytes.size(), result));
    for (int i = 0; i < kWriters; ++i) {
      const auto variable = static_cast<ColorVariable>(i);
      const Bytes err = ReadBytes(".stderr" + std::to_string(i));
      const std::string message(err.begin(), err.end());
      ColorSet before = defaults;
      if (statuses[i] == 0) {
        ++written;
        EXPECT_EQ(ValueIn(result, variable), wanted[i]) << VariableName(variable) << " was lost";
      } else {
        // A writer that did not get the lock is allowed, but it must say so. Any other failure
        // counts as an error of the test.
        EXPECT_EQ(statuses[i], 3) << message;
        EXPECT_NE(message.find("Kelvar.Col is being changed by another program (process "),
                  std::string::npos)
            << message;
        // A writer that reports failure must have left its variable at the default.
        EXPECT_EQ(ValueIn(result, variable), ValueIn(before, variable));
      }
    }
    // Without this a round in which all the writers gave up would pass.
    EXPECT_GT(written, 0);
    EXPECT_FALSE(Exists(".Kelvar.Col.lock")) << "the last writer removes its lock file";
  }
}

TEST_F(HuecolTest, DiffListsTheDifferencesAsDiffWould) {
  WriteBytes("a.Col", DefaultColorFileBytes());
  WriteBytes("b.Col", DefaultColorFileBytes());
  const Outcome same = Huecol({"diff", "a.Col", "b.Col"});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");

  Bytes changed = FileWith(6, 11);
  // Byte 112 is the low byte of word 40, sGLOBBCPDs: 0x10 makes it 16, one past the range, which
  // diff reports instead of refusing.
  changed[32 + 2 * 40] = 0x10;
  WriteBytes("b.Col", changed);
  // One side may come from standard input. Its contents decide the result, so status 1 means that
  // two words differ.
  const Outcome differ =
      Huecol({"diff", "a.Col", "-"}, std::string(changed.begin(), changed.end()));
  EXPECT_EQ(differ.status, 1);
  // One line for each variable that differs, in file order, with the value of the first file on
  // the left.
  EXPECT_EQ(differ.out,
            "sGLOBTAGFCAmt: 9 (light blue) -> 11 (light cyan)\n"
            "sGLOBBCPDs: 7 (light grey) -> 16 (out of range)\n");
}

TEST_F(HuecolTest, DefaultsWritesTheBuiltInSet) {
  EXPECT_EQ(Huecol({"defaults", "-o", "Kelvar.Col"}).status, 0);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), DefaultColorFileBytes());
  const Outcome piped = Huecol({"defaults", "-o", "-"});
  EXPECT_EQ(Bytes(piped.out.begin(), piped.out.end()), DefaultColorFileBytes());
  mkdir("folder", 0755);
  const Outcome folder = Huecol({"defaults", "-o", "folder"});
  EXPECT_EQ(folder.status, 3);
  EXPECT_EQ(folder.err, "huecol: folder: cannot save: Is a directory\n");
  // Binary output to a terminal is refused with this message. OnTerminal gives no exit status, so
  // only the text can be checked.
  EXPECT_NE(OnTerminal({"defaults", "-o", "-"}, {}).find("huecol: the colour file is binary"),
            std::string::npos);
}

TEST_F(HuecolTest, ContrastExitsByTheBarAndOneWhenTheFileIsRefused) {
  WriteBytes("Kelvar.Col", DefaultColorFileBytes());
  const Outcome defaults = Huecol({"contrast"});
  // The file was read without trouble, so the 1 comes from the colours alone: pairs below the bar
  // of 4.5 fail the command.
  EXPECT_EQ(defaults.status, 1);
  EXPECT_EQ(FirstLine(defaults.out), "Kelvar.Col: read");
  EXPECT_NE(defaults.out.find("\n1.10:1  below 3:1  Unpaid name, alternate row "),
            std::string::npos);
  EXPECT_NE(defaults.out.find("\n42 of 53 pairs are below 4.5:1.\n"), std::string::npos);
  EXPECT_EQ(defaults.err, "");
  // No contrast ratio is lower than 1:1, so with this bar the same file passes.
  const Outcome low_bar = Huecol({"contrast", "--min", "1"});
  EXPECT_EQ(low_bar.status, 0);
  EXPECT_NE(low_bar.out.find("\nEvery pair reaches 1:1.\n"), std::string::npos);

  const ColorFileBytes high = EncodeColorFile(FindPreset("high-contrast")->colours);
  const Outcome piped = Huecol({"contrast", "-"}, std::string(high.begin(), high.end()));
  EXPECT_EQ(piped.status, 0) << piped.out;
  EXPECT_EQ(FirstLine(piped.out), "standard input: read");
  // The preset passes the built-in bar of 4.5 and fails 9.1, which shows that --min is applied to
  // a piped file too.
  EXPECT_EQ(Huecol({"contrast", "-", "--min", "9.1"}, std::string(high.begin(), high.end())).status,
            1);

  // Checked as the editor would load them.
  MakeOddFiles();
  const Outcome cut = Huecol({"contrast", "short.Col"});
  // A file cut short fails, but the pairs are still worked out, with the built-in colours for the
  // variables that are absent.
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(FirstLine(cut.out),
            "short.Col: cut short: 50 bytes, a colour file has 116; the colours past its end are "
            "the built-in ones");
  const Outcome range = Huecol({"contrast", "range.Col"});
  EXPECT_EQ(range.status, 1);
  EXPECT_NE(range.out.find("sGLOBFCName 20 (shown as white) on sGLOBBCName 7 light grey"),
            std::string::npos);
  EXPECT_NE(range.out.find("sGLOBFCTot 15 white on sGLOBBCTot -1 (shown as black)"),
            std::string::npos);
}

// The data forms: JSON with the same exit status; the palette needs no file.
TEST_F(HuecolTest, ContrastAsJsonAndThePaletteOfEachVision) {
  WriteBytes("Kelvar.Col", DefaultColorFileBytes());
  const Outcome json = Huecol({"contrast", "--json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.out.rfind("{\n  \"file\": \"Kelvar.Col\",\n  \"read\": \"read\",", 0), 0u)
      << json.out;
  // The bar decides the status in the JSON form just as it does in the table.
  EXPECT_EQ(Huecol({"contrast", "--json", "--min", "1"}).status, 0);
  EXPECT_EQ(Huecol({"contrast", "--json", "missing.Col"}).status, 1);

  // Without a colour file in the folder, status 0 shows that the palette does not look for one.
  std::remove("Kelvar.Col");
  const Outcome palette = Huecol({"contrast", "--palette"});
  EXPECT_EQ(palette.status, 0) << palette.err;
  EXPECT_EQ(palette.out.rfind("normal #000000 #0000aa ", 0), 0u) << palette.out;
  EXPECT_NE(palette.out.find("\nmono #000000 #303030 "), std::string::npos) << palette.out;
  // The two forms of output exclude each other; asking for both is a usage error.
  EXPECT_EQ(Huecol({"contrast", "--palette", "--json"}).status, 2);
}

TEST_F(HuecolTest, PresetsAreWrittenWholeAndKeepTheirPromise) {
  const Outcome list = Huecol({"preset", "list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(FirstLine(list.out), "defaults       lowest 1.10:1   the built-in colours");
  // A line for each of the four presets and no heading, so the first line already describes one.
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 4);

  for (const Preset& preset : kPresets) {
    const std::string file = std::string(preset.name) + ".Col";
    // Seven zero bytes are no colour file, so the command would fail here if it needed to read its
    // target first.
    WriteBytes(file, Bytes(7, 0));  // replaced whole
    ASSERT_EQ(Huecol({"preset", preset.name, "-o", file}).status, 0) << preset.name;
    const ColorFileBytes expected = EncodeColorFile(preset.colours);
    EXPECT_EQ(ReadBytes(file), Bytes(expected.begin(), expected.end())) << preset.name;
    const Outcome check = Huecol({"contrast", file});
    // Only the built-in colours may fall below the bar of 4.5; the other presets have to reach it.
    EXPECT_EQ(check.status, preset.colours == ColorSet{} ? 1 : 0) << check.out;
  }
  EXPECT_NE(Huecol({"contrast", "colour-blind.Col"})
                .out.find("\nEvery two status colours stay apart, with normal vision and each "
                          "dichromacy.\n"),
            std::string::npos);
  EXPECT_EQ(Huecol({"contrast", "high-contrast.Col", "--min", "7"}).status, 0);

  // The American spelling is accepted as a second name. The comparison uses the colour-blind.Col
  // that the loop above wrote.
  const Outcome american = Huecol({"preset", "color-blind", "-o", "-"});
  EXPECT_EQ(american.status, 0);
  EXPECT_EQ(Bytes(american.out.begin(), american.out.end()), ReadBytes("colour-blind.Col"));

  mkdir("folder", 0755);
  const Outcome folder = Huecol({"preset", "monochrome", "-o", "folder"});
  EXPECT_EQ(folder.status, 3);
  EXPECT_EQ(folder.err, "huecol: folder: cannot save: Is a directory\n");
  EXPECT_EQ(Huecol({"preset", "monochrome", "-o", "nowhere/x.Col"}).status, 3);
  const Outcome unknown = Huecol({"preset", "sepia", "-o", "sepia.Col"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(FirstLine(unknown.err),
            "huecol: no preset \"sepia\"; there are defaults, high-contrast, colour-blind, "
            "monochrome");
  // An unknown preset must not leave an empty or half-made file behind.
  EXPECT_NE(access("sepia.Col", F_OK), 0);
}

}  // namespace

namespace {

TEST_F(HuecolTest, PreviewWritesOnePageAndSaysWhenTheDefaultsStandIn) {
  WriteBytes("Kelvar.Col", DefaultColorFileBytes());
  const Outcome page = Huecol({"preview", "--html"});
  EXPECT_EQ(page.status, 0) << page.err;
  EXPECT_EQ(page.out.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.out.find("<title>Kelvarnstoke colours: Kelvar.Col (read)</title>"),
            std::string::npos);

  EXPECT_EQ(Huecol({"preview", "--html", "-o", "page.html"}).status, 0);
  const Bytes written = ReadBytes("page.html");
  // The page is the same whether it goes to a file or to standard output.
  EXPECT_EQ(std::string(written.begin(), written.end()), page.out);

  const Outcome missing = Huecol({"preview", "missing.Col", "--html", "-o", "missing.html"});
  // A page is still written, with the built-in colours; status 1 and the warning say that they are
  // not the file's.
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "huecol: warning: missing.Col: not found; the built-in defaults are shown\n");
  const Bytes missing_page = ReadBytes("missing.html");
  const std::string missing_html(missing_page.begin(), missing_page.end());
  // The tab's title says what was read, as the heading does.
  for (const char* tag : {"title", "h1"}) {
    EXPECT_NE(missing_html.find(std::string("<") + tag +
                                ">Kelvarnstoke colours: missing.Col (not found; the built-in "
                                "defaults are shown)</" +
                                tag + ">"),
              std::string::npos)
        << tag;
  }

  // The header and part of the colours: the editor takes those, and so does
  // the page, which says where the file's colours end.
  const Bytes whole = DefaultColorFileBytes();
  // 60 bytes are the header and 28 more, so the first 14 variables come from the file.
  WriteBytes("cut.Col", Bytes(whole.begin(), whole.begin() + 60));
  const Outcome cut = Huecol({"preview", "cut.Col", "--html"});
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.err,
            "huecol: warning: cut.Col: cut short: 60 bytes, a colour file has 116; the variables "
            "after its end keep the built-in defaults\n");

  mkdir("folder", 0755);
  const Outcome into_folder = Huecol({"preview", "--html", "-o", "folder"});
  EXPECT_EQ(into_folder.status, 3);
  EXPECT_EQ(into_folder.err, "huecol: folder: cannot save: Is a directory\n");
}

}  // namespace

namespace {

// Where a colour file or its text is expected, a directory and a missing
// name are each refused in their command's way, and said on standard error.
TEST_F(HuecolTest, EveryCommandRefusesAFolderAndAMissingFile) {
  MakeOddFiles();
  // "@" stands for the odd name and is replaced below, first by a folder and then by a file that
  // does not exist.
  const struct {
    std::vector<std::string> args;
    int status;
  } kCases[] = {
      {{"show", "@"}, 1},
      {{"check", "@"}, 1},
      {{"export", "@"}, 1},
      {{"import", "@", "-o", "out.Col"}, 1},
      {{"set", "@", "sGLOBFCName=1"}, 1},
      {{"diff", "good.Col", "@"}, 1},
      {{"diff", "@", "good.Col"}, 1},
      {{"preview", "@", "--html", "-o", "out.html"}, 1},
      {{"defaults", "-o", "@"}, 3},
  };
  for (const char* odd : {"folder", "missing.Col"}) {
    for (const auto& c : kCases) {
      // A copy, as the row is used again with the second name.
      std::vector<std::string> args = c.args;
      std::string line;
      for (std::string& arg : args) {
        if (arg == "@") arg = odd;
        line += arg + " ";
      }
      // A missing name is a fine output: defaults would make the file and exit with 0, and the row
      // expects 3.
      if (args[0] == "defaults" && std::string(odd) != "folder") continue;  // writes there
      const Outcome run = Huecol(args);
      EXPECT_EQ(run.status, c.status) << line << "\n" << run.err;
      // The name with its colon must be on standard error, so a bare status without a reason does
      // not pass.
      EXPECT_NE(run.err.find(std::string(odd) + ":"), std::string::npos) << line << "\n" << run.err;
    }
  }
  EXPECT_FALSE(Exists("out.Col"));
  EXPECT_EQ(ReadBytes("good.Col"), DefaultColorFileBytes());
}

TEST_F(HuecolTest, ImportRefusesAnInputWithoutAVariable) {
  const Outcome run = Huecol({"import", "-", "-o", "out.Col"}, "# only a comment\n\n");
  EXPECT_EQ(run.status, 1);
  // Comments alone are not taken as "all defaults": the import fails and writes nothing, though
  // the input holds no faulty line.
  EXPECT_EQ(run.err,
            "huecol: standard input: no variable is given\nhuecol: out.Col is not written\n");
  EXPECT_FALSE(Exists("out.Col"));
}

// `count` bytes of noise, the same in every run.
Bytes Noise(std::size_t count) {
  Bytes bytes(count);
  // A fixed seed, so a failure can be repeated with the same bytes.
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : bytes) {
    // The product wraps round at 32 bits, which is well defined for an unsigned type and is part
    // of how the sequence is made.
    state = state * 1103515245 + 12345;
    // Taken from the middle of the state, as the lowest bits of such a generator repeat after a
    // few steps: the very lowest just alternates.
    byte = static_cast<std::uint8_t>(state >> 16);
  }
  // `count` must be at least 1 for this. A first byte of "{" or "[" would send the input to the
  // JSON reader instead.
  bytes[0] = 0x01;  // taken as the text form, not JSON
  return bytes;
}

// A binary file given for the text has a mistake in nearly every "line":
// the first ten are shown, each quoting only the start of its line, and the
// rest are counted; a colour file is named as such.
TEST_F(HuecolTest, ImportOfABinaryFileSaysLittleAndPlainly) {
  WriteBytes("noise.bin", Noise(900 * 1024));
  const Outcome noise = Huecol({"import", "noise.bin", "-o", "out.Col"});
  EXPECT_EQ(noise.status, 1);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < noise.err.size();) {
    const std::size_t end = noise.err.find('\n', at);
    lines.push_back(noise.err.substr(at, end - at));
    // Without a further line end the rest of the text is the last line, and moving to the end of
    // the text stops the loop.
    at = end == std::string::npos ? noise.err.size() : end + 1;
  }
  // Ten errors, one line that counts the others, and one that says nothing was written.
  ASSERT_EQ(lines.size(), 12u) << noise.err.substr(0, 2000);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(lines[i].rfind("huecol: noise.bin:", 0), 0u) << lines[i];
    EXPECT_LT(lines[i].size(), 400u) << lines[i];
  }
  EXPECT_TRUE(lines[10].starts_with("huecol: noise.bin: ")) << lines[10];
  EXPECT_TRUE(lines[10].ends_with(" more errors are not shown")) << lines[10];
  // "huecol: noise.bin: " is 19 characters long, so the number starts there, and stoi stops at the
  // blank after it. A byte in 256 is a line end on average, which gives some 3600 lines in 900
  // KiB, well above the 1000 asked for.
  EXPECT_GT(std::stoi(lines[10].substr(19)), 1000) << lines[10];
  EXPECT_EQ(lines[11], "huecol: out.Col is not written");

  // One "line" of most of a megabyte.
  Bytes one_line = Noise(900 * 1024);
  // Without line ends the whole input is one line, which tests how long a single quotation may
  // get.
  std::replace(one_line.begin(), one_line.end(), std::uint8_t{'\n'}, std::uint8_t{' '});
  // "#" begins a comment and would hide the rest of the line.
  std::replace(one_line.begin(), one_line.end(), std::uint8_t{'#'}, std::uint8_t{' '});
  WriteBytes("line.bin", one_line);
  const Outcome long_line = Huecol({"import", "line.bin", "-o", "out.Col"});
  EXPECT_EQ(long_line.status, 1);
  EXPECT_LT(long_line.err.size(), 500u) << long_line.err;
  // The quotation is cut off and ends in three dots inside the closing quotation mark.
  EXPECT_NE(long_line.err.find("\"...\n"), std::string::npos) << long_line.err;

  // A colour file, whole, cut short, longer, or piped.
  const Bytes colours = DefaultColorFileBytes();
  WriteBytes("good.Col", colours);
  // The header and four variables: enough to be known for a colour file, though it is not a whole
  // one.
  WriteBytes("short.Col", Bytes(colours.begin(), colours.begin() + 40));
  Bytes longer = colours;
  // Line ends after the colours, so that read as text the file would have many lines. It must
  // still get the single message about colour files.
  longer.resize(200, '\n');
  WriteBytes("long.Col", longer);
  const std::string plainly = ": this is a colour file; `huecol export` turns it into text\n";
  for (const char* file : {"good.Col", "short.Col", "long.Col"}) {
    const Outcome run = Huecol({"import", file, "-o", "out.Col"});
    EXPECT_EQ(run.status, 1) << file;
    EXPECT_EQ(run.err,
              "huecol: " + std::string(file) + plainly + "huecol: out.Col is not written\n");
  }
  const Outcome piped =
      Huecol({"import", "-", "-o", "out.Col"}, std::string(colours.begin(), colours.end()));
  EXPECT_EQ(piped.err, "huecol: standard input" + plainly + "huecol: out.Col is not written\n");
  EXPECT_FALSE(Exists("out.Col"));
}

}  // namespace

namespace {

// Whether `text` could reach a terminal as a control: any control character
// but the line end, or a byte of no valid UTF-8 character.
bool HoldsControls(const std::string& text) {
  std::string without_line_ends = text;
  // Line ends are taken out first because EscapeControls would otherwise have to leave them alone
  // for the comparison to work.
  std::erase(without_line_ends, '\n');
  // The text holds a control if escaping changes anything in it. This leans on EscapeControls
  // itself; the exact escapes are pinned by `shown` in the cases below.
  return EscapeControls(without_line_ends) != without_line_ends;
}

// Names, lines and values from outside are quoted with their controls and
// invalid UTF-8 escaped, on standard output and standard error alike.
TEST_F(HuecolTest, MessagesQuoteHostileInputEscaped) {
  WriteBytes("good.Col", DefaultColorFileBytes());
  // The terminal sequence that sets the window title, closed by the BEL character.
  const std::string osc = "\x1b]0;pwned\x07";
  // The terminal sequence that clears the screen.
  const std::string clear = "\x1b[2J";
  // This file exists, so the name also passes through a report of success and not only through
  // complaints.
  WriteBytes("a" + clear + ".Col", DefaultColorFileBytes());
  // In the C1 row the literal is split in two because a hex escape takes in every hex digit that
  // follows: written in one piece, the "2" of "2J" would belong to the escape.
  const struct {
    const char* what;
    std::vector<std::string> args;
    // A std::string, so it can hold a NUL. The row with "b\0lue" passes the length 20 along, as
    // the text would otherwise end at the NUL.
    std::string input;
    const char* shown;  // in standard output or error
  } kCases[] = {
      {"a value that sets the title",
       {"import", "-", "-o", "x.Col"},
       "sGLOBFCName = 7" + osc + "\n",
       "\"7\\x1b]0;pwned\\x07\" is not a whole number"},
      {"a name that clears the screen",
       {"import", "-", "-o", "x.Col"},
       clear + "sGLOBFCName = 1\n",
       "unknown variable \"\\x1b[2JsGLOBFCName\""},
      {"a NUL in a value",
       {"import", "-", "-o", "x.Col"},
       std::string("sGLOBFCName = b\0lue\n", 20),
       "\"b\\x00lue\" is neither"},
      {"invalid UTF-8 in a value",
       {"import", "-", "-o", "x.Col"},
       "sGLOBFCName = \xff\xc0\xaf\n",
       "\"\\xff\\xc0\\xaf\" is neither"},
      {"a C1 control in a line",
       {"import", "-", "-o", "x.Col"},
       "\xc2\x9b"
       "2J\n",
       "found \"\\xc2\\x9b2J\""},
      {"a JSON key",
       {"import", "-", "-o", "x.Col"},
       "{\"" + std::string("\\u001b[2J") + "\": 1}",
       "unknown variable \"\\x1b[2J\""},
      {"a file name in a complaint",
       {"export", "no" + osc + ".Col"},
       "",
       "huecol: no\\x1b]0;pwned\\x07.Col: not found"},
      {"a file name in a report", {"show", "a" + clear + ".Col"}, "", "a\\x1b[2J.Col: read\n"},
      {"a file name in check's report",
       {"check", "good.Col", "no" + clear},
       "",
       "no\\x1b[2J: not found\n"},
      {"an output name",
       {"defaults", "-o", "nowhere/" + osc},
       "",
       "huecol: nowhere/\\x1b]0;pwned\\x07: cannot save: "},
      {"an assignment of set", {"set", "good.Col", osc + "=1"}, "", "\"\\x1b]0;pwned\\x07\""},
      {"a value of set",
       {"set", "good.Col", "sGLOBFCName=" + clear},
       "",
       "\"\\x1b[2J\" is neither"},
      {"an unknown command", {clear + "show"}, "", "\"\\x1b[2Jshow\""},
      {"an option's value", {"export", "good.Col", "--format=" + osc}, "", "\\x1b]0;pwned\\x07"},
  };
  for (const auto& c : kCases) {
    const Outcome run = Huecol(c.args, c.input);
    // Both streams together, as some rows show the name in a report and others in an error.
    const std::string both = run.out + run.err;
    EXPECT_FALSE(HoldsControls(both)) << c.what << "\n" << both;
    // The input must also be shown in its escaped form: leaving it out would satisfy the check
    // above but tell the user nothing.
    EXPECT_NE(both.find(c.shown), std::string::npos) << c.what << "\n" << both;
  }
  EXPECT_EQ(ReadBytes("good.Col"), DefaultColorFileBytes());
  EXPECT_FALSE(Exists("x.Col"));
}

}  // namespace

namespace {

// An output that is an input file, by any name, would destroy it: refused,
// with nothing written, as cp refuses `cp a a`.
TEST_F(HuecolTest, AnOutputThatIsAnInputIsRefused) {
  WriteBytes("Kelvar.Col", FileWith(2, 5));
  const std::string text = "sGLOBFCName = 3\n";
  WriteBytes("t.txt", Bytes(text.begin(), text.end()));
  // A hard link has no path in common with t.txt, so comparing the names, even after resolving
  // links, would not find that both are one file.
  link("t.txt", "hard.txt");
  symlink("Kelvar.Col", "soft.Col");
  mkdir("sub", 0755);
  const std::vector<std::string> kCases[] = {
      {"export", "Kelvar.Col", "-o", "Kelvar.Col"},
      {"export", "Kelvar.Col", "-o", "./Kelvar.Col"},
      {"export", "Kelvar.Col", "-o", "soft.Col"},
      {"export", "soft.Col", "--format=json", "-o", "sub/../Kelvar.Col"},
      {"export", "-", "-o", ".stdin"},  // standard input is that file
      {"import", "t.txt", "-o", "t.txt"},
      {"import", "t.txt", "-o", "hard.txt"},
      {"preview", "Kelvar.Col", "--html", "-o", "Kelvar.Col"},
  };
  for (const auto& args : kCases) {
    std::string line;
    for (const auto& arg : args) line += arg + " ";
    // The text is given to all the rows, though only the one that reads "-" uses it. There the
    // output .stdin is the very file that holds this input.
    const Outcome run = Huecol(args, text);
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_NE(run.err.find("is the same file as the input"), std::string::npos) << line << run.err;
    EXPECT_EQ(run.out, "") << line;
    EXPECT_EQ(ReadBytes("Kelvar.Col"), FileWith(2, 5)) << line;
    // Both possible victims are checked after each row, so a failure is reported with the command
    // that caused it.
    EXPECT_EQ(ReadBytes("t.txt"), Bytes(text.begin(), text.end())) << line;
  }
  // The same commands with an output of their own must still work.
  EXPECT_EQ(Huecol({"export", "Kelvar.Col", "-o", "other.txt"}).status, 0);
  EXPECT_EQ(Huecol({"import", "t.txt", "-o", "x.Col"}).status, 0);
}

// The closing advice leaves only "KELVAR.COL": every command reads and writes
// the editor's two names as the editor does, the exact name first, else the
// one other spelling, and writes back to the spelling that exists.
TEST_F(HuecolTest, EveryCommandTakesTheEditorsNamesAsTheEditorDoes) {
  WriteBytes("KELVAR.COL", FileWith(0, 4));
  WriteBytes("AUTOSAVE.COL", FileWith(0, 4));
  const std::string text = "sGLOBFCName = 6\n";
  WriteBytes("scheme.txt", Bytes(text.begin(), text.end()));
  const Outcome set = Huecol({"set", "Kelvar.Col", "sGLOBFCName=2"});
  EXPECT_EQ(set.status, 0) << set.err;
  // The change went to the file that exists, and further down it is checked that no second one was
  // made under the exact spelling.
  EXPECT_EQ(ReadBytes("KELVAR.COL"), FileWith(0, 2));
  EXPECT_EQ(Huecol({"check", "Kelvar.Col", "AutoSave.Col"}).status, 0);
  const Outcome diff = Huecol({"diff", "Kelvar.Col", "AutoSave.Col"});
  // Both names are resolved to their upper-case files; the 2 is what the set above has just
  // written.
  EXPECT_EQ(diff.out, "sGLOBFCName: 2 (green) -> 4 (red)\n") << diff.err;
  EXPECT_EQ(Huecol({"import", "scheme.txt", "-o", "Kelvar.Col"}).status, 0);
  EXPECT_EQ(ReadBytes("KELVAR.COL"), FileWith(0, 6));
  EXPECT_EQ(Huecol({"preset", "defaults", "-o", "AutoSave.Col"}).status, 0);
  EXPECT_EQ(ReadBytes("AUTOSAVE.COL"), DefaultColorFileBytes());
  EXPECT_FALSE(Exists("Kelvar.Col"));
  EXPECT_FALSE(Exists("AutoSave.Col"));
  const Outcome over = Huecol({"export", "Kelvar.Col", "-o", "KELVAR.COL"});
  // The two arguments are spelled differently, but the input resolves to KELVAR.COL, so this would
  // write over the file being exported.
  EXPECT_EQ(over.status, 2) << over.err;
  EXPECT_EQ(ReadBytes("KELVAR.COL"), FileWith(0, 6));

  // In another folder too; a name that is not the editor's is taken as given.
  mkdir("dir", 0755);
  WriteBytes("dir/KELVAR.COL", FileWith(0, 9));
  EXPECT_EQ(FirstLine(Huecol({"show", "dir/Kelvar.Col"}).out), "dir/KELVAR.COL: read");
  // Differs from KELVAR.COL only in case, but it is not the editor's spelling, so no search is
  // made and the file counts as missing.
  EXPECT_EQ(Huecol({"set", "kelvar.col", "sGLOBFCName=1"}).status, 1);
  EXPECT_FALSE(Exists("kelvar.col"));

  // With the exact name there, that is the file; with none, it is created.
  unlink("KELVAR.COL");
  unlink("AUTOSAVE.COL");
  EXPECT_EQ(Huecol({"defaults", "-o", "Kelvar.Col"}).status, 0);
  EXPECT_TRUE(Exists("Kelvar.Col"));
  // Now both spellings exist. The exact one is used, and the other must keep its 9.
  WriteBytes("KELVAR.COL", FileWith(0, 9));
  EXPECT_EQ(Huecol({"set", "Kelvar.Col", "sGLOBFCName=1"}).status, 0);
  EXPECT_EQ(ReadBytes("Kelvar.Col"), FileWith(0, 1));
  EXPECT_EQ(ReadBytes("KELVAR.COL"), FileWith(0, 9));
}

// An output that is no regular file is written straight through, once and
// whole: the temporary file and the rename are for regular files only.
TEST_F(HuecolTest, PipesDevicesAndStandardStreamsAreWrittenStraightThrough) {
  WriteBytes("good.Col", DefaultColorFileBytes());
  const Outcome text = Huecol({"export", "good.Col"});
  ASSERT_EQ(text.status, 0);

  const Outcome to_stdout = Huecol({"export", "good.Col", "-o", "/dev/stdout"});
  EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
  // Finished reads .stdout, where the child's standard output goes, so the text must have arrived
  // there complete and once.
  EXPECT_EQ(to_stdout.out, text.out);
  const Outcome to_stderr = Huecol({"export", "good.Col", "-o", "/dev/stderr"});
  EXPECT_EQ(to_stderr.status, 0);
  EXPECT_EQ(to_stderr.err, text.out);
  EXPECT_EQ(Huecol({"defaults", "-o", "/dev/null"}).status, 0);

  // As a shell's process substitution -o >(...) passes it.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"defaults", "-o"},
                                               {"export", "good.Col", "-o"},
                                               {"preview", "good.Col", "--html", "-o"}}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<std::string> with_pipe = args;
    // The child inherits this descriptor through fork and exec, so the path opens the pipe's write
    // end there too.
    with_pipe.push_back("/dev/fd/" + std::to_string(fds[1]));
    // Read while it writes: a page is larger than a pipe holds.
    std::string piped;
    std::thread reader([&] { piped = ReadAll(fds[0]); });
    const Outcome run = Huecol(with_pipe);
    // Must come before the join: as long as the test holds this end the reader never meets the end
    // of the pipe, and the join would wait for ever.
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
    if (args[0] == "defaults") {
      EXPECT_EQ(Bytes(piped.begin(), piped.end()), DefaultColorFileBytes());
    } else if (args[0] == "export") {
      EXPECT_EQ(piped, text.out);
    } else {
      EXPECT_EQ(piped.rfind("<!DOCTYPE html>", 0), 0u);
    }
  }

  // A FIFO with a reader.
  mkfifo("fifo", 0644);
  // O_NONBLOCK lets the open return at once, while no writer has the FIFO open. With this reader
  // in place, huecol's own open for writing need not wait.
  const int reader = open("fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // Nobody reads during the run; the 116 bytes fit in the FIFO's buffer.
  EXPECT_EQ(Huecol({"defaults", "-o", "fifo"}).status, 0);
  // Clears O_NONBLOCK, as ReadAll takes any error but EINTR for the end.
  fcntl(reader, F_SETFL, 0);
  const std::string from_fifo = ReadAll(reader);
  close(reader);
  EXPECT_EQ(Bytes(from_fifo.begin(), from_fifo.end()), DefaultColorFileBytes());

  const Outcome full = Huecol({"export", "good.Col", "-o", "/dev/full"});
  EXPECT_EQ(full.status, 3);
  // A device gets the same wording as a file that cannot be saved, with the system's reason after
  // it.
  EXPECT_EQ(full.err, "huecol: /dev/full: cannot save: No space left on device\n");
  EXPECT_NE(OnTerminal({"defaults", "-o", "/dev/stdout"}, {}).find("is a terminal"),
            std::string::npos);
}

// A FIFO's reader takes the close of its last writer for the end, as cat
// does: every command opens its output FIFO once, and writes it whole then,
// so that a reader already waiting gets all of it and never an early end.
TEST_F(HuecolTest, AFifoOutputIsOpenedOnceAndGetsTheWholeOutput) {
  WriteBytes("good.Col", DefaultColorFileBytes());
  const std::string text = Huecol({"export", "good.Col"}).out;
  const Bytes colours = DefaultColorFileBytes();
  const struct {
    std::vector<std::string> args;
    std::string written;
  } kCases[] = {
      {{"defaults", "-o", "fifo"}, std::string(colours.begin(), colours.end())},
      {{"import", "-", "-o", "fifo"}, std::string(colours.begin(), colours.end())},
      {{"export", "good.Col", "-o", "fifo"}, text},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    // Opened before the watch is set, so that the test's own open is not among the events.
    const int reader = open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // What the reader lives through; a writer's close is an end of the
    // stream. (Alternate events, as identical ones in a row are merged.)
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, "fifo", IN_OPEN | IN_CLOSE_WRITE), 0);
    // Only import reads this input; the other two rows ignore it.
    const Outcome run = Huecol(c.args, text);
    EXPECT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
    // The buffer is read as inotify_event structures below, so it needs their alignment.
    alignas(inotify_event) char events[4096];
    // One read is enough: huecol has ended, so its events are queued by now. If there are none the
    // read fails, `seen` stays empty and the comparison below reports it.
    const ssize_t got = read(watch, events, sizeof events);
    std::vector<std::string> seen;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      // Events differ in length: each may be followed by `len` bytes of a name, which have to be
      // skipped to reach the next one.
      at += static_cast<ssize_t>(sizeof *event + event->len);
      seen.push_back((event->mask & IN_OPEN) != 0 ? "opened" : "closed");
    }
    // A command that tried the FIFO first and opened it again to write would give two pairs here.
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "closed"})) << c.args[0];
    fcntl(reader, F_SETFL, 0);
    EXPECT_EQ(ReadAll(reader), c.written) << c.args[0];
    close(watch);
    close(reader);
    // The next row makes the FIFO anew, and its mkfifo must not find this one.
    unlink("fifo");
  }
}

// huecol on a pipe that its writer keeps open: it must finish.
Outcome HuecolOnOpenPipe(const std::vector<std::string>& args, const Bytes& input) {
  int in[2], out[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    // While the child held a copy of the write end it could not see the end of its input, not even
    // after the test closed its own.
    close(in[1]);
    Exec(args, {});
  }
  close(in[0]);
  // Otherwise the final ReadAll would never come to an end, as the test itself would still hold a
  // write end of the pipe.
  close(out[1]);
  EXPECT_EQ(write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  Outcome run;
  int status = 0;
  // A hundred tries of a tenth of a second, about ten seconds in all. waitpid gives 0 while the
  // child runs; once it gives the pid, `status` is filled in and the loop stops.
  for (int tenth = 0; tenth < 100 && waitpid(pid, &status, WNOHANG) == 0; ++tenth) {
    usleep(100 * 1000);
  }
  close(in[1]);  // lets a huecol that waits for more go on, failing the test
  // If the loop has already collected the child, waitpid gives -1 here and not 0, so `status`
  // keeps what the loop found.
  if (waitpid(pid, &status, WNOHANG) == 0) waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Read after the child has ended, so its output has to fit in the pipe's buffer. Both streams
  // went into this pipe, which leaves `err` empty.
  run.out = ReadAll(out[0]);
  close(out[0]);
  return run;
}

// The editor loads a file of any size by its first 116 bytes: so does every
// command, and none reads more than it needs.
TEST_F(HuecolTest, ALargeFileGetsTheEditorsVerdictAndIsNotReadWhole) {
  Bytes big = FileWith(0, 4);
  // 3 << 20 is 3145728, the size named in the messages. Only bytes past the 116 are added, so the
  // colours are those of FileWith(0, 4).
  big.resize(3 << 20, 0x55);
  WriteBytes("big.Col", big);
  const std::string too_long = "big.Col: too long: 3145728 bytes, a colour file has 116";
  const Outcome show = Huecol({"show", "big.Col"});
  // Too long is no failure for show, as all the colours are there, while check still names the
  // file as bad.
  EXPECT_EQ(show.status, 0);
  EXPECT_EQ(FirstLine(show.out), too_long + "; its first 116 bytes are shown");
  EXPECT_NE(show.out.find("\nsGLOBFCName        Income Name (foreground)               4  red\n"),
            std::string::npos);
  EXPECT_EQ(Huecol({"check", "big.Col"}).err, "huecol: " + too_long + "\n");
  EXPECT_EQ(FirstLine(Huecol({"contrast", "big.Col"}).out),
            too_long + "; the bytes past 116 are ignored");
  EXPECT_EQ(Huecol({"preview", "big.Col", "--html", "-o", "big.html"}).status, 0);
  const Outcome exported = Huecol({"export", "big.Col"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("\nsGLOBFCName = 4 "), std::string::npos) << exported.out;

  Bytes endless = FileWith(0, 4);
  // Longer than a colour file, with no end in sight: the size cannot be known, so the message says
  // "more than 116 bytes" instead of giving a number.
  endless.resize(300, 0x55);
  const Outcome piped = HuecolOnOpenPipe({"show", "-"}, endless);
  EXPECT_EQ(piped.status, 0) << piped.out;
  EXPECT_EQ(FirstLine(piped.out),
            "standard input: too long: more than 116 bytes, a colour file has 116; its first 116 "
            "bytes are shown");
}

// What another program keeps after the colours is no part of them: export
// and diff take the first 116 bytes, as the editor does, and set changes
// only the values it names, writing back the rest as it was.
TEST_F(HuecolTest, ALongerFileIsTakenByItsColoursAndSetKeepsTheRest) {
  const std::string rest = "notes kept by another program\n";
  // Takes its argument by value, so the caller's bytes stay without the tail.
  const auto with_rest = [&](Bytes bytes) {
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
  };
  WriteBytes("long.Col", with_rest(FileWith(0, 4)));
  WriteBytes("plain.Col", FileWith(0, 4));
  WriteBytes("good.Col", DefaultColorFileBytes());
  for (const char* format : {"--format=text", "--format=json"}) {
    const Outcome exported = Huecol({"export", "long.Col", format});
    EXPECT_EQ(exported.status, 0) << exported.err;
    // The output must match that of the plain file to the letter, so nothing in it may hint at the
    // extra bytes.
    EXPECT_EQ(exported.out, Huecol({"export", "plain.Col", format}).out) << format;
  }
  const Outcome same = Huecol({"diff", "long.Col", "plain.Col"});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out + same.err, "");
  const Outcome piped =
      Huecol({"diff", "good.Col", "-"}, Huecol({"defaults", "-o", "-"}).out + "and more\n");
  // The piped side has more after its colours, and it still counts as equal to good.Col.
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(Huecol({"diff", "good.Col", "long.Col"}).out, "sGLOBFCName: 15 (white) -> 4 (red)\n");

  const Outcome set = Huecol({"set", "long.Col", "sGLOBBCTot=0"});
  EXPECT_EQ(set.status, 0) << set.err;
  Bytes changed = FileWith(0, 4);
  changed[32 + 2 * 41] = 0;
  // Two bytes' worth of change is wanted and the tail must follow as it was; writing only the 116
  // bytes would cut it off.
  EXPECT_EQ(ReadBytes("long.Col"), with_rest(changed));
  const Bytes piped_in = with_rest(FileWith(0, 4));
  const Outcome filter =
      Huecol({"set", "-", "sGLOBBCTot=0"}, std::string(piped_in.begin(), piped_in.end()));
  EXPECT_EQ(filter.status, 0) << filter.err;
  // The filter form keeps the tail as well, though it has no file to write back to.
  EXPECT_EQ(Bytes(filter.out.begin(), filter.out.end()), with_rest(changed));

  // Only so much is held to be written back: a bigger file is refused whole.
  WriteBytes("huge.Col", with_rest(FileWith(0, 4)));
  // 64 MiB and one byte, the smallest size that is refused.
  const off_t huge = (off_t{64} << 20) + 1;
  // Makes the file longer; the added part reads as zeros.
  ASSERT_EQ(truncate("huge.Col", huge), 0);
  const Outcome refused = Huecol({"set", "huge.Col", "sGLOBBCTot=0"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "huecol: huge.Col: more than 64 MiB, too long to be written back whole\n");
  struct stat status {};
  stat("huge.Col", &status);
  // The refusal comes before any writing, so the size is unchanged.
  EXPECT_EQ(status.st_size, huge);
  // diff needs only the first 116 bytes, so the limit of set does not apply to it.
  EXPECT_EQ(Huecol({"diff", "huge.Col", "plain.Col"}).status, 0);
  // One that is no colour file is refused for that.
  Bytes no_header = FileWith(0, 4);
  no_header[0] = 'k';
  WriteBytes("huge.txt", no_header);
  ASSERT_EQ(truncate("huge.txt", huge), 0);
  // Both reasons hold for this file. The header is checked first, so the user learns what is
  // really the matter with it.
  EXPECT_EQ(Huecol({"set", "huge.txt", "sGLOBBCTot=0"}).err,
            "huecol: huge.txt: does not begin with the header \"Kelvarnstoke(tm) Color Data "
            "File\"\n");
}

// Whether the child `pid` has ended, leaving it to be waited for.
bool Ended(pid_t pid) {
  siginfo_t info{};
  // WNOWAIT leaves the child to be collected by Finished, which would get no status otherwise.
  // While the child runs, waitid succeeds as well but leaves si_pid at 0, so the pid has to be
  // compared.
  return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Whether process `pid` sleeps, waiting for a FIFO's writer, say: the state
// after its name in /proc/PID/stat.
bool Sleeps(pid_t pid) {
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(stat_file, stat);
  // The name stands in brackets and may hold blanks or brackets itself, so the last ")" is the one
  // that ends it. In "42 (huecol) S 1" the state is two places after it.
  const auto name_end = stat.rfind(')');
  return name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] == 'S';
}

// A FIFO is read as cat reads it: each command waits for its writer, and
// reads no more than a colour file or a text form needs.
TEST_F(HuecolTest, EveryCommandWaitsForAFifosWriter) {
  WriteBytes("good.Col", DefaultColorFileBytes());
  const Bytes colours = FileWith(0, 4);
  const std::string colour_file(colours.begin(), colours.end());
  // Made from the same colours, so importing it must give back colour_file byte for byte.
  const std::string text = Huecol({"export", "-"}, colour_file).out;
  Bytes longer = colours;
  // More than a colour file holds, for the row in which the writer stays: huecol has to stop by
  // itself after what it needs.
  longer.resize(300, 0x55);
  const struct {
    std::vector<std::string> args;
    std::string written;
    bool kept_open;  // the writer holds the FIFO open until huecol ends
    int status;
    std::string out;  // the start of its standard output
  } kCases[] = {
      {{"show", "fifo"}, colour_file, false, 0, "fifo: read\n"},
      {{"check", "fifo"}, colour_file, false, 0, ""},
      {{"export", "fifo"}, colour_file, false, 0, text},
      {{"diff", "good.Col", "fifo"}, colour_file, false, 1, "sGLOBFCName: 15 (white) -> 4 (red)\n"},
      {{"contrast", "fifo"}, colour_file, false, 1, "fifo: read\n"},
      {{"preview", "fifo", "--html"}, colour_file, false, 0, "<!DOCTYPE html>"},
      {{"import", "fifo", "-o", "-"}, text, false, 0, colour_file},
      {{"show", "fifo"},
       std::string(longer.begin(), longer.end()),
       true,
       0,
       "fifo: too long: more than 116 bytes, a colour file has 116; its first 116 bytes are "
       "shown\n"},
  };
  // huecol may close its end before all is written.
  const auto previous_sigpipe = signal(SIGPIPE, SIG_IGN);
  // SIGPIPE is ignored from here on, so a write to a FIFO that huecol has already closed fails
  // with an error instead of ending the test program.
  for (const auto& c : kCases) {
    const std::string what = c.args[0] + " " + c.args[1] + " " + c.args.back();
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    // Started and not Huecol, as the test has to act as the writer while the child waits.
    const pid_t pid = Started(c.args);
    // The writer comes once huecol waits, never while it is still busy (a
    // huecol that did not wait would have read nothing and ended); the open
    // succeeds only while huecol has the other end open.
    while (!Sleeps(pid) && !Ended(pid)) usleep(1000);
    // Without a reader a non-blocking open for writing fails, so the loop below tries until huecol
    // has its end open, or gives up when it has ended.
    int writer = -1;
    while ((writer = open("fifo", O_WRONLY | O_NONBLOCK)) < 0 && !Ended(pid)) usleep(1000);
    if (writer >= 0) {
      EXPECT_EQ(write(writer, c.written.data(), c.written.size()),
                static_cast<ssize_t>(c.written.size()))
          << what;
      // This close is the end of the input that huecol waits for.
      if (!c.kept_open) close(writer);
    }
    // With kept_open the FIFO has not ended yet, so a huecol that read on to the end would hang
    // here.
    const Outcome run = Finished(pid);
    if (writer >= 0 && c.kept_open) close(writer);
    EXPECT_GE(writer, 0) << what << ": huecol did not wait for the writer";
    EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << what;
    // A FIFO is an ordinary source: no warning may appear, not even for the one that is too long.
    EXPECT_EQ(run.err, "") << what;
    unlink("fifo");
  }
  // The other tests run in this same process, so the setting is put back.
  signal(SIGPIPE, previous_sigpipe);
}

}  // namespace

namespace {

// Blanks around the name and the value are no part of them, as in the text
// form.
TEST_F(HuecolTest, SetTakesNoBlanksAroundTheNameOrTheValue) {
  WriteBytes("good.Col", DefaultColorFileBytes());
  const Outcome spaced =
      Huecol({"set", "good.Col", "sGLOBFCName = 5", " sGLOBBCTot\t= light red "});
  EXPECT_EQ(spaced.status, 0) << spaced.err;
  Bytes expected = FileWith(0, 5);
  // 12 is light red: the blanks and the tab around the name and the value are dropped, but the one
  // between the two words has to stay.
  expected[32 + 2 * 41] = 12;
  EXPECT_EQ(ReadBytes("good.Col"), expected);
}

}  // namespace

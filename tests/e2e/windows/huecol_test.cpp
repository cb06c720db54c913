// huecol.exe under Wine against the Linux huecol: every command, on the
// same files in two fresh folders, must print the same standard output and
// error, exit with the same status and leave the same files, byte for byte.
// The C library of Windows ends the lines of its text streams with CR LF,
// as Windows programs do: the messages, the help and the version; those are
// read as LF. An export is text in the system's line ends, CR LF there; the other data ("-o -")
// are the same bytes as on Linux. Names with letters outside ASCII go through the command line
// and the wide-character API.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editor_screens.h"
#include "pty_harness.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

struct Outcome {
  int status = -1;
  std::string out, err;
  Files files;
};

Files FilesIn(const std::string& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".std")) continue;
    files[name] = entry.is_directory() ? "<folder>" : pty::ReadFile(entry.path()).value_or("?");
  }
  return files;
}

std::string WithoutCarriageReturns(std::string text) {
  std::string::size_type at = 0;
  while ((at = text.find("\r\n", at)) != std::string::npos) text.erase(at, 1);
  return text;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char ch : text) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  return out;
}

// Runs `program` (with `prefix` before the arguments) in a folder holding
// `files`, `input` on standard input; standard output and error to files.
Outcome RunIn(const std::vector<std::string>& command, const std::vector<std::string>& args,
              const Files& files, const std::string& input) {
  pty::TempDir dir;
  for (const auto& [name, bytes] : files) {
    if (bytes == "<folder>") {
      fs::create_directory(dir.File(name));
    } else {
      pty::WriteFile(dir.File(name), bytes);
    }
  }
  pty::WriteFile(dir.File(".stdin"), input);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    const int in = open(".stdin", O_RDONLY);
    const int out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("WINEPREFIX", HUE_WINEPREFIX, 1);
    setenv("HUE_WINEPREFIX", HUE_WINEPREFIX, 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("TERM");
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = pty::ReadFile(dir.File(".stdout")).value_or("");
  run.err = WithoutCarriageReturns(pty::ReadFile(dir.File(".stderr")).value_or(""));
  run.files = FilesIn(dir.path());
  return run;
}

struct Case {
  Case(std::vector<std::string> args, Files files, std::string input, int status = -1,
       std::string err_has = "")
      : args(std::move(args)),
        files(std::move(files)),
        input(std::move(input)),
        status(status),
        err_has(std::move(err_has)) {}
  std::vector<std::string> args;
  Files files;
  std::string input;
  // Besides the Linux outcome: the status both must exit with (-1: any),
  // and words their standard error must hold.
  int status;
  std::string err_has;
};

// `count` bytes of noise, the same in every run.
std::string Noise(std::size_t count) {
  std::string bytes(count, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245 + 12345;
    byte = static_cast<char>(state >> 16);
  }
  bytes[0] = '\x01';  // taken as the text form, not JSON
  return bytes;
}

TEST(HuecolUnderWine, EveryCommandGivesWhatTheLinuxOneGives) {
  const std::string defaults = e2e::DefaultColourFile();
  const std::string edited = e2e::WithWord(defaults, e2e::kTaggedAmountOffset, 11);
  const std::string odd = e2e::WithWord(defaults, 40, 99);
  const Files one{{"Kelvar.Col", defaults}};
  const Files two{{"Kelvar.Col", defaults}, {"AutoSave.Col", edited}};
  const std::string text = "sGLOBFCCursor = yellow\nsGLOBBCCursor = 1\n";
  const Case cases[] = {
      {{"--version"}, {}, ""},
      {{"--help"}, {}, ""},
      {{"show", "--help"}, {}, ""},
      {{"frobnicate"}, {}, ""},
      {{"--frobnicate"}, {}, ""},
      {{}, {}, ""},
      {{"show"}, one, ""},
      {{"show"}, {}, ""},
      {{"show", "AutoSave.Col"}, two, ""},
      {{"show", "-"}, {}, edited},
      {{"show", "Kelvar.Col"},
       {{"Kelvar.Col", defaults.substr(0, 50)}},
       "",
       1,
       "huecol: warning: Kelvar.Col: cut short: 50 bytes"},
      {{"show", "Kelvar.Col"}, {{"Kelvar.Col", "<folder>"}}, ""},
      {{"check", "Kelvar.Col", "AutoSave.Col", "missing.Col"}, two, ""},
      {{"check", "Kelvar.Col"}, {{"Kelvar.Col", odd}}, "", 1, "huecol: Kelvar.Col: outside 0-15"},
      {{"export"}, one, ""},
      {{"export", "AutoSave.Col", "--format=json"}, two, ""},
      {{"export", "-o", "scheme.txt"}, one, ""},
      {{"export", "--format=yaml"}, one, ""},
      {{"import", "-", "-o", "New.Col"}, {}, text},
      {{"import", "-", "-o", "New.Col"}, {}, "nonsense here\n"},
      {{"import", "-", "-o", "-"}, {}, text},
      {{"import", "-", "-o", "New.Col"}, {}, Noise(100000), 1, " more errors are not shown\n"},
      {{"import", "Kelvar.Col", "-o", "New.Col"},
       one,
       "",
       1,
       "huecol: Kelvar.Col: this is a colour file; `huecol export` turns it into text\n"},
      {{"set", "Kelvar.Col", "sGLOBFCCursor=yellow", "sGLOBBCCursor=blue"}, one, ""},
      {{"set", "Kelvar.Col", "sGLOBFCCursor=99"}, one, ""},
      {{"set", "Kelvar.Col", "sGLOBFCCursor=99", "--allow-out-of-range"}, one, ""},
      {{"diff", "Kelvar.Col", "AutoSave.Col"}, two, ""},
      {{"diff", "Kelvar.Col", "Kelvar.Col"}, two, ""},
      // A longer file is taken by its first 116 bytes; set keeps the rest.
      {{"export"}, {{"Kelvar.Col", defaults + "kept"}}, "", 0},
      {{"diff", "Kelvar.Col", "AutoSave.Col"},
       {{"Kelvar.Col", defaults + "kept"}, {"AutoSave.Col", defaults}},
       "",
       0},
      {{"set", "Kelvar.Col", "sGLOBFCName=3"}, {{"Kelvar.Col", defaults + "kept"}}, "", 0},
      {{"set", "-", "sGLOBFCName=3"}, {}, defaults + "kept", 0},
      {{"defaults", "-o", "Fresh.Col"}, {}, ""},
      {{"defaults", "-o", "Kelvar.Col"}, {{"Kelvar.Col", "<folder>"}}, ""},
      {{"contrast"}, one, ""},
      {{"contrast", "AutoSave.Col", "--min", "7"}, two, ""},
      {{"preset", "list"}, {}, ""},
      {{"preset", "high-contrast", "-o", "Kelvar.Col"}, one, ""},
      {{"preview", "--html", "-o", "scheme.html"}, one, ""},
      // '*' and '?' name no file on either system (Windows allows neither in
      // a name): reported as missing, and Kelvar.Col, which they would
      // match as a pattern, left alone.
      {{"show", "Kel?ar.Col"}, one, ""},
      {{"diff", "Kelvar.Col", "Kel*.Col"}, one, ""},
      {{"set", "Kel*.Col", "sGLOBFCCursor=3"}, one, ""},
      // Letters outside ASCII in the names, through the command line.
      {{"defaults", "-o", "Färben Größe.Col"}, {}, ""},
      {{"show", "Färben Größe.Col"}, {{"Färben Größe.Col", edited}}, ""},
      {{"set", "Ünïcode.Col", "sGLOBFCName=3"}, {{"Ünïcode.Col", defaults}}, ""},
  };
  for (const Case& c : cases) {
    std::string what = "huecol";
    for (const std::string& arg : c.args) what += " " + arg;
    SCOPED_TRACE(what);
    const Outcome linux_run = RunIn({HUECOL_LINUX}, c.args, c.files, c.input);
    Outcome wine_run = RunIn({HUE_WINE_RUN, HUECOL_WINDOWS_EXE}, c.args, c.files, c.input);
    // Wine's own failure to start the process (its client lost the
    // wineserver, seen once on a loaded machine), never the program's
    // words: run again in a fresh folder, once.
    if (wine_run.err.starts_with("wine client error:")) {
      std::cerr << what << ": " << wine_run.err << "started again\n";
      wine_run = RunIn({HUE_WINE_RUN, HUECOL_WINDOWS_EXE}, c.args, c.files, c.input);
    }
    EXPECT_EQ(wine_run.status, linux_run.status);
    if (c.status >= 0) {
      EXPECT_EQ(linux_run.status, c.status);
    }
    EXPECT_NE(wine_run.err.find(c.err_has), std::string::npos) << wine_run.err;
    // The help and the version come through the C++ library's text stream.
    const bool text_stream = std::any_of(c.args.begin(), c.args.end(), [](const std::string& arg) {
      return arg == "--help" || arg == "--version";
    });
    // An export is a text file, in each system's line ends.
    Outcome expected = linux_run;
    if (!c.args.empty() && c.args[0] == "export" && linux_run.status == 0) {
      expected.out = WithCrLf(linux_run.out);
      if (expected.files.contains("scheme.txt")) {
        expected.files["scheme.txt"] = WithCrLf(expected.files["scheme.txt"]);
      }
    }
    EXPECT_EQ(text_stream ? WithoutCarriageReturns(wine_run.out) : wine_run.out, expected.out);
    EXPECT_EQ(wine_run.err, expected.err);
    EXPECT_EQ(wine_run.files, expected.files);
  }
}

Outcome UnderWine(const std::vector<std::string>& args, const Files& files,
                  const std::string& input = "") {
  Outcome run = RunIn({HUE_WINE_RUN, HUECOL_WINDOWS_EXE}, args, files, input);
  if (run.err.starts_with("wine client error:")) {
    run = RunIn({HUE_WINE_RUN, HUECOL_WINDOWS_EXE}, args, files, input);
  }
  return run;
}

// UTF-8 to UTF-16 with its byte-order mark, for the characters below U+10000.
std::string Utf16WithMark(const std::string& utf8, bool little_endian) {
  std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    unsigned c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) c = c << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    at += static_cast<std::size_t>(length);
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    bytes += little_endian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// What Notepad and PowerShell save is read as the same text: the colour
// file is the one the plain UTF-8 gives; and the export is CR LF text.
TEST(HuecolUnderWine, TextsAsWindowsEditorsSaveThemGiveTheSameColourFile) {
  const std::string text = "# Farben für die Größe\nsGLOBFCCursor = yellow\nsGLOBBCCursor = 1\n";
  const Outcome plain =
      RunIn({HUECOL_LINUX}, {"import", "scheme.txt", "-o", "New.Col"}, {{"scheme.txt", text}}, "");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const struct {
    const char* what;
    std::string bytes;
  } kForms[] = {
      {"UTF-8", text},
      {"UTF-8 with CR LF", WithCrLf(text)},
      {"UTF-8 with its mark (Notepad's UTF-8 before Windows 10 1903)",
       "\xEF\xBB\xBF" + WithCrLf(text)},
      {"UTF-16 LE (Notepad's Unicode, PowerShell 5.1's >)", Utf16WithMark(WithCrLf(text), true)},
      {"UTF-16 BE (Notepad's Unicode big endian)", Utf16WithMark(WithCrLf(text), false)},
  };
  for (const auto& form : kForms) {
    SCOPED_TRACE(form.what);
    for (const bool piped : {false, true}) {
      const Outcome run = piped ? UnderWine({"import", "-", "-o", "New.Col"}, {}, form.bytes)
                                : UnderWine({"import", "scheme.txt", "-o", "New.Col"},
                                            {{"scheme.txt", form.bytes}});
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.files.contains("New.Col") ? run.files.at("New.Col") : "",
                plain.files.at("New.Col"));
    }
  }

  const std::string defaults = e2e::DefaultColourFile();
  const Outcome exported = UnderWine({"export", "-o", "scheme.txt"}, {{"Kelvar.Col", defaults}});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string& written = exported.files.at("scheme.txt");
  EXPECT_EQ(WithCrLf(WithoutCarriageReturns(written)), written);
  EXPECT_NE(written.find("\r\n"), std::string::npos);
  // And it reads back as the same file.
  const Outcome back =
      UnderWine({"import", "scheme.txt", "-o", "Kelvar.Col"}, {{"scheme.txt", written}});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.files.at("Kelvar.Col"), defaults);
}

// CON, PRN, AUX, COMn and LPTn (with any extension) are devices in every
// folder: refused as inputs and outputs with one plain line, nothing
// written; NUL takes output and gives an empty input, as /dev/null.
TEST(HuecolUnderWine, ReservedDeviceNamesAreRefusedAndNulIsTheNullDevice) {
  const std::string defaults = e2e::DefaultColourFile();
  const Files one{{"Kelvar.Col", defaults}};
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } kCases[] = {
      {{"export", "-o", "COM1"},
       3,
       "huecol: COM1: cannot save: a Windows device name, not a file\n"},
      {{"defaults", "-o", "aux.col"},
       3,
       "huecol: aux.col: cannot save: a Windows device name, not a file\n"},
      {{"preset", "high-contrast", "-o", "CON"},
       3,
       "huecol: CON: cannot save: a Windows device name, not a file\n"},
      {{"export", "-o", "C:PRN.txt"},
       3,
       "huecol: C:PRN.txt: cannot save: a Windows device name, not a file\n"},
      {{"preview", "--html", "-o", "lpt1.html"},
       3,
       "huecol: lpt1.html: cannot save: a Windows device name, not a file\n"},
      {{"import", "COM2", "-o", "New.Col"},
       1,
       "huecol: COM2: cannot be read: a Windows device name, not a file\n"},
      {{"set", "con.Col", "sGLOBFCName=1"},
       1,
       "huecol: con.Col: cannot be read: a Windows device name, not a file\n"},
      {{"diff", "Kelvar.Col", "LPT9"},
       1,
       "huecol: LPT9: cannot be read: a Windows device name, not a file\n"},
      {{"export", "-o", "NUL"}, 0, ""},
      {{"defaults", "-o", "nul.col"}, 0, ""},
  };
  for (const auto& c : kCases) {
    std::string what = "huecol";
    for (const std::string& arg : c.args) what += " " + arg;
    SCOPED_TRACE(what);
    const Outcome run = UnderWine(c.args, one);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.files, one);
  }
  const Outcome empty = UnderWine({"import", "NUL", "-o", "New.Col"}, one);
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err, "huecol: NUL: no variable is given\nhuecol: New.Col is not written\n");
}

}  // namespace

// What every huecol command shares: its messages, its exit statuses, and
// reading and writing colour files and text through the editor's own code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "colorset/color_set.h"
#include "platform/files.h"

namespace huecol {

inline constexpr char kProgramName[] = "huecol";
// The exit statuses, one table for every command (huecol(1) lists it).
inline constexpr int kExitOk = 0;  // done, or the answer is yes
// The input is refused (missing, unreadable, not a whole colour file, a
// text with mistakes, a value refused), or the answer is no (check: a bad
// file; diff: the files differ; contrast: a pair below the bar; show and
// preview: the built-in defaults stand in).
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;        // the command line is wrong
inline constexpr int kExitWriteFailed = 3;  // an output could not be written

// A mistake on the command line found after parsing (a malformed NAME=VALUE,
// say); the program says so and exits with kExitUsage.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "huecol: <message>" on standard error, controls in it escaped.
void Complain(const std::string& message);
void Warn(const std::string& message);  // "huecol: warning: <message>"

// A colour file and what the editor makes of it.
struct ColorFileRead {
  enum class Outcome {
    kWhole,        // exactly the 116 bytes of a colour file
    kLonger,       // a colour file with more after its 116 bytes (ignored)
    kCut,          // the header, then fewer than the 42 words
    kTooShort,     // not even the 32-byte header
    kWrongHeader,  // does not begin with the header
    kMissing,      // no such file
    kUnreadable,   // cannot be opened or read: `why` says why
  };
  Outcome outcome = Outcome::kMissing;
  std::uint64_t size = 0;
  bool size_known = true;  // false: a stream longer than a colour file
  std::string why;
  // The built-in defaults, with whatever the editor's Load takes from the file.
  ColorSet set;

  // Whether the file holds a whole colour set.
  bool complete() const { return outcome == Outcome::kWhole || outcome == Outcome::kLonger; }
  // Whether the editor's Load takes colours from it at all.
  bool loaded() const { return complete() || outcome == Outcome::kCut; }
};

// The file to read or write for `path`: the two names the editor uses,
// "Kelvar.Col" and "AutoSave.Col" (in any folder), are taken as the editor
// takes them: that exact name when it exists, else the one file of the
// folder that has it in other letter cases (the closing advice tells users
// to rename the autosave to "KELVAR.COL"), so that a write goes back to the
// spelling that exists. Every other name is taken as given.
std::string AsTheEditorNamesIt(const std::string& path);

// Throws UsageError when writing `output` ("" or "-": standard output)
// would overwrite the input file, by whatever name.
void RefuseOutputOverInput(const std::string& input, const std::string& output);

// `path` "-" reads standard input.
ColorFileRead ReadColorFile(const std::string& path);

// What was read, in words: "read", "not found", "too short: 20 bytes, a
// colour file has 116", "does not begin with the colour file header", ...
std::string DescribeOutcome(const ColorFileRead& read);

// The same, and which colours stand for the file: "read", "cut short: ...;
// the variables after its end keep the built-in defaults", ...
std::string DescribeColoursShown(const ColorFileRead& read);

// The set in a file that holds a whole colour set, read as the editor reads
// it: by its first 116 bytes, the rest of a longer file ignored. Otherwise
// says why and gives none.
std::optional<ColorSet> ReadCompleteColorFile(const std::string& path);

// A colour file to be changed and written back: its set, and whatever a
// longer file holds after its 116 bytes, to be written back as it was.
struct ColorFileToChange {
  ColorSet set;
  std::vector<std::uint8_t> rest;
};

// The most of a file that is read to be changed and written back whole: far
// beyond anything kept after a colour file, and a bound on the memory taken.
inline constexpr std::size_t kChangeLimit = std::size_t{64} << 20;

// The file whole, when it holds a whole colour set and is no longer than
// kChangeLimit; otherwise says why and gives none.
std::optional<ColorFileToChange> ReadColorFileToChange(const std::string& path);

// A value refused, as a mistake in the input is (an unknown name, a value
// out of range); the program says so and exits with kExitRefused.
struct InputRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes the 116 bytes, followed by `rest`, with the editor's atomic save,
// or straight through to a pipe or device, or to standard output for "-"
// (refused on a terminal). Says why when it fails.
bool WriteColorFile(const ColorSet& set, const std::string& path,
                    const std::vector<std::uint8_t>& rest = {});

// The turn to read, change and write back `path` (none needed for "-"):
// waits a moment for another program that is changing it, then says so
// and gives a lock that is not ok().
FileLock LockedForChange(const std::string& path);

// Text to standard output for "" or "-", else atomically to the file.
bool WriteText(const std::string& text, const std::string& path);

// The whole of a text input ("-" for standard input), or none after saying why.
std::optional<std::string> ReadText(const std::string& path);

// How a file is named in messages: "standard input" for "-", and any
// control character or invalid UTF-8 in a name escaped ("\x1b").
std::string Shown(const std::string& path);
// The same for an output: "standard output" for "-" or none.
std::string ShownOutput(const std::string& path);

}  // namespace huecol

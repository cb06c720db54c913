#include "tools/huecol/tool_io.h"

#include <cstdio>

#include "colorset/color_codec.h"
#include "colorset/color_file.h"
#include "console/escaped_text.h"
#include "platform/files.h"
#include "platform/tool_files.h"

namespace huecol {

namespace {

// Far beyond any colour file or its text forms; a bigger input is a mistake.
constexpr std::size_t kInputLimit = 1 << 20;

bool WriteToStandardOutput(const void* bytes, std::size_t size) {
  if (WriteStandardOutput(bytes, size)) return true;
  Complain("cannot write to standard output");
  return false;
}

}  // namespace

// Messages quote names, values and lines from outside: escaped here, once,
// so that none of them reaches the terminal as a control.
void Complain(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, EscapeControls(message).c_str());
}

void Warn(const std::string& message) { Complain("warning: " + message); }

std::string Shown(const std::string& path) {
  return path == "-" ? "standard input" : EscapeControls(path);
}

std::string ShownOutput(const std::string& path) {
  return path.empty() || path == "-" ? "standard output" : EscapeControls(path);
}

std::string ColorFileToRead(const std::string& path) {
  return path == kColorFileName ? FindFileIgnoringCase(path.c_str()) : path;
}

ColorFileRead ReadColorFile(const std::string& path) {
  ColorFileRead read;
  const FileContent content = ReadWholeFile(path.c_str(), kInputLimit);
  read.size = content.bytes.size();
  using Outcome = ColorFileRead::Outcome;
  if (!content.ok) {
    read.outcome = content.missing ? Outcome::kMissing : Outcome::kUnreadable;
    read.why = content.why;
    return read;
  }
  if (!DecodeColorFile(content.bytes.data(), content.bytes.size(), read.set)) {
    read.outcome = read.size < kColorFileHeaderSize ? Outcome::kTooShort : Outcome::kWrongHeader;
  } else if (read.size < kColorFileSize) {
    read.outcome = Outcome::kCut;
  } else {
    read.outcome = read.size == kColorFileSize ? Outcome::kWhole : Outcome::kLonger;
  }
  return read;
}

std::string DescribeOutcome(const ColorFileRead& read) {
  const std::string size =
      std::to_string(read.size) + " bytes, a colour file has " + std::to_string(kColorFileSize);
  using Outcome = ColorFileRead::Outcome;
  switch (read.outcome) {
    case Outcome::kWhole:
      return "read";
    case Outcome::kLonger:
      return "too long: " + size;
    case Outcome::kCut:
      return "cut short: " + size;
    case Outcome::kTooShort:
      return "too short: " + size;
    case Outcome::kWrongHeader:
      return "does not begin with the header \"" + std::string(kColorFileHeader) + "\"";
    case Outcome::kMissing:
      return "not found";
    case Outcome::kUnreadable:
      return "cannot be read: " + read.why;
  }
  return {};
}

std::string DescribeColoursShown(const ColorFileRead& read) {
  const std::string what = DescribeOutcome(read);
  using Outcome = ColorFileRead::Outcome;
  switch (read.outcome) {
    case Outcome::kWhole:
      return what;
    case Outcome::kLonger:
      return what + "; its first " + std::to_string(kColorFileSize) + " bytes are shown";
    case Outcome::kCut:
      return what + "; the variables after its end keep the built-in defaults";
    default:
      return what + "; the built-in defaults are shown";
  }
}

std::optional<ColorSet> ReadExactColorFile(const std::string& path) {
  const ColorFileRead read = ReadColorFile(path);
  if (read.outcome != ColorFileRead::Outcome::kWhole) {
    Complain(Shown(path) + ": " + DescribeOutcome(read));
    return std::nullopt;
  }
  return read.set;
}

bool WriteColorFile(const ColorSet& set, const std::string& path) {
  if (path == "-") {
    if (StandardOutputIsTerminal()) {
      Complain("the colour file is binary: give -o FILE, or send standard output elsewhere");
      return false;
    }
    const ColorFileBytes bytes = EncodeColorFile(set);
    return WriteToStandardOutput(bytes.data(), bytes.size());
  }
  const SaveResult saved = SaveColorSet(set, path.c_str());
  if (!saved.ok) Complain(ShownOutput(path) + ": cannot save: " + saved.why);
  return saved.ok;
}

bool WriteText(const std::string& text, const std::string& path) {
  if (path.empty() || path == "-") return WriteToStandardOutput(text.data(), text.size());
  const SaveResult saved = ReplaceFileAtomically(
      path.c_str(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (!saved.ok) Complain(ShownOutput(path) + ": cannot save: " + saved.why);
  return saved.ok;
}

std::optional<std::string> ReadText(const std::string& path) {
  const FileContent content = ReadWholeFile(path.c_str(), kInputLimit);
  if (!content.ok) {
    Complain(Shown(path) + ": " +
             (content.missing ? "not found" : "cannot be read: " + content.why));
    return std::nullopt;
  }
  return std::string(content.bytes.begin(), content.bytes.end());
}

}  // namespace huecol

/*
 * Reads colour files and texts up to a fixed limit, writes them to a file or standard output, and
 * words the messages about both. Whatever the limit, the content of a colour file is sorted into
 * an outcome by ColorFileReadFrom, and the readers that need a whole set turn it down unless
 * complete() holds. ReadColorFile leaves its outcome to the caller to report; the other readers
 * and the writers complain themselves and return an empty optional or false. To change a file, a
 * caller takes the lock, reads, writes, and only then lets the lock go.
 */
#include "tools/huecol/tool_io.h"

#include <cstdio>

#include "colorset/color_codec.h"
#include "colorset/color_file.h"
#include "console/escaped_text.h"
#include "platform/files.h"
#include "platform/tool_files.h"

namespace huecol {

namespace {

// Far beyond any text form of a colour set; a bigger input is a mistake.
constexpr std::size_t kTextLimit = 1 << 20;

bool IsOneOfTheEditorsNames(const std::string& path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  const std::string name = path.substr(path.rfind('/') + 1);
  return name == kColorFileName || name == kAutoSaveFileName;
}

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

std::string AsTheEditorNamesIt(const std::string& path) {
  return IsOneOfTheEditorsNames(path) ? FindFileIgnoringCase(path.c_str()) : path;
}

void RefuseOutputOverInput(const std::string& input, const std::string& output) {
  // An empty name means standard output too, and becomes "-" so that both spellings get the same
  // comparison.
  const std::string written = output.empty() ? "-" : output;
  if (!IsSameRegularFile(input.c_str(), written.c_str())) return;
  throw UsageError(ShownOutput(output) + " is the same file as the input " + Shown(input) +
                   ": nothing is written");
}

namespace {

// What the editor makes of a file whose first bytes are `content`; any
// bytes past 116 take no part but to make it longer.
ColorFileRead ColorFileReadFrom(const FileContent& content) {
  ColorFileRead read;
  read.size = content.size;
  // Even if no size was reported, it counts as known when nothing lay beyond the limit.
  read.size_known = content.size_known || !content.longer;
  using Outcome = ColorFileRead::Outcome;
  if (!content.ok) {
    read.outcome = content.missing ? Outcome::kMissing : Outcome::kUnreadable;
    read.why = content.why;
    return read;
  }
  // Decoding fails unless the whole header is there, and the size then tells the two failures
  // apart: 20 bytes are kTooShort, 40 bytes of something else kWrongHeader. With the header but
  // only 60 bytes the result is kCut, and the set has taken (60 - 32) / 2 = 14 words over its
  // defaults.
  if (!DecodeColorFile(content.bytes.data(), content.bytes.size(), read.set)) {
    read.outcome = read.size < kColorFileHeaderSize ? Outcome::kTooShort : Outcome::kWrongHeader;
  } else if (read.size < kColorFileSize) {
    read.outcome = Outcome::kCut;
  } else {
    // Both tests are needed. ReadColorFile stops at 116 bytes, so only content.longer can tell of
    // more; ReadColorFileToChange reads far beyond that, and there the extra bytes are in
    // content.bytes.
    const bool longer = content.longer || content.bytes.size() > kColorFileSize;
    read.outcome = longer ? Outcome::kLonger : Outcome::kWhole;
  }
  return read;
}

}  // namespace

ColorFileRead ReadColorFile(const std::string& path) {
  // The editor reads no more than a colour file holds, whatever the size.
  return ColorFileReadFrom(ReadFileHead(path.c_str(), kColorFileSize));
}

std::string DescribeOutcome(const ColorFileRead& read) {
  // A stream that ran past the limit has no final size, so the message says "more than 116 bytes"
  // instead of a number that would be wrong.
  const std::string size = (read.size_known ? std::to_string(read.size)
                                            : "more than " + std::to_string(kColorFileSize)) +
                           " bytes, a colour file has " + std::to_string(kColorFileSize);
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
  // Each enumerator has returned above; this is for a value outside the enum.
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
    // The four outcomes left are those for which loaded() is false, so the set is still the
    // defaults.
    default:
      return what + "; the built-in defaults are shown";
  }
}

std::optional<ColorSet> ReadCompleteColorFile(const std::string& path) {
  const ColorFileRead read = ReadColorFile(path);
  if (!read.complete()) {
    Complain(Shown(path) + ": " + DescribeOutcome(read));
    return std::nullopt;
  }
  return read.set;
}

std::optional<ColorFileToChange> ReadColorFileToChange(const std::string& path) {
  // Reads with the large limit, not the 116 bytes of ReadColorFile, because the tail must be in
  // memory to be written back.
  const FileContent content = ReadFileHead(path.c_str(), kChangeLimit);
  const ColorFileRead read = ColorFileReadFrom(content);
  if (!read.complete()) {
    Complain(Shown(path) + ": " + DescribeOutcome(read));
    return std::nullopt;
  }
  // Such a file counts as kLonger and passes complete(). Going on would write back only its first
  // 64 MiB and lose the rest.
  if (content.longer) {
    Complain(Shown(path) + ": more than " + std::to_string(kChangeLimit >> 20) +
             " MiB, too long to be written back whole");
    return std::nullopt;
  }
  // A file of 120 bytes leaves its last 4 in rest; one of exactly 116 leaves rest empty.
  return ColorFileToChange{read.set, {content.bytes.begin() + kColorFileSize, content.bytes.end()}};
}

bool WriteColorFile(const ColorSet& set, const std::string& path,
                    const std::vector<std::uint8_t>& rest) {
  const ColorFileBytes colours = EncodeColorFile(set);
  std::vector<std::uint8_t> bytes(colours.begin(), colours.end());
  // The tail must follow the colours directly, since the file is found by offset: the 116 bytes
  // first, then rest.
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  if (path == "-") {
    if (StandardOutputIsTerminal()) {
      Complain("the colour file is binary: give -o FILE, or send standard output elsewhere");
      return false;
    }
    return WriteToStandardOutput(bytes.data(), bytes.size());
  }
  // A path such as /dev/tty leads to a terminal without being "-", so the name is tested as well,
  // before any byte is written.
  if (NamesTerminal(path.c_str())) {
    Complain(ShownOutput(path) +
             " is a terminal, and the colour file is binary: give another file");
    return false;
  }
  const SaveResult saved = WriteToolFile(path.c_str(), bytes.data(), bytes.size());
  if (!saved.ok) Complain(ShownOutput(path) + ": cannot save: " + saved.why);
  return saved.ok;
}

FileLock LockedForChange(const std::string& path) {
  if (path == "-") return {};
  FileLock lock(path.c_str());
  // The lock is returned even when it was refused, so the caller must test ok() before writing;
  // the message has been given by then.
  if (!lock.ok()) {
    // Zero means that the holder is not known, and the message then leaves the process out.
    const unsigned long holder = lock.refusal().changed_by;
    Complain(Shown(path) + " is being changed by another program" +
             (holder != 0 ? " (process " + std::to_string(holder) + ")" : "") +
             ": nothing is written");
  }
  return lock;
}

bool WriteText(const std::string& text, const std::string& path) {
  if (path.empty() || path == "-") return WriteToStandardOutput(text.data(), text.size());
  const SaveResult saved =
      WriteToolFile(path.c_str(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (!saved.ok) Complain(ShownOutput(path) + ": cannot save: " + saved.why);
  return saved.ok;
}

std::optional<std::string> ReadText(const std::string& path) {
  const FileContent content = ReadFileHead(path.c_str(), kTextLimit);
  if (!content.ok) {
    Complain(Shown(path) + ": " +
             (content.missing ? "not found" : "cannot be read: " + content.why));
    return std::nullopt;
  }
  // Refused rather than cut at the limit, because a cut text could pass for a complete, shorter
  // one.
  if (content.longer) {
    Complain(Shown(path) + ": more than 1 MiB, far too long for the text of a colour set");
    return std::nullopt;
  }
  return std::string(content.bytes.begin(), content.bytes.end());
}

}  // namespace huecol

/*
 * Translates palette escape sequences between dialects and parses them into entries. The two
 * filters work on raw output: each puts what it held back last time in front of the new bytes,
 * copies what does not concern it and holds back a sequence cut at the end. The parsers keep no
 * state and take one OSC body each. A body starting with "4;" may mix settings and questions, so
 * each parser skips the pairs meant for the other.
 */
#include "palette_sequences.h"

#include <cctype>
#include <cstdlib>

namespace pty {
namespace {

// Gives -1 at the first character that is no hex digit, but 0 for empty text, so callers check the
// length themselves.
int HexDigits(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    value = value * 16 +
            (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return value;
}

// "rgb:R/G/B" with one to four hex digits a channel, scaled to 8 bits.
std::optional<PaletteChange> XtermColour(int index, std::string_view colour) {
  if (!colour.starts_with("rgb:")) return std::nullopt;
  colour.remove_prefix(4);
  PaletteChange change;
  change.index = index;
  std::uint8_t* channels[3] = {&change.r, &change.g, &change.b};
  for (int i = 0; i < 3; ++i) {
    const std::size_t end = i < 2 ? colour.find('/') : colour.size();
    // An empty channel or one of more than four digits spoils the whole colour. The last channel
    // takes all that is left, so trailing text fails here or in HexDigits.
    if (end == std::string_view::npos || end == 0 || end > 4) return std::nullopt;
    const int value = HexDigits(colour.substr(0, end));
    if (value < 0) return std::nullopt;
    // The largest value that many digits can hold: "f" gives 15 * 255 / 15 = 255, and "8080" gives
    // 32896 * 255 / 65535 = 128.
    const int max = (1 << (4 * static_cast<int>(end))) - 1;
    *channels[i] = static_cast<std::uint8_t>(value * 255 / max);
    colour.remove_prefix(i < 2 ? end + 1 : end);
  }
  return change;
}

}  // namespace

std::string LinuxPaletteTranslator::Filter(std::string_view bytes) {
  std::string in = pending_ + std::string(bytes);
  pending_.clear();
  std::string out;
  std::size_t at = 0;
  while (at < in.size()) {
    const std::size_t esc = in.find('\x1b', at);
    if (esc == std::string::npos) {
      out.append(in, at, std::string::npos);
      break;
    }
    out.append(in, at, esc - at);
    const std::string_view rest = std::string_view(in).substr(esc);
    if (rest == "\x1b" || rest == "\x1b]") {
      pending_ = std::string(rest);  // may be the start of one
      break;
    }
    if (rest.starts_with("\x1b]R")) {
      out += "\x1b]104\x07";
      at = esc + 3;
    } else if (rest.starts_with("\x1b]P")) {
      // Three bytes of introducer and seven digits make ten.
      if (rest.size() < 10) {
        pending_ = std::string(rest);
        break;
      }
      // ESC ]P1ff8000 has entry 1 and channels ff, 80 and 00, and becomes ESC ]4;1;rgb:ff/80/00
      // with a BEL.
      const std::string_view hex = rest.substr(3, 7);
      out += "\x1b]4;" + std::to_string(HexDigits(hex.substr(0, 1))) +
             ";rgb:" + std::string(hex.substr(1, 2)) + "/" + std::string(hex.substr(3, 2)) + "/" +
             std::string(hex.substr(5, 2)) + "\x07";
      at = esc + 10;
    } else {
      // Only the ESC is passed on here; the next round copies what follows as plain bytes.
      out += '\x1b';
      at = esc + 1;
    }
  }
  return out;
}

std::string RepeatDropper::Filter(std::string_view bytes) {
  std::string in = pending_ + std::string(bytes);
  pending_.clear();
  std::string out;
  std::size_t at = 0;
  while (at < in.size()) {
    const std::size_t csi = in.find("\x1b[", at);
    if (csi == std::string::npos) {
      // A lone ESC at the end may begin a repeat.
      const bool cut = !in.empty() && in.back() == '\x1b';
      out.append(in, at, in.size() - at - (cut ? 1 : 0));
      if (cut) pending_ = "\x1b";
      return out;
    }
    out.append(in, at, csi - at);
    std::size_t end = csi + 2;
    while (end < in.size() && in[end] >= '0' && in[end] <= '9') ++end;
    if (end == in.size()) {  // cut: wait for the rest
      pending_ = in.substr(csi);
      return out;
    }
    // The final byte is not copied yet: it may be an ESC that starts another sequence, so the next
    // round looks at it.
    if (in[end] != 'b') out.append(in, csi, end - csi);  // not a repeat
    at = in[end] == 'b' ? end + 1 : end;
  }
  return out;
}

std::vector<PaletteChange> PaletteChanges(std::string_view osc) {
  std::vector<PaletteChange> changes;
  // The index stays -1, which stands for the whole palette.
  if (osc == "104") {
    changes.push_back({.reset = true});
  } else if (osc.starts_with("104;")) {
    std::string_view rest = osc.substr(4);
    while (!rest.empty()) {
      const std::size_t end = rest.find(';');
      changes.push_back(
          {.reset = true, .index = std::atoi(std::string(rest.substr(0, end)).c_str())});
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  } else if (osc.starts_with("4;")) {
    // 4;index;colour, any number of pairs.
    std::string_view rest = osc.substr(2);
    while (!rest.empty()) {
      const std::size_t semicolon = rest.find(';');
      if (semicolon == std::string_view::npos) break;
      const int index = std::atoi(std::string(rest.substr(0, semicolon)).c_str());
      rest.remove_prefix(semicolon + 1);
      const std::size_t end = rest.find(';');
      // A "?" fails the "rgb:" test, so 4;1;?;2;rgb:ff/00/00 yields a change for entry 2 alone.
      if (const auto change = XtermColour(index, rest.substr(0, end))) changes.push_back(*change);
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  return changes;
}

std::vector<int> PaletteQuestions(std::string_view osc) {
  std::vector<int> entries;
  if (!osc.starts_with("4;")) return entries;
  std::string_view rest = osc.substr(2);
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos) break;
    const int index = std::atoi(std::string(rest.substr(0, semicolon)).c_str());
    rest.remove_prefix(semicolon + 1);
    const std::size_t end = rest.find(';');
    if (rest.substr(0, end) == "?") entries.push_back(index);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return entries;
}

}  // namespace pty

#include "platform/windows/device_names.h"

#include <algorithm>
#include <string_view>

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

bool IsReserved(const std::string& name) {
  if (name == "CON" || name == "PRN" || name == "AUX") return true;
  if (name.size() < 4 || (name.substr(0, 3) != "COM" && name.substr(0, 3) != "LPT")) return false;
  const std::string number = name.substr(3);
  // The system takes the superscript digits too (COM¹, LPT³).
  return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xC2\xB9" ||
         number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

std::string ReservedDeviceName(const std::string& path) {
  if (path.starts_with("\\\\?\\") || path.starts_with("\\\\.\\")) return {};
  const std::size_t slash = path.find_last_of("\\/");
  std::string_view name(path);
  name.remove_prefix(slash == std::string::npos ? 0 : slash + 1);
  // "C:COM1" is COM1 too: the drive goes before the last part.
  if (slash == std::string::npos && name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  // The extension, a stream or a colon, and blanks before them play no part.
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  const std::string upper = Upper(name);
  return IsReserved(upper) ? upper : std::string();
}

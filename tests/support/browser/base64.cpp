#include "browser/base64.h"

namespace browser {

std::string DecodeBase64(const std::string& text) {
  static const std::string kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int bits = 0, value = 0;
  for (char c : text) {
    const std::size_t digit = kLetters.find(c);
    if (digit == std::string::npos) continue;
    // Only the last 24 bits are ever read: the rest would overflow.
    value = ((value << 6) | static_cast<int>(digit)) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

}  // namespace browser

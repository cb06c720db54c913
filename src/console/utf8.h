// The one UTF-8 decoder and encoder: program texts while compiling, failure
// reasons for the hint line, typed characters and the glyphs sent to a
// terminal all go through them. Strict: overlong forms, surrogates and code
// points above U+10FFFF are not characters.
#pragma once

#include <cstdint>
#include <string>

// Appends the UTF-8 form of `c`, a code point up to U+10FFFF.
inline void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  const int continuation = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLead[continuation] | (c >> (6 * continuation)));
  for (int shift = 6 * (continuation - 1); shift >= 0; shift -= 6) {
    out += static_cast<char>(0x80 | ((c >> shift) & 0x3F));
  }
}

class Utf8Decoder {
 public:
  enum class Result {
    kMore,       // the byte is part of a character still incomplete
    kCharacter,  // the byte completed Character()
    kInvalid,    // the byte belongs to no character (a stray or bad lead or tail)
    kCutShort,   // the character before the byte ended too soon; the byte is
                 // not used and starts afresh
  };

  constexpr Result Feed(std::uint8_t byte) {
    if (remaining_ == 0) return Begin(byte);
    if (byte < low_ || byte > high_) {
      remaining_ = 0;
      return IsContinuation(byte) ? Result::kInvalid : Result::kCutShort;
    }
    character_ = (character_ << 6) | (byte & 0x3F);
    low_ = 0x80;
    high_ = 0xBF;
    return --remaining_ > 0 ? Result::kMore : Result::kCharacter;
  }

  constexpr char32_t Character() const { return character_; }
  // A character is begun and not complete.
  constexpr bool Pending() const { return remaining_ > 0; }

  static constexpr bool IsContinuation(std::uint8_t byte) { return byte >= 0x80 && byte <= 0xBF; }

 private:
  constexpr Result Begin(std::uint8_t lead) {
    if (lead < 0x80) {
      character_ = lead;
      return Result::kCharacter;
    }
    // The allowed range of the second byte keeps out overlong forms (E0,
    // F0), surrogates (ED) and code points above U+10FFFF (F4).
    struct Lead {
      std::uint8_t first, last;
      int continuation;
      std::uint8_t low, high;
    };
    constexpr Lead kLeads[] = {
        {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF},
        {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF},
        {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
    };
    for (const Lead& l : kLeads) {
      if (lead < l.first || lead > l.last) continue;
      remaining_ = l.continuation;
      character_ = lead & (0x3F >> l.continuation);
      low_ = l.low;
      high_ = l.high;
      return Result::kMore;
    }
    return Result::kInvalid;
  }

  char32_t character_ = 0;
  int remaining_ = 0;
  std::uint8_t low_ = 0x80;  // range of the next byte
  std::uint8_t high_ = 0xBF;
};

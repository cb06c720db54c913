// Terminal input bytes -> PC key codes, as getch gives them: a character key
// is its code, an extended key is 0 followed by its scan code. Pure: time is
// fed in, so the decoder can be tested without sleeping.
#pragma once

#include <cstdint>
#include <vector>

// Scan code given, after a 0, for input that is a complete key or sequence
// with no PC equivalent: the program refuses it like any unknown key.
inline constexpr int kRefusedScanCode = 0xFF;

class KeyDecoder {
 public:
  // How long the bytes of one sequence may lie apart, and how soon a lone Esc
  // counts as the Esc key.
  static constexpr int kSequenceTimeoutMs = 50;

  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // One input byte that arrived at `now_ms`; keys it completes are appended
  // to `keys` as PC key codes.
  void Feed(std::uint8_t byte, std::int64_t now_ms, std::vector<int>& keys);

  // No byte arrived up to `now_ms`: a pending sequence whose last byte is at
  // least kSequenceTimeoutMs old is resolved (a lone Esc becomes 27).
  void Expire(std::int64_t now_ms, std::vector<int>& keys);

  // Milliseconds from `now_ms` until Expire has work to do, or -1 when no
  // sequence is pending.
  int MillisecondsUntilExpiry(std::int64_t now_ms) const;

 private:
  bool utf8_;
  // The decoder's partial-sequence state lives here.
};

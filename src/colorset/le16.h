// Signed 16-bit words as the colour data file stores them: two's complement,
// low byte first, whatever the byte order of this machine.
#pragma once

#include <cstdint>

inline void StoreLe16(std::int16_t value, std::uint8_t* bytes) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[0] = static_cast<std::uint8_t>(bits & 0xFF);
  bytes[1] = static_cast<std::uint8_t>(bits >> 8);
}

inline std::int16_t LoadLe16(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// Only the low byte of a word is there (the file ends inside it): it
// replaces the low byte and the high byte stays.
inline std::int16_t WithLowByte(std::int16_t value, std::uint8_t low) {
  const auto bits = static_cast<std::uint16_t>(value);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((bits & 0xFF00) | low));
}

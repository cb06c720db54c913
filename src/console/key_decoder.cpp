/*
 * Each byte becomes one key code at once; nothing is held back.
 */
#include "console/key_decoder.h"

void KeyDecoder::Feed(std::uint8_t byte, std::int64_t, std::vector<int>& keys) { keys.push_back(byte); }
void KeyDecoder::Expire(std::int64_t, std::vector<int>&) {}
int KeyDecoder::MillisecondsUntilExpiry(std::int64_t) const { return -1; }

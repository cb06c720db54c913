// The program's beep, the answer to every refused key: the tone that the
// headless back end counts as one.
#pragma once

inline constexpr unsigned kBeepHz = 300;
inline constexpr unsigned kBeepMs = 50;

#include "colorset/color_image.h"

#include <atomic>
#include <csignal>

#include "colorset/color_codec.h"
#include "colorset/color_set.h"

namespace {

// Two images: a handler that interrupts a refresh reads the complete one.
ColorFileBytes images[2] = {EncodeColorFile(ColorSet{}), {}};
volatile std::sig_atomic_t current = 0;

}  // namespace

const std::uint8_t* ColorSetImage() { return images[current].data(); }

void RefreshColorSetImage() {
  const int next = 1 - current;
  images[next] = EncodeColorFile(gColorSet);
  std::atomic_signal_fence(std::memory_order_release);  // the bytes before the switch
  current = next;
}

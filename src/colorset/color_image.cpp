#include "colorset/color_image.h"

#include <atomic>
#include <csignal>

#include "colorset/color_codec.h"
#include "colorset/color_set.h"

namespace {

// Two images: a handler that interrupts a refresh reads the complete one.
ColorFileBytes images[2];
volatile std::sig_atomic_t current = -1;  // none yet

}  // namespace

const std::uint8_t* ColorSetImage() { return current < 0 ? nullptr : images[current].data(); }

void RefreshColorSetImage() {
  const int next = current == 0 ? 1 : 0;
  images[next] = EncodeColorFile(gColorSet);
  std::atomic_signal_fence(std::memory_order_release);  // the bytes before the switch
  current = next;
}

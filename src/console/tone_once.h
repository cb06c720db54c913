// A tone asked for with Tone sounds once, during the first delay while it
// is on, as the PC's speaker sounds during the delay that follows sound():
// a back end without a speaker of its own rings one bell for it, not one
// per delay.
#pragma once

class ToneOnce {
 public:
  void Start(unsigned frequency) {
    frequency_ = frequency;
    on_ = true;
    sounded_ = false;
  }
  void Stop() { on_ = false; }
  // True at the first delay after Start while the tone is on, then not again.
  bool TakeForDelay() {
    if (!on_ || sounded_) return false;
    sounded_ = true;
    return true;
  }
  unsigned frequency() const { return frequency_; }

 private:
  unsigned frequency_ = 0;
  bool on_ = false;
  bool sounded_ = false;
};

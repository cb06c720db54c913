/*
 * Plays a script of steps against the program and records what it does in return. The builder
 * methods append steps, and ReadKeyCode consumes them until one yields a key or ends the session.
 * Time is a counter that Delay alone advances, so a tone's length is the sum of the delays between
 * its start and its end.
 */
#include "console/headless_backend.h"

#include <algorithm>
#include <string>

#include "console/beep_tone.h"

HeadlessBackend& HeadlessBackend::Keys(std::initializer_list<int> codes) {
  for (int code : codes) steps_.push_back({Step::Kind::kKey, code, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::Text(const std::string& plain_keys) {
  // Unsigned, so bytes above 127 become key codes 128 to 255, not negative ones.
  for (unsigned char c : plain_keys) steps_.push_back({Step::Kind::kKey, c, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::Check(std::function<void(const TextScreen&)> check) {
  steps_.push_back({Step::Kind::kCheck, 0, std::move(check)});
  return *this;
}

HeadlessBackend& HeadlessBackend::Signal(int sig) {
  steps_.push_back({Step::Kind::kSignal, sig, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::HangUp() {
  steps_.push_back({Step::Kind::kHangUp, session_end::kHangUp, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::Pointer(MouseAction action, int column, int row) {
  Step step{Step::Kind::kPointer, 0, {}};
  step.pointer = {action, column, row};
  steps_.push_back(std::move(step));
  return *this;
}

int HeadlessBackend::Beeps() const {
  return static_cast<int>(std::count(tones_.begin(), tones_.end(), RecordedTone{kBeepHz, kBeepMs}));
}

int HeadlessBackend::ReadKeyCode(const TextScreen& screen) {
  ++key_reads_;
  focuses_.push_back(screen.Focus());
  while (next_ < steps_.size()) {
    // Advanced before the step acts, so a step that throws isn't played again by a later read.
    Step& step = steps_[next_++];
    switch (step.kind) {
      case Step::Kind::kKey:
        return step.value;
      case Step::Kind::kCheck:
        step.check(screen);
        break;
      case Step::Kind::kSignal:
        throw ConsoleClosed(step.value, "signal");
      case Step::Kind::kHangUp:
        throw ConsoleClosed(step.value, "terminal hung up");
      case Step::Kind::kPointer: {
        const std::vector<int> keys = KeysForPointerEvent(step.pointer);
        std::vector<Step> key_steps;
        for (int key : keys) key_steps.push_back({Step::Kind::kKey, key, {}});
        // Inserted at next_, so these keys come before the rest of the script and the loop returns
        // the first in this same call. The insertion may move the steps, so `step` must not be
        // used after it.
        steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(next_), key_steps.begin(),
                      key_steps.end());
        break;
      }
    }
  }
  throw ScriptExhausted("the program asked for key read #" + std::to_string(key_reads_) +
                        " but the key script has ended");
}

void HeadlessBackend::Delay(unsigned milliseconds, const TextScreen&) {
  delays_.push_back(milliseconds);
  clock_ms_ += milliseconds;
}

void HeadlessBackend::Tone(unsigned frequency) {
  // A new tone ends the running one, which is still recorded.
  if (tone_started_ms_ >= 0) NoTone();
  tone_frequency_ = frequency;
  tone_started_ms_ = clock_ms_;
}

void HeadlessBackend::NoTone() {
  // Negative means silence, as 0 is a valid start time. Tone(300), Delay(50), NoTone() records
  // {300, 50}, one beep.
  if (tone_started_ms_ < 0) return;
  tones_.push_back({tone_frequency_, static_cast<unsigned>(clock_ms_ - tone_started_ms_)});
  tone_started_ms_ = -1;
}

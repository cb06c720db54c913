// A console back end without a terminal, for tests: keys come from a script,
// tones and delays are recorded on a virtual clock, nothing sleeps. When the
// program asks for a key beyond the script, ReadKeyCode throws
// ScriptExhausted so a test fails at once instead of hanging.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/mouse.h"

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RecordedTone {
  unsigned frequency;
  unsigned duration_ms;  // virtual time from Tone to NoTone
  bool operator==(const RecordedTone&) const = default;
};

class HeadlessBackend : public ConsoleBackend {
 public:
  // Script steps, consumed in order as the program reads keys.
  HeadlessBackend& Keys(std::initializer_list<int> codes);
  HeadlessBackend& Text(const std::string& plain_keys);  // one key per character
  // Runs `check` on the screen as it stands when the program next asks for a key.
  HeadlessBackend& Check(std::function<void(const TextScreen&)> check);
  // The program's next key wait ends the session as this signal would.
  HeadlessBackend& Signal(int sig);
  // The terminal goes away at the next key wait.
  HeadlessBackend& HangUp();
  // A mouse action at a console position: when the program next reads a
  // key, the keys the program's pointer translator makes of it come next
  // (none at all for a click that means nothing).
  HeadlessBackend& Pointer(MouseAction action, int column, int row);

  const std::vector<RecordedTone>& Tones() const { return tones_; }
  // Tones of 300 Hz lasting 50 ms: the program's beep.
  int Beeps() const;
  int Bells() const { return bells_; }
  // How often the program asked for the whole display to be painted again.
  int Repaints() const { return repaints_; }
  const std::vector<unsigned>& Delays() const { return delays_; }
  std::int64_t ClockMs() const { return clock_ms_; }
  std::size_t KeyReads() const { return key_reads_; }
  // The screen's focus at each key read, in order.
  const std::vector<ScreenFocus>& Focuses() const { return focuses_; }
  bool ScriptDone() const { return next_ == steps_.size(); }
  bool Finished() const { return finished_; }

  int ReadKeyCode(const TextScreen& screen) override;
  void Delay(unsigned milliseconds, const TextScreen& screen) override;
  void Tone(unsigned frequency) override;
  void NoTone() override;
  void Bell() override { ++bells_; }
  void Repaint() override { ++repaints_; }
  bool ShowsColours() const override { return shows_colours; }
  bool shows_colours = true;  // false: play a terminal without colours
  bool ShowsExactColours() const override { return shows_exact_colours; }
  bool shows_exact_colours = false;  // true: play a terminal of 24-bit colour
  void Finish(const TextScreen&) override { finished_ = true; }

 private:
  struct Step {
    enum class Kind { kKey, kCheck, kSignal, kHangUp, kPointer } kind;
    int value = 0;
    std::function<void(const TextScreen&)> check;
    PointerEvent pointer{};
  };

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::vector<RecordedTone> tones_;
  std::vector<unsigned> delays_;
  std::int64_t clock_ms_ = 0;
  std::int64_t tone_started_ms_ = -1;
  unsigned tone_frequency_ = 0;
  std::size_t key_reads_ = 0;
  std::vector<ScreenFocus> focuses_;
  int bells_ = 0;
  int repaints_ = 0;
  bool finished_ = false;
};

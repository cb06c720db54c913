#include "platform/posix/palette_negotiation.h"

namespace {

constexpr int kPaletteEntries = 16;  // the ones asked for and set

}  // namespace

PaletteNegotiation::PaletteNegotiation(const PaletteSwitch& vga) {
  if (vga.asks_first) {
    vga_colours_ = vga.on;
    unasked_ = true;
  } else {
    on_ = vga.on;
    off_ = vga.off;
  }
}

TerminalQuestions PaletteNegotiation::Enter() {
  TerminalQuestions asked;
  if (unasked_) {
    asked.bytes = PaletteQuestions();
    for (int entry = 0; entry < kPaletteEntries; ++entry) {
      asked.awaited.push_back(KeyDecoder::Question::kPaletteEntry);
      asked.awaited.push_back(KeyDecoder::Question::kDeviceAttributes);
    }
    unasked_ = false;
    awaited_ = true;
  }
  asked.bytes += on_;
  return asked;
}

PaletteNegotiation::Outcome PaletteNegotiation::TakeAnswer(const KeyDecoder::Answer& answer,
                                                           bool with_keys) {
  if (!awaited_) {
    if (!check_ || answer.question != KeyDecoder::Question::kPaletteEntry) return Outcome::kNothing;
    const bool shown = check_->Shown(answer.text);
    check_.reset();
    return shown ? Outcome::kNothing : Outcome::kLooksApart;
  }
  if (answer.question == KeyDecoder::Question::kPaletteEntry) {
    if (const auto entry = ReadPaletteAnswer(answer.text, answered_); entry && !with_keys) {
      own_.Take(*entry);
    }
    return Outcome::kNothing;
  }
  // The device attributes after each palette question; after the last, every
  // entry the terminal names is in. Counted, not told by what the decoder
  // still awaits: it may have read the answers that follow already.
  if (answer.question != KeyDecoder::Question::kDeviceAttributes) return Outcome::kNothing;
  if (++answered_ < kPaletteEntries) return Outcome::kNothing;
  awaited_ = false;
  on_ = vga_colours_;
  off_ = own_.GiveBack();
  return Outcome::kSettled;
}

PaletteNegotiation::ColoursSet PaletteNegotiation::SetColours() {
  ColoursSet set;
  set.sent.bytes = on_;
  const PaletteCheck check(own_);
  if (check.can_ask()) {
    // Followed by the device attributes, as every question is, so that an
    // end reads its answer too, and one that comes after them answers
    // nothing.
    set.sent.bytes += check.Question();
    set.sent.bytes += kDeviceAttributesRequest;
    set.sent.awaited = {KeyDecoder::Question::kPaletteEntry,
                        KeyDecoder::Question::kDeviceAttributes};
    check_ = check;
  } else {
    set.looks_apart = !check.needs_no_check();  // nothing named: nothing shows the change
  }
  return set;
}

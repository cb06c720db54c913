// The console in a web page. The program runs as WebAssembly; its waits for
// a key return to the browser (Asyncify) and resume on the next key event or
// mouse action, so the program's blocking loops stay as they are. At each
// wait the changed rows of the in-memory screen (and of the side area) go to
// the page's script, which draws them as text cells in the VGA colours.
// The page's half lives in the .js files of this folder.
#pragma once

#include <cstdint>
#include <deque>

#include "colorset/color_codec.h"
#include "console/backend.h"

class WebPageBackend : public ConsoleBackend {
 public:
  void ModeChanged(const TextScreen& screen) override;
  int ReadKeyCode(const TextScreen& screen) override;
  void Delay(unsigned milliseconds, const TextScreen& screen) override;
  void Tone(unsigned frequency) override;
  void NoTone() override;
  void Bell() override;
  void Repaint() override { shown_valid_ = false; }
  void Finish(const TextScreen& screen) override;

 private:
  void Present(const TextScreen& screen);
  void KeepColours();

  std::deque<int> pending_;  // the keys of a click, read one by one
  // A file was opened in the page: the command loop's next key is L.
  bool load_pending_ = false;
  TextScreen shown_;  // what the page shows
  bool shown_valid_ = false;
  bool palette_sent_ = false;
  unsigned tone_ms_ = 0;  // the delays since the tone began
  bool tone_on_ = false;
  // The colours as last saved or read from the colour file: the page warns
  // before the tab closes while the colours differ from them.
  ColorFileBytes settled_{};
  bool settled_known_ = false;
};

// Whether the terminal draws the glyphs of ambiguous East Asian width one
// cell wide. Terminals set up for East Asian text may draw them two cells
// wide, and then every row of boxes runs past the screen's edge. Nothing
// waits for the answer: the probe goes out after the first frame, writes
// the glyphs on one line, asks where the cursor is after each run of them
// and draws the line again; the answers come in among the keys. A terminal
// that never answers keeps the glyphs it has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/key_decoder.h"

// Terminfo strings as the database holds them.
struct ProbeStrings {
  std::string cup, smacs, rmacs;
  std::string u7;  // the request for the cursor position
};

// True when the terminal answers u7 with CSI row;column R, counted from 1
// (u6 = ESC [ %i %d ; %d R), the only answer the key decoder knows.
bool AnswersInKnownForm(std::string_view u7, std::string_view u6);

// What the answers showed: which glyphs are one cell wide.
struct NarrowGlyphs {
  bool charset = true;       // the ambiguous glyphs sent as characters of the locale
  bool line_drawing = true;  // the terminal's line-drawing set
};

class WidthProbe {
 public:
  // The line the probe writes on, 0-based. The answers name row 2, which a
  // modified F3 (CSI 1;m R) never does.
  static constexpr int kLine = 1;

  // `charset_glyphs`: the bytes of each glyph to check that goes out as a
  // character of the locale; `line_drawing`: bytes of the line-drawing set
  // to check. Runs are cut so that even two cells a glyph fit in `columns`.
  WidthProbe(const std::vector<std::string>& charset_glyphs, std::string_view line_drawing,
             int columns, const ProbeStrings& strings);

  // What to send; empty when there is nothing to ask (or no room).
  const std::string& bytes() const { return bytes_; }
  int questions() const { return static_cast<int>(runs_.size()); }
  // The answers, in the order they come; true with the last one.
  bool Answer(CursorPosition at);
  NarrowGlyphs result() const { return result_; }

 private:
  struct Run {
    bool line_drawing;
    int glyphs;
  };
  void AddRuns(const std::vector<std::string>& glyphs, bool line_drawing, int per_run,
               const ProbeStrings& strings);

  std::vector<Run> runs_;
  std::size_t answered_ = 0;
  NarrowGlyphs result_;
  std::string bytes_;
};

// The command loop: reads one key at a time, moves the selection bar over the
// value cells and runs the commands.
#include "interaction/command_loop.h"

#include <string>
#include <utility>

#include "colorset/color_file.h"
#include "colorset/item_grid.h"
#include "console/conio.h"
#include "console/focus.h"
#include "console/pc_keys.h"
#include "console/text_fit.h"
#include "interaction/beep.h"
#include "interaction/edit_mode.h"
#include "interaction/mouse_keys.h"
#include "interaction/reason_text.h"
#include "interaction/set_changes.h"
#include "screen/help_window.h"
#include "screen/live_sample_panel.h"
#include "screen/value_cells.h"

std::int16_t x, y, ch;

namespace {

// Each hint covers the whole of the one before it: 58 characters, from
// column 21 of the command help line to column 78.
constexpr std::size_t kHintLength = 58;
constexpr int kHintColumn = 21;
constexpr int kHintRow = 46;
constexpr int kHintAttribute = 0x7F;

constexpr char kSaveHint[] = "S= Save your changes to Kelvar.Col                        ";
constexpr char kSavingHint[] = "S= Saving your changes to Kelvar.Col...                   ";
constexpr char kLoadHint[] = "L= Load the current Kelvar.Col file.                      ";
constexpr char kEnterHint[] = "ENTER= Edit mode,use up/down keys to change.ENTER Accepts.";
constexpr char kUpHint[] = " up arrow= move selection bar up.                         ";
constexpr char kDownHint[] = "DOWN= move selection bar down.                            ";
constexpr char kLeftHint[] = "LEFT= move selection bar Left.                            ";
constexpr char kRightHint[] = "RIGHT= move selection bar Right.                          ";
static_assert(sizeof kSaveHint - 1 == kHintLength);
static_assert(sizeof kSavingHint - 1 == kHintLength);
static_assert(sizeof kLoadHint - 1 == kHintLength);
static_assert(sizeof kEnterHint - 1 == kHintLength);
static_assert(sizeof kUpHint - 1 == kHintLength);
static_assert(sizeof kDownHint - 1 == kHintLength);
static_assert(sizeof kLeftHint - 1 == kHintLength);
static_assert(sizeof kRightHint - 1 == kHintLength);

constexpr std::int16_t kFirstBarRow = kFirstGridScreenRow;
constexpr std::int16_t kLastBarRow = kFirstGridScreenRow + kGridRows - 1;

void PrintHint(const char* hint) {
  gotoxy(kHintColumn, kHintRow);
  textattr(kHintAttribute);
  cprintf("%s", hint);
}

void PrintFittedHint(const std::string& text) { PrintHint(FitTo(text, kHintLength).c_str()); }

// The S hint would claim a save that did not happen; say why instead.
void PrintSaveFailedHint(const std::string& why) {
  PrintFittedHint("S= SAVE FAILED: " + ToScreenCodes(why));
}

// A colour file that is there but was not read must not be replaced
// unseen: the hint says so from the first frame, after an L that still
// cannot read it, and at the first S, which saves nothing.
void PrintUnreadHint() {
  PrintFittedHint(ToScreenCodes(gUnreadFile.name) + " not read: " + ToScreenCodes(gUnreadFile.why));
}

void PrintReplaceUnreadHint() {
  PrintFittedHint(gUnreadFile.clash ? "S again saves these colours as another file, " +
                                          std::string(kColorFileName)
                                    : "S again replaces the unread " +
                                          ToScreenCodes(gUnreadFile.name) + " with these colours");
}

// A save can wait for a lock or a slow disk: the hint says so at once.
void PrintSavingHint() {
  PrintHint(kSavingHint);
  delay(0);  // shows the screen as it stands
}

// Both cells of the bar's row, and the hint line, are what a small terminal
// must show.
constexpr int kLastCellColumn = kBackgroundCellColumn + kValueCellWidth - 1;

void DrawBar(std::int16_t sCol) {
  DrawItem(GridRowOn(y), sCol, 0, 0);
  SetFocus({kForegroundCellColumn, y, kLastCellColumn, y, kHintRow});
  DrawLiveSamplePanel(GridRowOn(y), sCol);
}
void EraseBar(std::int16_t sCol) { DrawItem(GridRowOn(y), sCol, 0, 1); }

void ActOnScanCode(std::int16_t& sCol) {
  switch (ch) {
    case kScanUp:
      EraseBar(sCol);
      if (--y < kFirstBarRow) y = kFirstBarRow;
      DrawBar(sCol);
      PrintHint(kUpHint);
      break;
    case kScanDown:
      EraseBar(sCol);
      if (++y > kLastBarRow) y = kLastBarRow;
      DrawBar(sCol);
      PrintHint(kDownHint);
      break;
    case kScanLeft:
      // One DrawItem redraws both cells of the row, so no erasing is needed.
      sCol = 0;
      DrawBar(sCol);
      PrintHint(kLeftHint);
      break;
    case kScanRight:
      sCol = 1;
      DrawBar(sCol);
      PrintHint(kRightHint);
      break;
    default:
      Beep();
      break;
  }
}

}  // namespace

void GetKey() {
  std::int16_t sCol;
  x = 69;
  y = kFirstBarRow;
  gotoxy(x, y);
  sCol = 1;
  DrawBar(sCol);
  SetPointerTranslator(PointerKeysNow);
  if (gUnreadFile.unread) PrintUnreadHint();
  // Set by the S that warned of an unread file: the very next key, if it is
  // S, replaces it.
  bool replace_unread = false;

  for (;;) {
    SetPointerSelection(GridRowOn(y), sCol, false);
    textattr(kHintAttribute);
    ch = static_cast<std::int16_t>(getch());
    const bool replace_confirmed = std::exchange(replace_unread, false);
    // Plain codes only: a scan code is looked at only after the 0 before it,
    // so plain H (72) opens help while Up (0, 72) moves the bar.
    switch (ch) {
      case kKeyEsc:
        return;
      case kKeyEnter:
        PrintHint(kEnterHint);
        Countit(GridRowOn(y), sCol, x, y, sCol);
        break;
      case 'H':
      case 'h':
        PopDwnGeneralHelp();
        break;
      case 'L':
      case 'l':
        LoadColorSet(kColorFileName);
        DrawBar(sCol);
        if (gUnreadFile.unread) {
          PrintUnreadHint();
          Beep();
        } else {
          PrintHint(kLoadHint);
        }
        break;
      case 'R':
      case 'r':
        Drawlist();
        DrawBar(sCol);
        repaintscreen();  // also what others wrote over the display
        break;
      case 'S':
      case 's': {
        if (gUnreadFile.unread && !replace_confirmed) {
          DrawBar(sCol);
          PrintReplaceUnreadHint();
          Beep();
          replace_unread = true;
          break;
        }
        PrintSavingHint();
        const SaveResult saved = Save(kColorFileName);
        DrawBar(sCol);
        if (saved.ok) {
          PrintHint(kSaveHint);
        } else {
          PrintSaveFailedHint(saved.why);
          Beep();
          // Pressed again, S tries again without asking once more.
          replace_unread = gUnreadFile.unread;
        }
        break;
      }
      case kExtendedKey:
        ch = static_cast<std::int16_t>(getch());
        gotoxy(x, y);
        _setcursortype(kNoCursor);
        ActOnScanCode(sCol);
        break;
      default:
        Beep();
        break;
    }
  }
}

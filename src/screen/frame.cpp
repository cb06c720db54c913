#include "screen/frame.h"

#include "console/conio.h"
#include "screen/frame_texts.h"

namespace {

using namespace frame_text;

constexpr int kWhite = 15;
constexpr int kBlack = 0;
constexpr int kLightGrey = 7;

// The colour of the piece printed last, so the colour is set only when it
// changes; -1 before the first piece.
int piece_colour = -1;

void UseColour(int colour) {
  if (colour == piece_colour) return;
  textcolor(colour);
  piece_colour = colour;
}

void Piece(int colour, const LineText& text) {
  UseColour(colour);
  cprintf("%s", text.c_str());
}

// Columns 53-80 of rows 8-43: the label box's right edge, the foreground box
// and the background box.
void ValueBoxesRowEnd() {
  Piece(kBlack, kRightEdge);
  Piece(kWhite, kForegroundBoxRow);
  Piece(kBlack, kRightEdge);
  Piece(kWhite, kBackgroundBoxRow);
  Piece(kBlack, kRowEnd);
}

}  // namespace

void DrawFrame() {
  textbackground(kLightGrey);
  _wscroll = 0;
  _setcursortype(kNoCursor);
  clrscr();
  gotoxy(1, 1);
  piece_colour = -1;

  Piece(kWhite, kWideTop);
  Piece(kWhite, kTitleRow);
  Piece(kBlack, kRowEnd);
  Piece(kBlack, kWideBottom);

  Piece(kWhite, kColumnTops);
  Piece(kWhite, kExampleHeader);
  Piece(kBlack, kRightEdge);
  Piece(kWhite, kForegroundHeader);
  Piece(kBlack, kRightEdge);
  Piece(kWhite, kBackgroundHeader);
  Piece(kBlack, kRowEnd);
  Piece(kBlack, kColumnBottoms);

  Piece(kWhite, kColumnTops);
  for (const LineText& label : kLabels) {
    Piece(kWhite, label);
    ValueBoxesRowEnd();
  }
  Piece(kWhite, kLabelBoxBlankRow);
  ValueBoxesRowEnd();
  Piece(kBlack, kColumnBottoms);

  Piece(kWhite, kWideTop);
  Piece(kWhite, kCommandHelpRow);
  Piece(kBlack, kRowEnd);
  Piece(kWhite, kFooterBlankRow);
  Piece(kBlack, kRowEnd);
  Piece(kWhite, kFooterCommandsRow);
  Piece(kBlack, kRowEnd);
  UseColour(kWhite);
  cprintf(kKeySummary.c_str(), 30, 31, 17, 16);
  Piece(kBlack, kRowEnd);
  Piece(kBlack, kLastRow);

  textcolor(kWhite);
}

// The text console and speaker services that the editor calls, with the
// behaviour of the PC console: an 80-column colour text screen of CP437
// cells, positions 1-based (column, row), keys as PC key codes.
#pragma once

enum TextMode { C80 = 3, C4350 = 64 };  // 80 x 25, and 80 x 50 with the 8 x 8 font
enum CursorType { kNoCursor = 0, kSolidCursor = 1, kNormalCursor = 2 };

// The two services whose names begin with an underscore live in a namespace:
// in the global one such names belong to the compiler and its library. The
// program calls them by their plain names all the same.
namespace conio {

// 1 at start: output past column 80 goes on in the next row, scrolling at the
// bottom. 0: it goes on in column 1 of the same row.
extern int _wscroll;

void _setcursortype(int type);

}  // namespace conio
using namespace conio;

void textmode(int mode);
void textattr(int attribute);
void textcolor(int color);
void textbackground(int color);

int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void clrscr();
void gotoxy(int x, int y);

// Inclusive rectangles of two-byte cells (character, attribute), row by row.
// Both return 0 and touch nothing when the rectangle is not on the screen.
int gettext(int left, int top, int right, int bottom, void* destination);
int puttext(int left, int top, int right, int bottom, const void* source);

// One key code per call; an extended key gives 0, then its scan code.
int getch();

// The display may show what other programs wrote over the screen: the next
// time the screen is shown, all of it is sent again. Changes nothing in the
// screen itself.
void repaintscreen();

void sound(unsigned frequency);
void delay(unsigned milliseconds);
void nosound();

// Screens as the user reads them, written from the program's texts and
// tables, never from the program itself.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The start-up screen without a colour data file: the frame, the labels, the
// value cells with the built-in colours and the palette strip.
inline const std::vector<std::string>& StartupScreenRows() {
  // Fifty rows of 80 characters; vector index 0 is screen row 1. The box and arrow characters take
  // three bytes in UTF-8, so a byte offset is not a column: go through RowCharacters to reach one.
  // The values on the right stand right-aligned in two columns each, 59-60 and 73-74: in row 8 the
  // 15 fills 59-60, while the 7 sits in 74 after a blank in 73. The numbers after the equals signs
  // on the left repeat those values but belong to the labels, and FrameScreenRows keeps them. A
  // changed default therefore has to be changed in both places.
  static const std::vector<std::string> kRows = {
      "┌──────────────────────────────────────────────────────────────────────────────┐",
      "│                        Kelvarnstoke(tm) Huecrafterium                        │",
      "└──────────────────────────────────────────────────────────────────────────────┘",
      "┌───────────────────────────────────────────────────┐┌───────────┐┌────────────┐",
      "│  (Foreground)    Color Examples.    (Background)  ││ FORGROUND ││ BACKGROUND │",
      "└───────────────────────────────────────────────────┘└───────────┘└────────────┘",
      "┌───────────────────────────────────────────────────┐┌───────────┐┌────────────┐",
      "│ Income Name       = 15 │ Income  Name        =  7 ││    15     ││      7     │",
      "│                        │ Expense Amount      =  7 ││           ││      7     │",
      "│                        │ Expense Status      =  7 ││           ││      7     │",
      "│                        │ Expense Date        =  7 ││           ││      7     │",
      "│                        │ Expense Comment     =  7 ││           ││      7     │",
      "│                        │                          ││           ││            │",
      "│ Tagged Name       =  9 │                          ││     9     ││            │",
      "│ Tagged Amount     =  9 │                          ││     9     ││            │",
      "│ Tagged Date       =  9 │                          ││     9     ││            │",
      "│ Tagged Comment    =  9 │                          ││     9     ││            │",
      "│ Status UnPaidName = 12 │                          ││    12     ││            │",
      "│ Status UnPaidAmt  = 12 │                          ││    12     ││            │",
      "│ Status UnPaidStat = 12 │                          ││    12     ││            │",
      "│ Status UnPaidDate = 12 │                          ││    12     ││            │",
      "│ Status UnPaidAcc  = 12 │                          ││    12     ││            │",
      "│ Status PaidName   = 10 │                          ││    10     ││            │",
      "│ Status PaidAmount = 10 │                          ││    10     ││            │",
      "│ Status PaidStatus = 10 │                          ││    10     ││            │",
      "│ Status PaidDate   = 10 │                          ││    10     ││            │",
      "│ Status PaidComment= 10 │                          ││    10     ││            │",
      "│ Status HOLDName   =  0 │                          ││     0     ││            │",
      "│ Status HOLDAmount =  0 │                          ││     0     ││            │",
      "│ Status HOLDStatus =  0 │                          ││     0     ││            │",
      "│ Status HOLDDate   =  0 │                          ││     0     ││            │",
      "│ Status HOLDComment=  0 │                          ││     0     ││            │",
      "│                        │ ALT Expense Name    =  3 ││           ││      3     │",
      "│                        │ ALT Expense Amount  =  3 ││           ││      3     │",
      "│                        │ ALT Expense Status  =  3 ││           ││      3     │",
      "│                        │ ALT Expense Date    =  3 ││           ││      3     │",
      "│                        │ ALT Expense Comment =  3 ││           ││      3     │",
      "│ Cursor            = 14 │ Cursor              =  1 ││    14     ││      1     │",
      "│ Incomes Paydays   = 15 │ Incomes Paydays     =  7 ││    15     ││      7     │",
      "│ Incomes Totals    = 15 │ Incomes Totals      =  7 ││    15     ││      7     │",
      "│                   =    │ ALT Incomes Paydays =  3 ││           ││      3     │",
      "│                   =    │ ALT Incomes Totals  =  3 ││           ││      3     │",
      "│   0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15  ││           ││            │",
      "└───────────────────────────────────────────────────┘└───────────┘└────────────┘",
      "┌──────────────────────────────────────────────────────────────────────────────┐",
      "│ Command line Help.                                                           │",
      "│                                                                              │",
      "│ (L) Load, (S) Save, (H) Help!                                                │",
      "│ KEYS Cursor movement= ▲=up ▼=down ◄=left ►=right   Enter= enter/leave EDIT.  │",
      "└──────────────────────────────────────────────────────────────────────────────┘",
  };
  return kRows;
}

// The characters of a row of UTF-8 text, one string each.
inline std::vector<std::string> RowCharacters(const std::string& row) {
  // Splits by code point, not by what is drawn as one glyph: a combining mark would get a string
  // of its own. An empty row gives an empty vector.
  std::vector<std::string> characters;
  for (const char byte : row) {
    // In UTF-8 the bytes after the first of a character have the top bits 10, so masking with 0xC0
    // gives 0x80 for them, and any other byte starts a new character. The corner ┌ is E2 94 8C: E2
    // masks to C0 and opens a string, 94 and 8C mask to 80 and join it. The empty() test covers a
    // row that begins with a continuation byte, where back() would have no string to refer to.
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80 || characters.empty()) {
      characters.emplace_back();
    }
    characters.back() += byte;
  }
  return characters;
}

// The frame alone, as DrawFrame leaves it: the start-up screen without the
// value cells (columns 59-60 and 73-74 of rows 8-42) and the palette strip
// (columns 4-51 of row 43).
inline std::vector<std::string> FrameScreenRows() {
  // Works on a copy, so the shared start-up rows stay as they are. Deriving the frame from them
  // means that a label edited there changes in both expectations at once.
  std::vector<std::string> rows = StartupScreenRows();
  for (int row = 8; row <= 43; ++row) {
    // Rows and columns count from 1 here, as on the screen, hence the - 1 at each index. The row
    // must split into at least 74 characters, because the writes below reach column 74 without a
    // bounds check.
    std::vector<std::string> characters = RowCharacters(rows[static_cast<std::size_t>(row - 1)]);
    for (int column = 1; column <= 80; ++column) {
      // Row 43 is left out because it holds the palette instead of values. In row 8 this blanks
      // the 15 in columns 59-60 and the 7 in column 74, but leaves the 15 in columns 23-24, which
      // is part of the label.
      const bool cell =
          row < 43 && ((column >= 59 && column <= 60) || (column >= 73 && column <= 74));
      // Sixteen entries of three columns each, two for the number and one separator: 16 x 3 = 48,
      // from column 4 to 51. Entry n starts at column 4 + 3n, so entry 15 takes 49-50 and its
      // separator 51.
      const bool palette = row == 43 && column >= 4 && column <= 51;
      // Replaces one whole character by one blank, so the later columns keep their places whatever
      // the byte length of the old character.
      if (cell || palette) characters[static_cast<std::size_t>(column - 1)] = " ";
    }
    std::string joined;
    for (const std::string& character : characters) joined += character;
    rows[static_cast<std::size_t>(row - 1)] = joined;
  }
  return rows;
}

// The attributes of the start-up screen, one letter a cell by
// StartupAttributeLegend: 'W' white and 'K' black on light grey, 'n' the
// normal look, 'p' the partner look, 'E' the bar look and palette entry 14,
// '0'-'F' the palette entries, 'g' the palette separators.
inline const std::vector<std::string>& StartupScreenAttributes() {
  // One ASCII letter a cell, so here, unlike in the text rows, the byte index is the column less
  // 1. Each box has 'W' along its top and left edges and 'K' along its right and bottom edges.
  // Rows 8-42 carry a look in columns 59-60 and 73-74 even where the text is blank, as in row 13.
  // Row 8 alone differs from 'n': the bar 'E' is on its background cell in 73-74 and the partner
  // 'p' on its foreground cell in 59-60. In row 43 the letters run in threes, such as "00g",
  // matching the palette's two digits and separator.
  static const std::vector<std::string> kRows = {
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK",
      "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWWWWWWWWKWWWWWWWWWWWWWK",
      "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWppWWWWWKWWWWWWEEWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWnnWWWWWKWWWWWWnnWWWWWK",
      "WWW00g11g22g33g44g55g66g77g88g99gAAgBBgCCgDDgEEgFFgWKWWWWWWWWWWWWKWWWWWWWWWWWWWK",
      "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK",
      "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
  };
  return kRows;
}

// Attribute byte -> the letter that stands for it in an attribute row.
inline const std::map<std::uint8_t, char>& StartupAttributeLegend() {
  // The high half of an attribute byte is the background and the low half the foreground: 0x7F is
  // white on light grey, 0x3E yellow on cyan. Palette entries are their own number on black, so
  // entry 0 is black on black and its digit cannot be seen; 0x77 hides the separators in the same
  // way. The bar look shares 0x0E with palette entry 14, which is why one letter serves both: a
  // map from byte to letter can hold only one letter for a byte.
  static const std::map<std::uint8_t, char> kLegend = {
      {0x7F, 'W'}, {0x70, 'K'}, {0x3F, 'n'}, {0x3E, 'p'}, {0x1F, 'e'}, {0x77, 'g'},
      {0x00, '0'}, {0x01, '1'}, {0x02, '2'}, {0x03, '3'}, {0x04, '4'}, {0x05, '5'},
      {0x06, '6'}, {0x07, '7'}, {0x08, '8'}, {0x09, '9'}, {0x0A, 'A'}, {0x0B, 'B'},
      {0x0C, 'C'}, {0x0D, 'D'}, {0x0E, 'E'}, {0x0F, 'F'},
  };
  return kLegend;
}

// The top of the 80 x 25 screen after Esc, when the autosave succeeded;
// the cursor waits at column 1 of row 8.
inline const std::vector<std::string>& ClosingScreenRows() {
  // These rows are not padded to 80 columns, unlike the start-up rows. The empty strings are
  // screen rows too: dropping the first would move each text up by one, and the last stands for
  // row 8, where the cursor waits. The spelling and the double blank after "save!" are part of the
  // expected text.
  static const std::vector<std::string> kRows = {
      "",
      "Last Color Set AutoSaved as \"AutoSave.Col\".",
      "(Incase you forgot to save!  Simply rename to \"KELVAR.COL\")",
      "",
      "Thank You For Using MARLOX!",
      "ByBy!",
      "",
      "",
  };
  return kRows;
}

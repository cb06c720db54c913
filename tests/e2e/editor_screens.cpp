#include "editor_screens.h"

#include <cstdlib>

namespace e2e {

std::uint32_t VgaColour(int n) {
  static constexpr std::uint32_t kPalette[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kPalette[n & 15];
}

bool LooksLike(pty::Rgb painted, std::uint32_t vga) {
  const auto near = [](int got, int want) { return std::abs(got - want) <= 24; };
  return near(painted.r, (vga >> 16) & 0xFF) && near(painted.g, (vga >> 8) & 0xFF) &&
         near(painted.b, vga & 0xFF);
}

const std::vector<std::string>& StartupRows() {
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

bool ShowsStartupScreen(const pty::Session& session) {
  if (session.rows() < 50 || session.columns() < 80) return false;
  const auto& rows = StartupRows();
  // The last rows are drawn last; look at them first, it is cheaper.
  for (int row = 50; row >= 1; --row) {
    if (session.RowText(row) != rows[static_cast<std::size_t>(row - 1)]) return false;
  }
  const pty::Cell bar = session.CellAt(73, 8), partner = session.CellAt(59, 8);
  return LooksLike(bar.fg, kYellow) && LooksLike(bar.bg, kBlack) &&
         LooksLike(partner.fg, kYellow) && LooksLike(partner.bg, kCyan);
}

std::string StartupDiff(const pty::Session& session) {
  std::string diff;
  const auto& rows = StartupRows();
  for (int row = 1; row <= 50 && row <= session.rows(); ++row) {
    const std::string shown = session.RowText(row);
    if (shown != rows[static_cast<std::size_t>(row - 1)]) {
      diff += "row " + std::to_string(row) + "\n  shown:    |" + shown + "|\n  expected: |" +
              rows[static_cast<std::size_t>(row - 1)] + "|\n";
    }
  }
  return diff;
}

std::string DefaultColourFile() {
  std::string file = "Kelvarnstoke(tm) Color Data File";
  // The 42 words in file order.
  static constexpr int kWords[42] = {15, 15, 15, 15, 15, 9,  9,  9,  9,  12, 12, 12, 12, 12,
                                     10, 10, 10, 10, 10, 0,  0,  0,  0,  0,  3,  3,  3,  3,
                                     3,  14, 1,  15, 15, 3,  3,  7,  7,  7,  7,  7,  7,  7};
  for (int word : kWords) {
    file += static_cast<char>(word);
    file += '\0';
  }
  return file;
}

std::string WithWord(std::string file, std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  file.at(offset) = static_cast<char>(bits & 0xFF);
  file.at(offset + 1) = static_cast<char>(bits >> 8);
  return file;
}

}  // namespace e2e

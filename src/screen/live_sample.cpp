/*
 * Builds a panel of sample income and expense rows painted in a given colour set, with status
 * texts around them, as a block of cells that the caller gets by value. BuildLiveSample drives it:
 * a Painter writes the texts and the two lists, and list cells also record which two variables
 * painted them. The later steps work from those records: the contrast and run-together marks, the
 * pointers for the selected variable and the simulation of a colour vision. So the lists must be
 * painted before anything is marked, and the simulation comes last because it replaces the
 * colours. Painting and hit-testing of the vision selector share one walk over its words.
 */
#include "screen/live_sample.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "colorset/item_grid.h"
#include "colorset/painted_pairs.h"
#include "colorset/readability.h"
#include "console/text_fit.h"
#include "screen/contrast_marks.h"

namespace {

using V = ColorVariable;
using namespace live_sample_layout;

constexpr int kTextColumn = 2;  // the texts start right of the pointer column

constexpr std::uint8_t kPointer = 0x10;  // ► in the PC font

// The panel's own looks: on black, so that every background of the lists
// stands out from it, light grey or cyan included.
struct Look {
  std::uint8_t foreground, background;
};
// Looks are foreground, then background, as PC colour numbers. The marked heading is the text look
// reversed, so marking a heading needs no other change to its cells.
constexpr Look kTitleLook = {15, 0};
constexpr Look kTextLook = {7, 0};
constexpr Look kPointerLook = {14, 0};
constexpr Look kMarkedHeadingLook = {0, 7};

// Rows of the panel's own texts. None may fall on a list row: Text replaces whole cells and would
// wipe out the variables that the marks and the simulation look for.
constexpr int kTitleRow = 1;
constexpr int kSourceRow = 2;
constexpr int kChangesRow = 3;
constexpr int kSelectionRow = 21;
constexpr int kPurposeRow = 22;
constexpr int kWeakContrastRow = 23;
constexpr int kNoColourRow = 24;
constexpr int kOutOfRangeRow = 25;

struct Column {
  int width;
  Align align;
};

// Income: name, payday, total.
constexpr Column kIncomeColumns[] = {{15, Align::kLeft}, {10, Align::kRight}, {14, Align::kRight}};
// Expenses: name, amount, status, date, comment.
constexpr Column kExpenseColumns[] = {{9, Align::kLeft},
                                      {9, Align::kRight},
                                      {7, Align::kLeft},
                                      {6, Align::kRight},
                                      {8, Align::kLeft}};

struct IncomeEntry {
  const char* fields[3];
};
// There must be an entry for each of the kIncomeRows rows: a missing one would still compile, but
// its fields would be null pointers, which a string_view must not be made from.
constexpr IncomeEntry kIncome[kIncomeRows] = {
    {{"Salary", "25th", "2,450.00"}},
    {{"Rent from flat", "1st", "600.00"}},
    {{"Child benefit", "7th", "88.10"}},
    {{"Interest", "31st", "4.75"}},
};

enum class Kind { kPlain, kTagged, kUnpaid, kPaid, kHold, kCursor };

struct ExpenseEntry {
  Kind kind;
  const char* fields[5];
};
// The entries cover the plain, tagged, unpaid, paid, hold and cursor looks. Names stay below the
// nine cells of their column, because a left-aligned first field has no blank before it and its
// contrast mark needs one after: "Internet" leaves just one.
constexpr ExpenseEntry kExpenses[kExpenseRows] = {
    {Kind::kPlain, {"Rent", "850.00", "Due", "01/12", "monthly"}},
    {Kind::kPlain, {"Power", "64.20", "Due", "03/12", "meter"}},
    {Kind::kTagged, {"Phone", "39.99", "Due", "08/12", "tagged"}},
    {Kind::kUnpaid, {"Water", "28.15", "Unpaid", "10/12", "late"}},
    {Kind::kPaid, {"Internet", "45.00", "Paid", "12/12", "bank"}},
    {Kind::kHold, {"Gym", "30.00", "Hold", "15/12", "query"}},
    {Kind::kCursor, {"Books", "18.50", "Due", "18/12", "cursor"}},
    {Kind::kPlain, {"Travel", "120.00", "Due", "20/12", "train"}},
};

// The foreground of an expense field by the kind of entry. A tagged entry
// has no status colour of its own and keeps the plain one.
V ExpenseForeground(Kind kind, int field) {
  // The field number, 0 for the name to 4 for the comment, indexes this table, kExpenseFields and
  // the entry's texts alike, so the three must keep the same order.
  const StatusForegrounds& states = kStatusForegrounds[static_cast<std::size_t>(field)];
  const V plain = kExpenseFields[static_cast<std::size_t>(field)].foreground;
  switch (kind) {
    case Kind::kPlain:
      return plain;
    case Kind::kTagged:
      return states.tagged == V::kNone ? plain : states.tagged;
    case Kind::kUnpaid:
      return states.unpaid;
    case Kind::kPaid:
      return states.paid;
    case Kind::kHold:
      return states.hold;
    case Kind::kCursor:
      return V::sGLOBFCCursor;
  }
  // Reached only by a value that is none of the enumerators.
  return plain;
}

constexpr const char* kIncomeHeadings[3] = {"Income", "Payday", "Total"};
constexpr const char* kExpenseHeadings[5] = {"Expense", "Amount", "Status", "Date", "Comment"};

// `text` within a column of a list, with a blank between it and the column
// before (where it is not the first).
std::string InColumn(std::string_view text, Column layout, bool first) {
  // The blank is taken out of the column's own width: the six cells of the date column hold one
  // blank and the five characters of "01/12". It also gives MarkCell a place for its mark before
  // the text.
  const std::size_t lead = first ? 0 : 1;
  return std::string(lead, ' ') +
         FitTo(text, static_cast<std::size_t>(layout.width) - lead, layout.align);
}

// Holds the block while it is filled. The input is kept by reference and must outlive the painter.
class Painter {
 public:
  explicit Painter(const SampleInput& input) : input_(input) {}

  LiveSample& Block() { return block_; }

  // Writes one of the panel's own texts and cuts it at the right edge. The cells get kNone for
  // both variables, which keeps them out of the marks and the simulation.
  void Text(int row, std::string_view text, Look look, int column = kTextColumn) {
    for (char c : text) {
      if (column > LiveSample::kColumns) break;
      SampleCell& cell = block_.At(column++, row);
      cell = {static_cast<std::uint8_t>(c), look.foreground, look.background, V::kNone, V::kNone};
    }
  }

  // One field of a list row, painted by its two variables.
  void Field(int row, int& column, std::string_view text, Column layout, bool first, V foreground,
             V background) {
    for (char c : InColumn(text, layout, first)) {
      block_.At(column++, row) = {
          static_cast<std::uint8_t>(c), ShownColour(ValueOf(input_.colours, foreground)),
          ShownColour(ValueOf(input_.colours, background)), foreground, background};
    }
  }

  void Headings(int row, const char* const* headings, const Column* columns, int count) {
    int column = kTextColumn;
    for (int i = 0; i < count; ++i) {
      Text(row, InColumn(headings[i], columns[i], i == 0), kTextLook, column);
      // Text moves only its own copy of the column, so the step is made here. Headings thus stand
      // exactly above their fields, which MarkVariable relies on.
      column += columns[i].width;
    }
  }

 private:
  const SampleInput& input_;
  LiveSample block_;
};

void PaintIncome(Painter& painter) {
  painter.Headings(kIncomeHeaderRow, kIncomeHeadings, kIncomeColumns, 3);
  for (int i = 0; i < kIncomeRows; ++i) {
    // Counted from 0, so the second and fourth rows take the alternate background.
    const bool alternate = i % 2 == 1;
    int column = kTextColumn;
    for (int f = 0; f < 3; ++f) {
      const PaintedField& field = kIncomeFields[static_cast<std::size_t>(f)];
      painter.Field(kFirstIncomeRow + i, column, kIncome[i].fields[f], kIncomeColumns[f], f == 0,
                    field.foreground, alternate ? field.alternate_background : field.background);
    }
  }
}

void PaintExpenses(Painter& painter) {
  painter.Headings(kExpenseHeaderRow, kExpenseHeadings, kExpenseColumns, 5);
  for (int i = 0; i < kExpenseRows; ++i) {
    const ExpenseEntry& entry = kExpenses[i];
    const bool alternate = i % 2 == 1;
    int column = kTextColumn;
    for (int f = 0; f < 5; ++f) {
      const PaintedField& field = kExpenseFields[static_cast<std::size_t>(f)];
      // The cursor's background wins over the alternation, as its foreground does in
      // ExpenseForeground, so the cursor row has one look across its five fields.
      const V background = entry.kind == Kind::kCursor ? V::sGLOBBCCursor
                           : alternate                 ? field.alternate_background
                                                       : field.background;
      painter.Field(kFirstExpenseRow + i, column, entry.fields[f], kExpenseColumns[f], f == 0,
                    ExpenseForeground(entry.kind, f), background);
    }
  }
}

bool Paints(const SampleCell& cell, V variable) {
  return variable != V::kNone &&
         (cell.foreground_variable == variable || cell.background_variable == variable);
}

// A pointer beside every row that the variable paints, and the heading of
// every column it paints marked, so the user sees rows and fields at once.
void MarkVariable(LiveSample& block, V variable) {
  if (variable == V::kNone) return;
  auto mark_section = [&](int heading_row, int first_row, int rows) {
    for (int row = first_row; row < first_row + rows; ++row) {
      for (int column = kTextColumn; column <= LiveSample::kColumns; ++column) {
        // Goes by the recorded variables, not by colours, so two variables that happen to share a
        // colour are still told apart. Cells that carry a contrast mark keep their variables and
        // count too.
        if (!Paints(block.At(column, row), variable)) continue;
        block.At(kPointerColumn, row) = {kPointer, kPointerLook.foreground, kPointerLook.background,
                                         V::kNone, V::kNone};
        // The heading cell straight above is marked, once for each painted row; repeating it
        // changes nothing. A variable that paints one field marks that field's heading over its
        // full width, blanks included.
        SampleCell& heading = block.At(column, heading_row);
        heading.foreground = kMarkedHeadingLook.foreground;
        heading.background = kMarkedHeadingLook.background;
      }
    }
  };
  mark_section(kIncomeHeaderRow, kFirstIncomeRow, kIncomeRows);
  mark_section(kExpenseHeaderRow, kFirstExpenseRow, kExpenseRows);
}

// Where the colours came from, in one row. A file name too long for it
// keeps its end, which tells files apart best; the defaults' line then
// leaves the name out.
std::string SourceLine(const SampleInput& input) {
  constexpr std::size_t kRoom = LiveSample::kColumns - kTextColumn + 1;
  const std::string& name = input.file_name;
  if (!input.from_file) {
    // The lead takes 28 characters, so in a 40-column panel, with 39 cells from kTextColumn on, a
    // name of up to 11 still fits.
    const std::string line = "Built-in colours: no usable " + name;
    return line.size() <= kRoom ? line : "Built-in colours: the file is unusable";
  }
  const std::string lead = "Colours of ", tail = " as read";
  // What is left for the name once lead and tail are placed: 39 - 11 - 8 = 20 in a 40-column
  // panel. A longer name becomes "..." and its last 17 characters, which fills the row exactly.
  // The subtraction in substr cannot wrap, since that branch has a name longer than `room`.
  const std::size_t room = kRoom - lead.size() - tail.size();
  return lead + (name.size() <= room ? name : "..." + name.substr(name.size() - (room - 3))) + tail;
}

// Compares the stored values, not the shown ones, so a change from 15 to 20 counts although both
// show as 15.
int ChangedVariables(const SampleInput& input) {
  int changed = 0;
  for (int i = 0; i < kColorVariableCount; ++i) {
    const V variable = ColorVariableAt(i);
    if (ValueOf(input.colours, variable) != ValueOf(input.as_read, variable)) ++changed;
  }
  return changed;
}

// The selector's words, in the order of kVisions, one blank and a dot
// between them.
struct SelectorWord {
  const char* word;
  Deficiency vision;
};
constexpr SelectorWord kSelectorWords[] = {{"normal", Deficiency::kNone},
                                           {"protan", Deficiency::kProtanopia},
                                           {"deutan", Deficiency::kDeuteranopia},
                                           {"tritan", Deficiency::kTritanopia},
                                           {"mono", Deficiency::kAchromatopsia}};
constexpr std::string_view kSelectorGap = " \xFA ";

// From the first column: the words and gaps fill the row.
template <typename Each>
void ForEachSelectorWord(Each&& each) {
  int column = 1;
  for (const SelectorWord& word : kSelectorWords) {
    const int width = static_cast<int>(std::string_view(word.word).size());
    each(word, column, width);
    column += width + static_cast<int>(kSelectorGap.size());
  }
}

void PaintVisionSelector(Painter& painter, Deficiency chosen) {
  ForEachSelectorWord([&](const SelectorWord& word, int column, int width) {
    // The gap before a word is painted together with it, three cells to its left; the first word
    // has none.
    if (column > 1) {
      painter.Text(kVisionSelectorRow, kSelectorGap, kTextLook,
                   column - static_cast<int>(kSelectorGap.size()));
    }
    painter.Text(kVisionSelectorRow, std::string_view(word.word, static_cast<std::size_t>(width)),
                 word.vision == chosen ? kMarkedHeadingLook : kTextLook, column);
  });
}

// "Deuteranopia, in the simulated colours": what the title says under a
// vision, and whether the colours are exact or the nearest of the 16.
std::string SimulatedTitle(Deficiency vision, bool exact) {
  std::string name = vision == Deficiency::kAchromatopsia ? std::string("Mono (grey)")
                                                          : std::string(VisionName(vision));
  // Raises an ASCII first letter by its distance from 'a', so 'd' becomes 'D'; other characters
  // stay as they are.
  if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name + (exact ? ", in the simulated colours" : ", nearest of the 16 colours");
}

// Tries the 16 palette colours by CIEDE2000 difference. On a tie the lower number wins, because
// only a smaller difference replaces the best so far.
int NearestPcColour(Rgb colour) {
  const Lab wanted = ToLab(ToLinear(colour));
  int nearest = 0;
  double best = 1e9;
  for (int pc = 0; pc < 16; ++pc) {
    const double apart = Ciede2000(wanted, ToLab(ToLinear(kVgaPalette[pc])));
    if (apart < best) {
      best = apart;
      nearest = pc;
    }
  }
  return nearest;
}

// The lists' cells (those a variable paints) in the colours `vision` sees;
// the panel's own texts keep theirs.
void SimulateLists(LiveSample& block, Deficiency vision) {
  for (int row = 1; row <= LiveSample::kRows; ++row) {
    for (int column = 1; column <= LiveSample::kColumns; ++column) {
      SampleCell& cell = block.At(column, row);
      if (cell.foreground_variable == V::kNone && cell.background_variable == V::kNone) continue;
      cell.simulated = true;
      // Both seen colours are taken from the palette before the numbers below are replaced. A
      // second run over the same block would start from the replaced numbers and simulate twice.
      cell.seen_foreground = SeenAs(kVgaPalette[cell.foreground], vision);
      cell.seen_background = SeenAs(kVgaPalette[cell.background], vision);
      // The nearest PC colour stands in where the exact seen colour cannot be shown. Two different
      // seen colours may end up as the same number here.
      cell.foreground = static_cast<std::uint8_t>(NearestPcColour(cell.seen_foreground));
      cell.background = static_cast<std::uint8_t>(NearestPcColour(cell.seen_background));
    }
  }
}

bool AnyOutOfRange(const ColorSet& colours) {
  for (int i = 0; i < kColorVariableCount; ++i) {
    const std::int16_t value = ValueOf(colours, ColorVariableAt(i));
    if (value < 0 || value > 15) return true;
  }
  return false;
}

}  // namespace

// Narrows a stored value to the number a cell holds. Cell colours index the 16-entry palette, so
// values must pass through here before they reach a list cell.
std::uint8_t ShownColour(std::int16_t value) {
  return static_cast<std::uint8_t>(PaintedColour(value));
}

// Empty for a column in a gap or outside the words: 7 to 9 give nothing, 10 gives protan. The row
// is not looked at, so the caller has to check that it is the selector's.
std::optional<Deficiency> VisionSelectorAt(int column) {
  std::optional<Deficiency> found;
  ForEachSelectorWord([&](const SelectorWord& word, int first, int width) {
    if (column >= first && column < first + width) found = word.vision;
  });
  return found;
}

LiveSample BuildLiveSample(const SampleInput& input) {
  Painter painter(input);
  // Without colour on the terminal the lists are not simulated, even when a vision is chosen, and
  // the title and marks follow the plain case.
  const bool simulated = input.vision != Deficiency::kNone && input.shows_colours;
  painter.Text(kTitleRow,
               simulated ? SimulatedTitle(input.vision, input.exact_colours)
                         : std::string("Kelvarnstoke's lists in these colours"),
               kTitleLook);
  if (input.shows_vision_selector) PaintVisionSelector(painter, input.vision);
  painter.Text(kSourceRow, SourceLine(input), kTextLook);
  if (const int changed = ChangedVariables(input); changed > 0) {
    // The 42 is written out while the count runs over kColorVariableCount, so the two must change
    // together.
    painter.Text(kChangesRow, std::to_string(changed) + " of 42 colours changed since then",
                 kTextLook);
  }
  PaintIncome(painter);
  PaintExpenses(painter);
  // Under a vision the marks are its own: the states it cannot tell apart.
  if (simulated) {
    // Judged from the input's colours rather than the cells', so it does not depend on the
    // simulation having run. The two legends can share a row because only one of these branches is
    // taken.
    if (MarkRunTogether(painter.Block(), input.colours, input.vision) > 0) {
      painter.Text(kWeakContrastRow, "\xF7 marks states that run together", kTextLook);
    }
  } else if (input.marks_weak_contrast && MarkWeakContrast(painter.Block(), input.colours) > 0) {
    painter.Text(kWeakContrastRow, "\xFA marks text below 4.5:1 contrast", kTextLook);
  }

  const V selected = GridCellVariable(input.sIndex, input.sWhich);
  MarkVariable(painter.Block(), selected);
  painter.Text(kSelectionRow, "\x10 marks what the selected cell paints:", kTextLook,
               kPointerColumn);
  // The text look has painted the pointer glyph grey; this gives it the colour of the pointers
  // beside the lists. Both looks have the same background.
  painter.Block().At(kPointerColumn, kSelectionRow).foreground = kPointerLook.foreground;
  painter.Text(kPurposeRow,
               selected == V::kNone ? std::string(" nothing: that cell is empty")
                                    : std::string(" ") + VariablePurpose(selected),
               kTextLook);
  if (!input.shows_colours) {
    painter.Text(kNoColourRow, "Not in colour: this terminal shows none", kTextLook);
  }
  if (AnyOutOfRange(input.colours)) {
    painter.Text(kOutOfRangeRow, "Values outside 0-15 show as 0 or 15.", kTextLook);
  }
  // After the marks, because they change only a cell's foreground number: run earlier, the seen
  // foreground under a mark would still be that of the field's text. Pointers and headings have no
  // variables and keep their colours.
  if (simulated) SimulateLists(painter.Block(), input.vision);
  return painter.Block();
}

// The text and JSON forms of a colour set: what they look like, that they
// give back every value a file can hold, and every error with its line.
#include "tools/huecol/color_text.h"

#include <gtest/gtest.h>

#include "colorset/color_codec.h"
#include "colorset_tables.h"

namespace huecol {
namespace {

// Checks that a ColorSet written as text or JSON reads back unchanged, and that each kind of
// mistake yields an exact message and line. Sets are built in memory, turned into a form by ToText
// or ToJson, and read back under a ValueRules by FromText, FromJson or FromEitherForm. The reader
// returns the set, the errors and the names left out together, so a test has to look at all three.
// No file or process is involved.
const ValueRules kStrict{};
// Lifts the 0-15 limit only: the 16-bit limit still holds, so -32768 is taken and 32768 refused in
// the value table below.
const ValueRules kAnyValue{true};

// A set with values no editor step can make: negative, above 15, the 16-bit ends.
ColorSet OutOfRangeSet() {
  ColorSet set;
  // This is the first variable in file order and sGLOBBCTot the last, so the errors they cause
  // also pin the first and last line numbers of each form.
  set.sGLOBFCName = -1;
  set.sGLOBStatusFC = 16;
  set.sGLOBBCTot = -32768;
  set.sGLOBALTBCPDs = 32767;
  // 256 has a zero low byte, so it turns into 0 wherever only the low byte is kept.
  set.sGLOBHOLDFCAcc = 0x0100;
  return set;
}

std::string Line(const std::string& text, int number) {
  // Lines count from 1. Each step moves just past the next line end, so `number` may be at most
  // one more than the count of line ends; beyond that, find gives npos, npos + 1 wraps to 0 and
  // the count goes on from the top.
  std::size_t start = 0;
  for (int i = 1; i < number; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

TEST(ColorTextTest, TextFormNamesEachVariableWithItsColourAndLabel) {
  const std::string text = ToText(ColorSet{});
  EXPECT_EQ(Line(text, 3), "sGLOBFCName = 15            # white; Income Name (foreground)");
  EXPECT_EQ(Line(text, 4), "sGLOBFCAmt = 15             # white; no screen label");
  EXPECT_EQ(Line(text, 9), "sGLOBTAGFCAmt = 9           # light blue; Tagged Amount (foreground)");
  EXPECT_EQ(Line(text, 38), "sGLOBBCName = 7             # light grey; Income  Name (background)");
  EXPECT_EQ(Line(text, 44),
            "sGLOBBCTot = 7              # light grey; Incomes Totals (background)");
  EXPECT_EQ(Line(text, 45), "");

  ColorSet odd;
  odd.sGLOBBCTot = -32768;
  // The longest value still leaves the comment in its column: "sGLOBBCTot = -32768" is 19
  // characters and 9 blanks follow, against 14 and 14 for the value 7.
  EXPECT_EQ(Line(ToText(odd), 44),
            "sGLOBBCTot = -32768         # out of range; Incomes Totals (background)");
}

TEST(ColorTextTest, JsonFormIsOneObjectInFileOrder) {
  const std::string json = ToJson(ColorSet{});
  EXPECT_EQ(Line(json, 1), "{");
  // Only the brace comes before the variables here, so variable n is on line n + 2, one line
  // earlier than in the text form.
  EXPECT_EQ(Line(json, 2), "  \"sGLOBFCName\": 15,");
  // No comma follows the last member, as JSON allows none there.
  EXPECT_EQ(Line(json, 43), "  \"sGLOBBCTot\": 7");
  EXPECT_EQ(Line(json, 44), "}");
}

TEST(ColorTextTest, BothFormsGiveBackTheSameFileBytes) {
  const struct {
    const char* what;
    ColorSet set;
    ValueRules rules;
  } kSets[] = {
      {"defaults", ColorSet{}, kStrict},
      {"all different", DistinctSet(-10), kAnyValue},
      {"out of range and negative", OutOfRangeSet(), kAnyValue},
  };
  // Only the defaults can be read back strictly: 42 different values cannot all lie in 0-15, and
  // the third set is out of range on purpose.
  for (const auto& c : kSets) {
    for (const bool json : {false, true}) {
      const std::string form = json ? ToJson(c.set) : ToText(c.set);
      // The form is not named to the reader, so this also checks that it tells JSON from text by
      // the content.
      const ImportResult back = FromEitherForm(form, c.rules);
      EXPECT_TRUE(back.errors.empty()) << c.what << (json ? " json: " : " text: ")
                                       << (back.errors.empty() ? "" : back.errors[0].message);
      // A variable the reader skipped would keep its default, and for the default set the bytes
      // would still agree; the empty list rules that out.
      EXPECT_TRUE(back.left_out.empty()) << c.what;
      EXPECT_EQ(EncodeColorFile(back.set), EncodeColorFile(c.set))
          << c.what << (json ? " json" : " text");
    }
  }
}

TEST(ColorTextTest, OutOfRangeValuesAreRefusedUnlessAllowed) {
  const ImportResult text = FromText(ToText(OutOfRangeSet()), kStrict);
  // One error for each of the five odd values: reading goes on after a refused value instead of
  // stopping at the first.
  ASSERT_EQ(text.errors.size(), 5u);
  EXPECT_EQ(text.errors[0].line, 3);
  EXPECT_EQ(text.errors[0].message,
            "sGLOBFCName: -1 is outside 0-15 (--allow-out-of-range keeps such values)");
  const ImportResult json = FromJson(ToJson(OutOfRangeSet()), kStrict);
  ASSERT_EQ(json.errors.size(), 5u);
  EXPECT_EQ(json.errors[0].line, 2);
  EXPECT_EQ(json.errors[4].line, 43);
  EXPECT_EQ(json.errors[4].message,
            "sGLOBBCTot: -32768 is outside 0-15 (--allow-out-of-range keeps such values)");
}

TEST(ColorTextTest, ValuesAsNumbersOrColourNames) {
  const struct {
    const char* text;
    ValueRules rules;
    // Holds a number exactly when `error` is empty; `{}` means that the text is refused.
    std::optional<int> value;
    const char* error;
  } kValues[] = {
      {"9", kStrict, 9, ""},
      {" 0 ", kStrict, 0, ""},
      {"light blue", kStrict, 9, ""},
      {"Light  Cyan", kStrict, 11, ""},
      {"light gray", kStrict, 7, ""},
      {"16", kStrict, {}, "16 is outside 0-15 (--allow-out-of-range keeps such values)"},
      {"-1", kStrict, {}, "-1 is outside 0-15 (--allow-out-of-range keeps such values)"},
      {"-1", kAnyValue, -1, ""},
      {"-32768", kAnyValue, -32768, ""},
      {"32768", kAnyValue, {}, "32768 does not fit in the file's 16 bits"},
      {"99999999999999999999",
       kAnyValue,
       {},
       "99999999999999999999 does not fit in the file's 16 bits"},
      {"1.5", kStrict, {}, "\"1.5\" is not a whole number"},
      {"0x1", kStrict, {}, "\"0x1\" is not a whole number"},
      {"pink", kStrict, {}, "\"pink\" is neither a colour number nor a colour name"},
      {"-", kStrict, {}, "\"-\" is neither a colour number nor a colour name"},
      {"", kStrict, {}, "no value"},
  };
  for (const auto& v : kValues) {
    const ParsedValue parsed = ParseValue(v.text, v.rules);
    EXPECT_EQ(parsed.value, v.value) << '"' << v.text << '"';
    // The wording depends on how the text begins: "0x1" starts with a digit and is called a bad
    // number, while "-" and "pink" are called unknown colours.
    EXPECT_EQ(parsed.error, v.error) << '"' << v.text << '"';
  }
}

struct ErrorCase {
  const char* input;
  int line;
  const char* message;
};

// The ASSERT leaves only this helper, but it must come first, as errors[0] does not exist in an
// empty list. Later errors of the same input are not looked at.
void ExpectFirstError(const ImportResult& result, const ErrorCase& c) {
  ASSERT_FALSE(result.errors.empty()) << c.input;
  EXPECT_EQ(result.errors[0].line, c.line) << c.input;
  EXPECT_EQ(result.errors[0].message, c.message) << c.input;
}

TEST(ColorTextTest, TextErrorsNameTheirLine) {
  const ErrorCase kCases[] = {
      {"bogus\n", 1, "expected NAME = VALUE, found \"bogus\""},
      {"# comment\n\n= 3\n", 3, "expected NAME = VALUE, found \"= 3\""},
      {"sGLOBFCName = 1\r\nsGLOBFCNam = 2\r\n", 2, "unknown variable \"sGLOBFCNam\""},
      {"sglobbcacc = 2\n", 1, "unknown variable \"sglobbcacc\" (did you mean sGLOBBCACC?)"},
      {"sGLOBFCName = 1\nsGLOBFCAmt = 2\n  sGLOBFCName = 3 # again\n", 3,
       "sGLOBFCName is given again (first on line 1)"},
      {"\n\nsGLOBBCTot = pink\n", 3,
       "sGLOBBCTot: \"pink\" is neither a colour number nor a colour name"},
      {"sGLOBBCTot =\n", 1, "sGLOBBCTot: no value"},
      {"sGLOBBCTot = 1 = 2\n", 1, "sGLOBBCTot: \"1 = 2\" is not a whole number"},
      {"sGLOBBCTot = 17\n", 1,
       "sGLOBBCTot: 17 is outside 0-15 (--allow-out-of-range keeps such values)"},
  };
  for (const ErrorCase& c : kCases) ExpectFirstError(FromText(c.input, kStrict), c);
}

TEST(ColorTextTest, JsonErrorsNameTheirLine) {
  const ErrorCase kCases[] = {
      {"{\n  \"sGLOBFCName\": 3,\n  \"sGLOBFCAmt\" 1\n}", 3,
       "syntax error while parsing object separator - unexpected number literal; expected ':'"},
      {"{\n  \"sGLOBFCName\": 3\n", 3,
       "syntax error while parsing object - unexpected end of input; expected '}'"},
      {"{\"sGLOBFCName\": 3,\n\"nope\": 1}", 2, "unknown variable \"nope\""},
      {"{\"sGLOBFCName\": 3,\n\n\"sGLOBFCName\": 4}", 3,
       "sGLOBFCName is given again (first on line 1)"},
      {"{\n\"sGLOBFCName\": 1.5}", 2, "sGLOBFCName: 1.5 is not a whole number"},
      {"{\n\"sGLOBFCName\": \"pink\"}", 2,
       "sGLOBFCName: \"pink\" is neither a colour number nor a colour name"},
      {"{\n\"sGLOBFCName\": null}", 2, "sGLOBFCName: null is not a colour"},
      {"{\n\"sGLOBFCName\": true}", 2, "sGLOBFCName: true or false is not a colour"},
      {"{\n\"sGLOBFCName\": [1]}", 2,
       "sGLOBFCName: expected a colour number or name, not a list or object"},
      {"{\n\"sGLOBFCName\": 99}", 2,
       "sGLOBFCName: 99 is outside 0-15 (--allow-out-of-range keeps such values)"},
      {"{\n\"sGLOBFCName\": 18446744073709551615}", 2,
       "sGLOBFCName: 18446744073709551615 does not fit in the file's 16 bits"},  // Other JSON than
                                                                                 // an object is
                                                                                 // still taken for
                                                                                 // JSON.
      {"\n[{\"sGLOBFCName\": 1}]", 2, "expected an object of names and colours"},
  };
  // The rules are strict, yet 18446744073709551615 is refused for its size and not for 0-15, so
  // the 16-bit check comes first.
  for (const ErrorCase& c : kCases) ExpectFirstError(FromEitherForm(c.input, kStrict), c);
}

TEST(ColorTextTest, LeftOutNamesKeepTheirDefaults) {
  const ImportResult result =
      FromEitherForm("sGLOBFCName = light cyan\nsGLOBBCTot = blue\n", kStrict);
  EXPECT_TRUE(result.errors.empty());
  ColorSet expected;
  expected.sGLOBFCName = 11;
  expected.sGLOBBCTot = 1;
  EXPECT_EQ(result.set, expected);
  // Two of the 42 names were given. The rest are listed in file order, so the list starts at the
  // second variable and ends at the last but one.
  ASSERT_EQ(result.left_out.size(), 40u);
  EXPECT_EQ(result.left_out.front(), "sGLOBFCAmt");
  EXPECT_EQ(result.left_out.back(), "sGLOBBCPDs");

  // A UTF-8 byte order mark and blanks stand before the brace; the input must still be taken for
  // JSON.
  const ImportResult json = FromEitherForm("\xEF\xBB\xBF  {\"sGLOBFCAmt\": \"yellow\"}", kStrict);
  EXPECT_TRUE(json.errors.empty());
  EXPECT_EQ(json.set.sGLOBFCAmt, 14);
  EXPECT_EQ(json.left_out.size(), 41u);

  const ImportResult empty = FromEitherForm("", kStrict);
  // Input without a single variable is no error at this level; it is the import command that
  // refuses it.
  EXPECT_TRUE(empty.errors.empty());
  EXPECT_EQ(empty.left_out.size(), 42u);
}

}  // namespace
}  // namespace huecol

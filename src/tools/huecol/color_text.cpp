/*
 * Writes a colour set as commented text lines or as a JSON object, and reads either form back.
 * Both readers hand names and values to one collector, which refuses unknown names and repeats and
 * gathers errors by line, so one run can report several problems. Text is split into lines here;
 * JSON arrives as parser events, read through a buffer that counts newlines. Text values and JSON
 * strings share one value parser, and JSON numbers meet the same range check. A set comes back
 * even when there were errors, so the error list decides whether it may be used.
 */
#include "tools/huecol/color_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <streambuf>

#include "colorset/color_names.h"
#include "colorset/item_grid.h"
#include "screen/cell_labels.h"

namespace huecol {

// The result is a view into `text` and lives no longer than it. For "  a b " the first nonblank is
// at 2 and the last at 4, so 3 characters from 2 are kept.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

namespace {

constexpr std::size_t kCommentColumn = 28;

std::string_view WithoutByteOrderMark(std::string_view input) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return input.substr(0, kMark.size()) == kMark ? input.substr(kMark.size()) : input;
}

std::string TooBig(std::string_view number) {
  return std::string(number) + " does not fit in the file's 16 bits";
}

// Input quoted in a message: a "line" of a binary file can be a megabyte
// long, so only its start is shown, never cut inside a UTF-8 character.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kQuotedLength = 60;
  if (text.size() <= kQuotedLength) return "\"" + std::string(text) + "\"";
  std::size_t cut = kQuotedLength;
  // Bytes of the form 10xxxxxx continue a UTF-8 character, which has at most three of them. If a
  // three-byte character fills 58 to 60, the cut moves from 60 to 58 and the whole character is
  // dropped. Reading text[cut] is within bounds because the text is longer than 60 bytes here.
  for (int back = 0; back < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) {
    --cut;
  }
  return "\"" + std::string(text.substr(0, cut)) + "\"...";
}

// Range error with the way out.
std::string OutOfRange(long value) {
  return std::to_string(value) + " is outside 0-15 (--allow-out-of-range keeps such values)";
}

// A whole number as the file takes it, `written` as the input gave it: 16
// bits, and 0-15 unless asked otherwise.
ParsedValue CheckedNumber(long value, std::string_view written, ValueRules rules) {
  // The 16-bit limit holds even when out-of-range values are allowed, so the later narrowing to
  // int16_t loses nothing: 40000 is refused under either rule, 16 only under the default one.
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    return {std::nullopt, TooBig(written)};
  }
  if (!rules.allow_out_of_range && (value < 0 || value > 15)) {
    return {std::nullopt, OutOfRange(value)};
  }
  return {static_cast<int>(value), {}};
}

// The assignments of one input, whatever its form: names checked, values
// parsed, repeats refused, the rest left at the defaults.
class Assignments {
 public:
  explicit Assignments(ValueRules rules) : rules_(rules) {}

  void Assign(int line, std::string_view name, const ParsedValue& parsed) {
    const ColorVariable variable = VariableNamed(name);
    if (variable == ColorVariable::kNone) {
      Error(line, "unknown variable " + Quoted(name) + Suggestion(name));
      return;
    }
    // Zero means not given yet, which works because line numbers start at 1.
    int& given_on = given_on_[IndexOf(variable)];
    if (given_on != 0) {
      Error(line,
            std::string(name) + " is given again (first on line " + std::to_string(given_on) + ")");
      return;
    }
    // Recorded before the value is checked: a name with a bad value still counts as given, so it
    // is not listed as left out, and a second mention is reported as a repeat.
    given_on = line;
    if (!parsed.value) {
      Error(line, std::string(name) + ": " + parsed.error);
      return;
    }
    ValueIn(result_.set, variable) = static_cast<std::int16_t>(*parsed.value);
  }

  void Error(int line, std::string message) {
    result_.errors.push_back({line, std::move(message)});
  }

  const ValueRules& rules() const { return rules_; }

  // Moves the result out, so it must be the last call on this object.
  ImportResult Finish() {
    for (const ColorVariable variable : kColorFileOrder) {
      if (given_on_[IndexOf(variable)] == 0) result_.left_out.emplace_back(VariableName(variable));
    }
    return std::move(result_);
  }

 private:
  // The names differ in letter case in places ("sGLOBBCACC" beside
  // "sGLOBFCAcc"), so a near miss in case is worth pointing out.
  static std::string Suggestion(std::string_view name) {
    for (int index = 0; index < kColorVariableCount; ++index) {
      const std::string_view candidate = VariableName(ColorVariableAt(index));
      if (candidate.size() != name.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < name.size() && same; ++i) {
        // The casts matter because tolower is undefined for negative char values, which bytes of
        // non-ASCII input can be.
        same = std::tolower(static_cast<unsigned char>(name[i])) ==
               std::tolower(static_cast<unsigned char>(candidate[i]));
      }
      if (same) return " (did you mean " + std::string(candidate) + "?)";
    }
    return {};
  }

  ValueRules rules_;
  ImportResult result_;
  int given_on_[kColorVariableCount] = {};
};

// Counts the lines that the JSON parser has consumed, so that an error in the
// content can name the line of its key. Unbuffered: the parser takes one
// character at a time.
class LineCountingBuffer : public std::streambuf {
 public:
  explicit LineCountingBuffer(std::string_view text) : text_(text) {}
  int line() const { return line_; }
  // The line of the character at `count` characters read.
  int LineOf(std::size_t count) const {
    const std::string_view read = text_.substr(0, count == 0 ? 0 : count - 1);
    return 1 + static_cast<int>(std::count(read.begin(), read.end(), '\n'));
  }

 protected:
  // Only peeks: the position and the line count move in uflow alone, so looking at a newline twice
  // does not count it twice.
  int_type underflow() override {
    return next_ < text_.size() ? traits_type::to_int_type(text_[next_]) : traits_type::eof();
  }
  int_type uflow() override {
    if (next_ >= text_.size()) return traits_type::eof();
    const char c = text_[next_++];
    if (c == '\n') ++line_;
    return traits_type::to_int_type(c);
  }

 private:
  std::string_view text_;
  std::size_t next_ = 0;
  int line_ = 1;
};

// A flat object of names and values; anything else is an error at its line.
class JsonAssignments : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonAssignments(Assignments& assignments, const LineCountingBuffer& input)
      : assignments_(assignments), input_(input) {}

  bool null() override { return Value({std::nullopt, "null is not a colour"}); }
  bool boolean(bool) override { return Value({std::nullopt, "true or false is not a colour"}); }
  bool number_integer(number_integer_t value) override { return Number(value); }
  bool number_unsigned(number_unsigned_t value) override {
    // Compared before the cast, since a huge value could turn negative in a long and pass as
    // small: 18446744073709551615 would become -1 where long has 64 bits.
    if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int16_t>::max())) {
      return Value({std::nullopt, TooBig(std::to_string(value))});
    }
    return Number(static_cast<long>(value));
  }
  // Even 5.0 is refused; the message quotes the number as the input wrote it.
  bool number_float(number_float_t, const string_t& text) override {
    return Value({std::nullopt, text + " is not a whole number"});
  }
  bool string(string_t& text) override { return Value(ParseValue(text, assignments_.rules())); }
  bool binary(binary_t&) override { return Value({std::nullopt, "not a colour"}); }
  bool start_object(std::size_t) override {
    // Depth 1 is the outer object, whose values are assigned; anything deeper is nested.
    if (++depth_ == 1) return true;
    return Nested();
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    if (++depth_ == 1) {
      // Returning false stops the parser, as nothing inside an outer array could be assigned.
      assignments_.Error(input_.line(), "expected an object of names and colours");
      return false;
    }
    return Nested();
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool key(string_t& name) override {
    key_ = name;
    // Saved now because the value may stand on a later line than its key. Keys inside nested
    // objects overwrite both fields harmlessly, since the outer key's error has been given by
    // then.
    key_line_ = input_.line();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    // The library's words after its own "parse error at line L, column C: ".
    std::string message = error.what();
    if (const auto words = message.find("syntax error"); words != std::string::npos) {
      message = message.substr(words);
    }
    assignments_.Error(input_.LineOf(position), message);
    return false;
  }

 private:
  bool Number(long value) {
    return Value(CheckedNumber(value, std::to_string(value), assignments_.rules()));
  }

  bool Value(const ParsedValue& parsed) {
    if (depth_ == 0) {
      assignments_.Error(input_.line(), "expected an object of names and colours");
      return false;
    }
    if (depth_ == 1) assignments_.Assign(key_line_, key_, parsed);
    return true;  // inside a nested value the error was already given
  }

  bool Nested() {
    // Reports only the outermost nested value and lets parsing go on: in {"x": [[1]], "y": 2}, x
    // gets one error at depth 2, the inner list and the 1 are passed over, and y is still
    // assigned.
    if (depth_ == 2) {
      assignments_.Assign(key_line_, key_,
                          {std::nullopt, "expected a colour number or name, not a list or object"});
    }
    return true;
  }

  Assignments& assignments_;
  const LineCountingBuffer& input_;
  int depth_ = 0;
  std::string key_;
  int key_line_ = 0;
};

}  // namespace

std::string ScreenLabelOf(ColorVariable variable) {
  const auto cell = GridCellOf(variable);
  if (!cell) return "no screen label";
  const std::string label = CellLabel(cell->sIndex, cell->sWhich);
  return label + (cell->sWhich == 0 ? " (foreground)" : " (background)");
}

const char* ColourWords(int value) {
  const char* name = ColorName(value);
  return name ? name : "out of range";
}

ParsedValue ParseValue(std::string_view text, ValueRules rules) {
  text = Trimmed(text);
  if (text.empty()) return {std::nullopt, "no value"};
  // A minus sign counts as a number only with a digit after it. The choice also picks the error:
  // "9x" is not a whole number, while "x9" is an unknown name.
  const bool numeric = (text[0] >= '0' && text[0] <= '9') ||
                       (text[0] == '-' && text.size() > 1 && text[1] >= '0' && text[1] <= '9');
  if (!numeric) {
    if (const auto number = ColorNumberOfName(text)) return {*number, {}};
    return {std::nullopt, Quoted(text) + " is neither a colour number nor a colour name"};
  }
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Tested before the overflow error because from_chars moves `end` past all the digits even when
  // they do not fit. So a string of thirty digits is called too big, and "12 3" not a whole
  // number.
  if (end != text.data() + text.size()) {
    return {std::nullopt, Quoted(text) + " is not a whole number"};
  }
  if (error != std::errc()) return {std::nullopt, TooBig(text)};
  return CheckedNumber(value, text, rules);
}

std::string ToText(const ColorSet& set) {
  std::string text =
      "# Kelvarnstoke colour set: one variable a line, in the colour file's order.\n"
      "# A value is a colour number 0-15 or its name (\"light blue\"); \"#\" starts a comment.\n";
  for (const ColorVariable variable : kColorFileOrder) {
    const int value = ValueOf(set, variable);
    std::string line = std::string(VariableName(variable)) + " = " + std::to_string(value);
    // Pads to the comment column but always adds at least one blank: a 5-character line grows to
    // 28, a 30-character one to 31.
    line.resize(std::max(line.size() + 1, kCommentColumn), ' ');
    line += "# " + std::string(ColourWords(value)) + "; " + ScreenLabelOf(variable);
    text += line + "\n";
  }
  return text;
}

std::string ToJson(const ColorSet& set) {
  // The ordered type keeps insertion order; the plain json type would sort the names.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const ColorVariable variable : kColorFileOrder) {
    object[VariableName(variable)] = ValueOf(set, variable);
  }
  return object.dump(2) + "\n";
}

ImportResult FromText(std::string_view input, ValueRules rules) {
  Assignments assignments(rules);
  input = WithoutByteOrderMark(input);
  int line_number = 0;
  while (!input.empty() || line_number == 0) {
    ++line_number;
    const auto end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    // The comment goes first, so an "=" inside it is never taken for the separator. Trimming also
    // removes the carriage return of a CRLF line end.
    line = Trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      assignments.Error(line_number, "expected NAME = VALUE, found " + Quoted(line));
      continue;
    }
    const std::string_view name = Trimmed(line.substr(0, equals));
    if (name.empty()) {
      assignments.Error(line_number, "expected NAME = VALUE, found " + Quoted(line));
      continue;
    }
    assignments.Assign(line_number, name, ParseValue(line.substr(equals + 1), rules));
  }
  return assignments.Finish();
}

ImportResult FromJson(std::string_view input, ValueRules rules) {
  Assignments assignments(rules);
  LineCountingBuffer buffer(WithoutByteOrderMark(input));
  std::istream stream(&buffer);
  JsonAssignments handler(assignments, buffer);
  // The returned flag can be ignored: wherever the handler returns false, it has already recorded
  // an error. After such a stop, names not reached are listed as left out.
  nlohmann::json::sax_parse(stream, &handler);
  return assignments.Finish();
}

ImportResult FromEitherForm(std::string_view input, ValueRules rules) {
  const std::string_view content = Trimmed(WithoutByteOrderMark(input));
  // A JSON array, or any other JSON value, is JSON too, and its error says so.
  const bool json = !content.empty() && (content[0] == '{' || content[0] == '[');
  // The untrimmed input is passed on, so blank lines at the top still count in the line numbers of
  // errors.
  return json ? FromJson(input, rules) : FromText(input, rules);
}

}  // namespace huecol

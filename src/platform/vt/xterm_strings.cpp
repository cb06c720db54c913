/*
 * Supplies fixed terminal strings and a small stack machine that expands such patterns. One pass
 * over the pattern copies plain characters, while % codes push numbers, combine them or print the
 * top one. A malformed or unknown code discards the output so far and gives an empty string.
 */
#include "platform/vt/xterm_strings.h"

#include <vector>

TerminalStrings XtermRgbStrings() {
  TerminalStrings strings;
  // %i makes zero-based positions one-based: parameters 4 and 9 give row 5, column 10.
  strings.cup = "\033[%i%p1%d;%p2%dH";
  strings.setaf = kRgbForeground;
  strings.setab = kRgbBackground;
  strings.sgr0 = "\033[m";
  // Home and erase to the end, not ED 2: the Windows console may keep what
  // ED 2 erases as history and move its window down over the buffer.
  strings.clear = "\033[H\033[J";
  strings.last_cell_scrolls = false;
  return strings;
}

std::string ExpandXtermString(std::string_view pattern, int p1, int p2, int p3, int p4) {
  int params[9] = {p1, p2, p3, p4, 0, 0, 0, 0, 0};
  std::vector<long> stack;
  // An empty stack yields 0, so a missing operand does not fail the expansion.
  const auto pop = [&stack] {
    if (stack.empty()) return 0L;
    const long top = stack.back();
    stack.pop_back();
    return top;
  };
  std::string out;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    if (c == '$' && at + 1 < pattern.size() && pattern[at + 1] == '<') {
      const std::size_t end = pattern.find('>', at);
      if (end == std::string_view::npos) return {};
      // Left on the '>', which the loop's own increment then steps over.
      at = end;
      continue;
    }
    if (c != '%') {
      out += c;
      continue;
    }
    if (++at == pattern.size()) return {};
    const char code = pattern[at];
    switch (code) {
      case '%':
        out += '%';
        break;
      case 'i':
        // Changes only later pushes, so %i has to stand before %p1 and %p2.
        ++params[0];
        ++params[1];
        break;
      case 'p':
        if (++at == pattern.size() || pattern[at] < '1' || pattern[at] > '9') return {};
        stack.push_back(params[pattern[at] - '1']);
        break;
      case '{': {
        long value = 0;
        bool digits = false;
        while (++at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9') {
          value = value * 10 + (pattern[at] - '0');
          digits = true;
        }
        if (!digits || at == pattern.size() || pattern[at] != '}') return {};
        stack.push_back(value);
        break;
      }
      case 'd':
        out += std::to_string(pop());
        break;
      case '+':
      case '-':
      case '*':
      case '/':
      case 'm':
      case '&': {
        // The right operand was pushed last and comes off first: for 0x123456, %p1%{65536}%/ gives
        // 0x12, printed as 18.
        const long right = pop();
        const long left = pop();
        long result = 0;
        if (code == '+') result = left + right;
        if (code == '-') result = left - right;
        if (code == '*') result = left * right;
        // A zero divisor gives 0, since dividing by it is undefined in C++.
        if (code == '/') result = right != 0 ? left / right : 0;
        if (code == 'm') result = right != 0 ? left % right : 0;
        if (code == '&') result = left & right;
        stack.push_back(result);
        break;
      }
      default:
        return {};
    }
  }
  return out;
}

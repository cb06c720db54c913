// Terminal bytes -> PC key codes. Expected codes are the PC keyboard's, as
// getch gives them; time is fed in, so nothing here sleeps.
#include "platform/posix/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/mouse.h"

void PrintTo(const CursorPosition& at, std::ostream* out) {
  *out << "(row " << at.row << ", column " << at.column << ")";
}

void PrintTo(const KeyDecoder::Answer& answer, std::ostream* out) {
  *out << (answer.question == KeyDecoder::Question::kKeyboardFlags ? "keyboard flags "
                                                                   : "attributes ")
       << answer.value;
}

namespace {

using Keys = std::vector<int>;

const Keys kRefused{0, 0xFF};
Keys Ext(int scan) { return {0, scan}; }
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// All bytes at one instant, then enough silence to resolve what is pending.
Keys Decode(const std::string& bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  Keys keys;
  for (char c : bytes) decoder.Feed(static_cast<std::uint8_t>(c), 1000, keys);
  decoder.Expire(2000, keys);
  return keys;
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "ESC ";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X ", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

struct Row {
  std::string bytes;
  Keys keys;
};

// Each row alone; with `then_key`, also followed by a letter, which must come
// through on its own: the sequence was consumed whole.
void ExpectRows(const std::vector<Row>& rows, bool then_key, bool utf8 = true) {
  for (const Row& row : rows) {
    EXPECT_EQ(Decode(row.bytes, utf8), row.keys) << Printable(row.bytes);
    if (then_key) {
      EXPECT_EQ(Decode(row.bytes + "x", utf8), row.keys + Keys{'x'}) << Printable(row.bytes);
    }
  }
}

const Keys kUp = Ext(0x48), kDown = Ext(0x50), kLeft = Ext(0x4B), kRight = Ext(0x4D);
const Keys kHome = Ext(0x47), kEnd = Ext(0x4F), kPgUp = Ext(0x49), kPgDn = Ext(0x51);
const Keys kIns = Ext(0x52), kDel = Ext(0x53);
Keys F(int n) { return Ext(n <= 10 ? 0x3A + n : 0x85 + n - 11); }

TEST(KeyDecoderTerminals, XtermAndVteInNormalAndApplicationMode) {
  ExpectRows({{"\033[A", kUp},
              {"\033[B", kDown},
              {"\033[C", kRight},
              {"\033[D", kLeft},
              {"\033OA", kUp},
              {"\033OB", kDown},
              {"\033OC", kRight},
              {"\033OD", kLeft},
              {"\033[H", kHome},
              {"\033[F", kEnd},
              {"\033OH", kHome},
              {"\033OF", kEnd},
              {"\033[1~", kHome},
              {"\033[4~", kEnd},
              {"\033[2~", kIns},
              {"\033[3~", kDel},
              {"\033[5~", kPgUp},
              {"\033[6~", kPgDn},
              {"\033OP", F(1)},
              {"\033OQ", F(2)},
              {"\033OR", F(3)},
              {"\033OS", F(4)},
              {"\033[15~", F(5)},
              {"\033[17~", F(6)},
              {"\033[18~", F(7)},
              {"\033[19~", F(8)},
              {"\033[20~", F(9)},
              {"\033[21~", F(10)},
              {"\033[23~", F(11)},
              {"\033[24~", F(12)},
              {"\033[11~", F(1)},
              {"\033[12~", F(2)},
              {"\033[13~", F(3)},
              {"\033[14~", F(4)},
              // application keypad
              {"\033OM", {13}},
              {"\033Oq", {'1'}},
              {"\033Oy", {'9'}},
              {"\033Ok", {'+'}}},
             true);
}

TEST(KeyDecoderTerminals, RxvtAndUrxvt) {
  ExpectRows({{"\033[A", kUp},    {"\033[B", kDown},   {"\033[C", kRight},  {"\033[D", kLeft},
              {"\033OA", kUp},    {"\033OD", kLeft},   {"\033[7~", kHome},  {"\033[8~", kEnd},
              {"\033[2~", kIns},  {"\033[3~", kDel},   {"\033[5~", kPgUp},  {"\033[6~", kPgDn},
              {"\033[11~", F(1)}, {"\033[12~", F(2)},  {"\033[13~", F(3)},  {"\033[14~", F(4)},
              {"\033[15~", F(5)}, {"\033[17~", F(6)},  {"\033[18~", F(7)},  {"\033[19~", F(8)},
              {"\033[20~", F(9)}, {"\033[21~", F(10)}, {"\033[23~", F(11)}, {"\033[24~", F(12)}},
             true);
}

TEST(KeyDecoderTerminals, LinuxConsole) {
  ExpectRows({{"\033[A", kUp},     {"\033[B", kDown},  {"\033[C", kRight}, {"\033[D", kLeft},
              {"\033OA", kUp},     {"\033OB", kDown},  {"\033OC", kRight}, {"\033OD", kLeft},
              {"\033[1~", kHome},  {"\033[4~", kEnd},  {"\033[2~", kIns},  {"\033[3~", kDel},
              {"\033[5~", kPgUp},  {"\033[6~", kPgDn}, {"\033[[A", F(1)},  {"\033[[B", F(2)},
              {"\033[[C", F(3)},   {"\033[[D", F(4)},  {"\033[[E", F(5)},  {"\033[17~", F(6)},
              {"\033[18~", F(7)},  {"\033[19~", F(8)}, {"\033[20~", F(9)}, {"\033[21~", F(10)},
              {"\033[23~", F(11)}, {"\033[24~", F(12)}},
             true);
}

TEST(KeyDecoderTerminals, ScreenAndTmux) {
  ExpectRows({{"\033[A", kUp},
              {"\033OB", kDown},
              {"\033[C", kRight},
              {"\033OD", kLeft},
              {"\033[1~", kHome},
              {"\033[4~", kEnd},
              {"\033[2~", kIns},
              {"\033[3~", kDel},
              {"\033[5~", kPgUp},
              {"\033[6~", kPgDn},
              {"\033OP", F(1)},
              {"\033OS", F(4)},
              {"\033[15~", F(5)},
              {"\033[21~", F(10)},
              {"\033[23~", F(11)},
              {"\033[24~", F(12)},
              {"\033[1;5A", Ext(0x8D)},
              {"\033[1;3D", Ext(0x9B)}},
             true);
}

TEST(KeyDecoderModifiers, XtermParameterGivesThePcCombination) {
  ExpectRows(
      {// Ctrl
       {"\033[1;5A", Ext(0x8D)},
       {"\033[1;5B", Ext(0x91)},
       {"\033[1;5D", Ext(0x73)},
       {"\033[1;5C", Ext(0x74)},
       {"\033[1;5H", Ext(0x77)},
       {"\033[1;5F", Ext(0x75)},
       {"\033[5;5~", Ext(0x84)},
       {"\033[6;5~", Ext(0x76)},
       {"\033[2;5~", Ext(0x92)},
       {"\033[3;5~", Ext(0x93)},
       {"\033[1;5~", Ext(0x77)},
       {"\033[4;5~", Ext(0x75)},
       // Alt
       {"\033[1;3A", Ext(0x98)},
       {"\033[1;3B", Ext(0xA0)},
       {"\033[1;3D", Ext(0x9B)},
       {"\033[1;3C", Ext(0x9D)},
       {"\033[1;3H", Ext(0x97)},
       {"\033[1;3F", Ext(0x9F)},
       {"\033[5;3~", Ext(0x99)},
       {"\033[6;3~", Ext(0xA1)},
       {"\033[2;3~", Ext(0xA2)},
       {"\033[3;3~", Ext(0xA3)},
       // Shift leaves the grey keys as they are
       {"\033[1;2A", kUp},
       {"\033[1;2B", kDown},
       {"\033[1;2D", kLeft},
       {"\033[1;2C", kRight},
       {"\033[1;2H", kHome},
       {"\033[1;2F", kEnd},
       {"\033[5;2~", kPgUp},
       {"\033[6;2~", kPgDn},
       {"\033[2;2~", kIns},
       {"\033[3;2~", kDel},
       // Function keys
       {"\033[1;2P", Ext(0x54)},
       {"\033[1;2Q", Ext(0x55)},
       {"\033[1;2R", Ext(0x56)},
       {"\033[1;2S", Ext(0x57)},
       {"\033[15;2~", Ext(0x58)},
       {"\033[21;2~", Ext(0x5D)},
       {"\033[23;2~", Ext(0x87)},
       {"\033[24;2~", Ext(0x88)},
       {"\033[1;5P", Ext(0x5E)},
       {"\033[13;5~", Ext(0x60)},
       {"\033[17;5~", Ext(0x63)},
       {"\033[21;5~", Ext(0x67)},
       {"\033[23;5~", Ext(0x89)},
       {"\033[24;5~", Ext(0x8A)},
       {"\033[1;3P", Ext(0x68)},
       {"\033[1;3S", Ext(0x6B)},
       {"\033[15;3~", Ext(0x6C)},
       {"\033[21;3~", Ext(0x71)},
       {"\033[23;3~", Ext(0x8B)},
       {"\033[24;3~", Ext(0x8C)},
       // Several at once: Alt before Ctrl before Shift, as on the PC; meta is Alt
       {"\033[1;6A", Ext(0x8D)},
       {"\033[1;7D", Ext(0x9B)},
       {"\033[1;4C", Ext(0x9D)},
       {"\033[1;8H", Ext(0x97)},
       {"\033[1;9A", Ext(0x98)},
       {"\033[18;6~", Ext(0x64)},
       // Older forms: modifier alone (konsole, old xterm), SS3 with parameters (old VTE)
       {"\033O2P", Ext(0x54)},
       {"\033O5A", Ext(0x8D)},
       {"\033O1;3Q", Ext(0x69)},
       {"\033[5D", Ext(0x73)},
       {"\033[1A", kUp},
       // Shift-Tab and its Ctrl/Alt forms
       {"\033[Z", Ext(0x0F)},
       {"\033[1;5Z", Ext(0x94)}},
      true);
}

TEST(KeyDecoderModifiers, RxvtSuffixesShiftedArrowsAndEscPrefix) {
  ExpectRows({{"\033[a", kUp},
              {"\033[b", kDown},
              {"\033[c", kRight},
              {"\033[d", kLeft},
              {"\033Oa", Ext(0x8D)},
              {"\033Ob", Ext(0x91)},
              {"\033Oc", Ext(0x74)},
              {"\033Od", Ext(0x73)},
              {"\033[7^", Ext(0x77)},
              {"\033[8^", Ext(0x75)},
              {"\033[5^", Ext(0x84)},
              {"\033[6^", Ext(0x76)},
              {"\033[2^", Ext(0x92)},
              {"\033[3^", Ext(0x93)},
              {"\033[3@", Ext(0x93)},
              {"\033[11^", Ext(0x5E)},
              {"\033[15^", Ext(0x62)},
              {"\033[21^", Ext(0x67)},
              {"\033[23^", Ext(0x89)},
              {"\033[24^", Ext(0x8A)},
              {"\033[25~", Ext(0x56)},
              {"\033[26~", Ext(0x57)},
              {"\033[28~", Ext(0x58)},
              {"\033[29~", Ext(0x59)},
              {"\033[31~", Ext(0x5A)},
              {"\033[32~", Ext(0x5B)},
              {"\033[33~", Ext(0x5C)},
              {"\033[34~", Ext(0x5D)},
              {"\033[25^", Ext(0x60)},
              {"\033[34@", Ext(0x67)},
              // Alt as an ESC prefix (rxvt, xterm with metaSendsEscape)
              {"\033\033[A", Ext(0x98)},
              {"\033\033OB", Ext(0xA0)},
              {"\033\033[d", Ext(0x9B)},
              {"\033\033Oc", Ext(0x9D)},
              {"\033\033[7~", Ext(0x97)},
              {"\033\033[4~", Ext(0x9F)},
              {"\033\033[5~", Ext(0x99)},
              {"\033\033[3^", Ext(0xA3)},
              {"\033\033[11~", Ext(0x68)},
              {"\033\033OP", Ext(0x68)},
              {"\033\033[24~", Ext(0x8C)},
              {"\033\033[[E", Ext(0x6C)},
              {"\033\033[1;5A", Ext(0x98)}},
             true);
}

// rxvt's Shift forms end in '$', which is otherwise an intermediate byte of
// a control sequence: the key is known once nothing more comes for the Esc
// timeout (or a byte that no control sequence holds), and whatever comes
// with the '$' belongs to that one sequence (ESC [ 1 $ S is not Shift-Home
// and a typed S).
TEST(KeyDecoderModifiers, RxvtDollarFormsAreKeysOnlyWhenNothingFollows) {
  const std::vector<Row> keys = {{"\033[7$", kHome},        {"\033[8$", kEnd},
                                 {"\033[2$", kIns},         {"\033[3$", kDel},
                                 {"\033[23$", Ext(0x87)},   {"\033[24$", Ext(0x88)},
                                 {"\033\033[2$", Ext(0xA2)}};
  ExpectRows(keys, false);
  for (const Row& row : keys) {
    SCOPED_TRACE(Printable(row.bytes));
    for (const auto& [gap, then] :
         std::vector<std::pair<int, Keys>>{{KeyDecoder::kEscTimeoutMs, row.keys + Keys{'x'}},
                                           {KeyDecoder::kEscTimeoutMs - 1, kRefused}}) {
      KeyDecoder decoder;
      Keys got;
      for (char c : row.bytes) decoder.Feed(static_cast<std::uint8_t>(c), 1000, got);
      decoder.Feed('x', 1000 + gap, got);
      decoder.Expire(5000, got);
      EXPECT_EQ(got, then) << "x after " << gap << " ms";
    }
    // A byte that cannot continue a control sequence ends the key at once.
    EXPECT_EQ(Decode(row.bytes + "\r"), row.keys + Keys{kKeyEnter});
  }
  ExpectRows({{"\033[1$S", kRefused},
              {"\033[1$L", kRefused},
              {"\033[70521$!l", kRefused},
              {"\033[2$ H", kRefused},
              {"\033\033[2$s", kRefused}},
             true);
}

TEST(KeyDecoderAlt, LettersAndDigitsGiveTheirAltScanCodes) {
  const std::pair<char, int> kAltKeys[] = {
      {'q', 0x10}, {'w', 0x11}, {'e', 0x12}, {'r', 0x13}, {'t', 0x14}, {'y', 0x15}, {'u', 0x16},
      {'i', 0x17}, {'o', 0x18}, {'p', 0x19}, {'a', 0x1E}, {'s', 0x1F}, {'d', 0x20}, {'f', 0x21},
      {'g', 0x22}, {'h', 0x23}, {'j', 0x24}, {'k', 0x25}, {'l', 0x26}, {'z', 0x2C}, {'x', 0x2D},
      {'c', 0x2E}, {'v', 0x2F}, {'b', 0x30}, {'n', 0x31}, {'m', 0x32}, {'1', 0x78}, {'2', 0x79},
      {'3', 0x7A}, {'4', 0x7B}, {'5', 0x7C}, {'6', 0x7D}, {'7', 0x7E}, {'8', 0x7F}, {'9', 0x80},
      {'0', 0x81}, {'-', 0x82}, {'=', 0x83},
  };
  for (const auto& [c, scan] : kAltKeys) {
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    EXPECT_EQ(Decode(std::string("\033") + c), Ext(scan)) << "Alt-" << c;
    // ESC O, ESC P and ESC X also begin sequences; alone they are still Alt keys.
    EXPECT_EQ(Decode(std::string("\033") + upper), Ext(scan)) << "Alt-" << upper;
  }
  ExpectRows({{"\033q"
               "a",
               Ext(0x10) + Keys{'a'}},
              {"\033"
               "1"
               "2",
               Ext(0x78) + Keys{'2'}},
              {"\033O\033q", Ext(0x18) + Ext(0x10)},
              {"\033P\033[A", Ext(0x19) + kUp},
              {"\033O\r", Ext(0x18) + Keys{13}}},
             false);
}

TEST(KeyDecoderAlt, AltWithAnythingElseIsOneRefusedKey) {
  ExpectRows({{"\033!", kRefused},
              {"\033 ", kRefused},
              {"\033+", kRefused},
              {"\033\\", kRefused},
              {"\033\r", kRefused},
              {"\033\n", kRefused},
              {"\033\t", kRefused},
              {"\033\x7F", kRefused},
              {std::string("\033\0", 2), kRefused},
              {"\033\xC3\xA9", kRefused},
              {"\033\xE2\x94\x80", kRefused}},
             true);
  // ESC ESC is Alt-Esc, and a lone introducer without an Alt code is refused.
  ExpectRows({{"\033\033", kRefused},
              {"\033[", kRefused},
              {"\033]", kRefused},
              {"\033^", kRefused},
              {"\033_", kRefused},
              {"\033\033O", kRefused}},
             false);
  EXPECT_EQ(Decode("\033\033x"), kRefused + Keys{'x'});
  // No terminal sends Alt with a string: an ESC just before one is the Esc
  // key, and the string is one foreign input all the same.
  ExpectRows({{"\033\033]0;Sl\a", Keys{27} + kRefused},
              {"\033\033P" + std::string(5000, 'S') + "\033\\", Keys{27} + kRefused},
              {"\033\033_L\033\\", Keys{27} + kRefused},
              {"\033\033^S\033\\", Keys{27} + kRefused},
              {"\033\033XS\033\\", Keys{27} + kRefused}},
             true);
  EXPECT_EQ(Decode("\033\033\033[A"), kRefused + kUp);
}

TEST(KeyDecoderUnknown, CompleteSequencesAreOneRefusedKey) {
  ExpectRows(
      {// mouse: urxvt's own form, which the program never asks for
       {"\033[32;12;5M", kRefused},
       // focus, replies to queries the terminal may have been sent
       {"\033[I", kRefused},
       {"\033[O", kRefused},
       {"\033[?64;1;2;6;9;15;16;17;18;21;22;28c", kRefused},
       {"\033[>41;380;0c", kRefused},
       {"\033[24;80R", kRefused},
       {"\033[?2004;2$y", kRefused},
       {"\033[?1u", kRefused},
       // keys without a PC code, or forms no key uses
       {"\033[E", kRefused},
       {"\033OE", kRefused},
       {"\033[G", kRefused},
       {"\033[16~", kRefused},
       {"\033[99~", kRefused},
       {"\033[27;5;9~", kRefused},
       {"\033[97;5u", kRefused},
       {"\033[1;5;2A", kRefused},
       {"\033[1:5A", kRefused},
       {"\033[ q", kRefused},
       {"\033[[Z", kRefused},
       {"\033[201~", kRefused},
       // strings, ended by BEL or ST
       {"\033]11;rgb:0000/0000/0000\a", kRefused},
       {"\033]11;rgb:ffff/ffff/ffff\033\\", kRefused},
       {"\033]2;\xC3\xA9t\xC3\xA9\a", kRefused},
       {"\033]\a", kRefused},
       {"\033P1$r0m\033\\", kRefused},
       {"\033_Gi=1;OK\033\\", kRefused},
       {"\033^private\033\\", kRefused},
       {"\033Xstring\033\\", kRefused},
       {"\033]0;cancelled\x18", kRefused}},
      true);
}

Keys Mouse(int button_bits, int column, int row, bool release = false) {
  return {MouseInput({button_bits, column, row, release})};
}

TEST(KeyDecoderMouse, ReportsAreOneMouseCodeEach) {
  ExpectRows(
      {// SGR: press, release, wheel, drag, modifiers, big positions
       {"\033[<0;12;5M", Mouse(0, 12, 5)},
       {"\033[<0;12;5m", Mouse(0, 12, 5, true)},
       {"\033[<2;1;1M", Mouse(2, 1, 1)},
       {"\033[<64;100;40M", Mouse(64, 100, 40)},
       {"\033[<65;120;50M", Mouse(65, 120, 50)},
       {"\033[<32;3;4M", Mouse(32, 3, 4)},
       {"\033[<20;3;4M", Mouse(20, 3, 4)},
       {"\033[<0;1500;2000M", Mouse(0, 1023, 1023)},
       {"\033[<0;0;0M", Mouse(0, 0, 0)},
       // X10: 32 + each value, also raw bytes above 127
       {"\033[M !!", Mouse(0, 1, 1)},
       {"\033[M#!!", Mouse(3, 1, 1, true)},
       {"\033[M`\xFF\xA0", Mouse(64, 223, 128)},
       {"\033[Ma*+", Mouse(65, 10, 11)},
       // malformed, or behind an Alt prefix: refused
       {"\033[<0;12M", kRefused},
       {"\033[<0;12;5;1M", kRefused},
       {"\033[<0:1;12;5M", kRefused},
       {"\033[<0;12;5x", kRefused},
       {"\033[<M", kRefused},
       {"\033\033[<0;12;5M", kRefused}},
      true);
  // Cut short by silence or by a byte that cannot continue it.
  EXPECT_EQ(Decode("\033[<0;12"), kRefused);
  EXPECT_EQ(Decode("\033[<0;12\rx"), (kRefused + Keys{13, 'x'}));
  EXPECT_EQ(Decode("\033[M !"), kRefused);
  // Two reports and a key in one read.
  EXPECT_EQ(Decode("\033[<0;2;3M\033[<0;2;3mq"), Mouse(0, 2, 3) + Mouse(0, 2, 3, true) + Keys{'q'});
}

TEST(KeyDecoderUnknown, BrokenSequencesAreOneRefusedKeyAndTheCuttingByteIsAKey) {
  ExpectRows({{"\033[1;5\r", kRefused + Keys{13}},
              {"\033[\033[A", kRefused + kUp},
              {"\033[1\xC3\xA9", kRefused + Keys{0x82}},
              {"\033O5\t", kRefused + Keys{9}},
              {"\033[M!\r", kRefused + Keys{13}},
              {"\033[[\r", kRefused + Keys{13}},
              // an ESC inside a string that is not ST cuts the string short
              {"\033]0;title\033[B", kRefused + kDown}},
             false);
}

TEST(KeyDecoderUnknown, ABracketedPasteIsOneRefusedKey) {
  ExpectRows({{"\033[200~Ssl\r\033[201~", kRefused},
              {"\033[200~\033[20\033[A\033[201~", kRefused},
              {"\033[200~" + std::string(100000, 'L') + "\033[201~", kRefused},
              {"\033[200~x\033[201~\033[B", kRefused + kDown},
              // text that ends in ESC, or in the start of a sequence, just
              // before the end marker: the marker still ends the paste
              {"\033[200~S\033\033[201~", kRefused},
              {"\033[200~\033\033\033[201~", kRefused},
              {"\033[200~S\033[\033[201~", kRefused},
              {"\033[200~S\033[20\033[201~", kRefused},
              {"\033[200~S\033[201\033[201~", kRefused},
              {"\033[200~\033[201\033[201~\033[A", kRefused + kUp}},
             true);
  // No end marker yet: the text stays inert, however long it waits.
  EXPECT_EQ(Decode("\033[200~text"), kRefused);
  EXPECT_EQ(Decode("\033[200~" + std::string(100000, 'S')), kRefused);
  // An ESC before a start marker is the Esc key, and the paste is a paste.
  EXPECT_EQ(Decode("\033\033[200~ab"), Keys{27} + kRefused);
}

// A control string is one foreign input whatever its length: a CSI up to
// its final byte, an OSC up to BEL or ST, DCS, SOS, PM and APC up to ST.
// Nothing inside it, however far in, comes out as a key.
TEST(KeyDecoderUnknown, ControlStringsOfAnyLengthAreOneForeignInput) {
  const std::string digits(10000, '1');
  const std::string text(10000, 'S');
  ExpectRows(
      {// the shrunk reproductions: past the old limits the rest ran as keys
       {"\033[" + std::string(255, '1') + "S", kRefused},
       {"\033[" + std::string(257, '1') + "S", kRefused},
       {"\033[" + std::string(257, '1') + "L", kRefused},
       {"\033[" + std::string(600, '1') + "~", kRefused},
       {"\033]" + std::string(4097, 'x') + "S\a", kRefused},
       // 10,000 bytes of each kind
       {"\033[" + digits + "S", kRefused},
       {"\033[" + digits + ";" + digits + "R", kRefused},
       {"\033[?" + digits + "u", kRefused},
       {"\033[" + std::string(10000, ' ') + "q", kRefused},
       {"\033[" + std::string(10000, '<') + "S", kRefused},
       {"\xC2\x9B" + digits + "L", kRefused},
       {"\033O" + digits + "S", kRefused},
       {"\033[<0;1;1" + std::string(10000, ';') + "M", kRefused},
       {"\033[<0;" + digits + ";" + digits + "M", Mouse(0, 1023, 1023)},
       {"\033]" + text + "\a", kRefused},
       {"\033]" + text + "\033\\", kRefused},
       {"\033P" + text + "\033\\", kRefused},
       {"\033X" + text + "\033\\", kRefused},
       {"\033^" + text + "\033\\", kRefused},
       {"\033_" + text + "\033\\", kRefused},
       {"\xC2\x9D" + text + "\xC2\x9C", kRefused},
       {"\033]" + text + "\x18", kRefused}},
      true);
  // Not in UTF-8: the C1 forms as single bytes.
  ExpectRows({{"\x9B" + digits + "S", kRefused}, {"\x9D" + text + "\x9C", kRefused}}, true, false);
  // Two long ones back to back, then a key: two refused keys and the key.
  EXPECT_EQ(Decode("\033[" + digits + "S\033]" + text + "\aq"), kRefused + kRefused + Keys{'q'});
}

TEST(KeyDecoderUnknown, C1ControlsBeginSequencesInEitherEncoding) {
  ExpectRows({{"\xC2\x9B"
               "A",
               kUp},
              {"\xC2\x8F"
               "P",
               F(1)},
              {"\xC2\x9D"
               "0;t\xC2\x9C",
               kRefused},
              {"\xC2\x9B"
               "1;5C",
               Ext(0x74)}},
             true);
  ExpectRows({{"\x9B"
               "A",
               kUp},
              {"\x8FP", F(1)},
              {"\x9D"
               "0;t\x9C",
               kRefused},
              {"\x90q\x9C", kRefused}},
             true, false);
}

// Each step feeds its bytes at its time; an empty step only lets time pass.
struct TimedStep {
  std::int64_t ms;
  std::string bytes;
};

Keys DecodeTimed(const std::vector<TimedStep>& steps) {
  KeyDecoder decoder;
  Keys keys;
  for (const TimedStep& step : steps) {
    if (step.bytes.empty()) decoder.Expire(step.ms, keys);
    for (char c : step.bytes) decoder.Feed(static_cast<std::uint8_t>(c), step.ms, keys);
  }
  return keys;
}

TEST(KeyDecoderTiming, LoneEscIsHeldUntilTheTimeoutThenGiven) {
  KeyDecoder decoder;
  Keys keys;
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(0), -1);
  decoder.Feed(0x1B, 1000, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(1000), 50);
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(1030), 20);
  decoder.Expire(1049, keys);
  EXPECT_TRUE(keys.empty());
  decoder.Expire(1050, keys);
  EXPECT_EQ(keys, Keys{27});
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(1050), -1);
  decoder.Feed('[', 1100, keys);
  EXPECT_EQ(keys, (Keys{27, '['}));
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(1100), -1);
}

TEST(KeyDecoderTiming, SplitSequencesByArrivalTimes) {
  struct Case {
    const char* what;
    std::vector<TimedStep> steps;
    Keys keys;
  };
  const Case cases[] = {
      {"49 ms apart is one key", {{0, "\033"}, {49, "["}, {98, "A"}, {500, ""}}, kUp},
      {"a gap of 50 ms ends the sequence", {{0, "\033"}, {50, "[A"}}, Keys{27, '[', 'A'}},
      {"the timeout counts from the last byte",
       {{0, "\033[1"}, {40, ";"}, {80, "5"}, {120, "A"}},
       Ext(0x8D)},
      {"a CSI waits a second for its end", {{0, "\033["}, {999, "A"}}, kUp},
      {"a CSI cut by a second of silence is refused",
       {{0, "\033["}, {1000, "A"}},
       kRefused + Keys{'A'}},
      {"a cut CSI with parameters is refused", {{0, "\033[1;5"}, {1000, ""}}, kRefused},
      {"a lone SS3 is Alt-O after a second", {{0, "\033O"}, {1000, "A"}}, Ext(0x18) + Keys{'A'}},
      // Split inside, as over ssh or a serial line: one key all the same.
      {"a split F4", {{0, "\033O"}, {50, "S"}}, F(4)},
      {"a split Home", {{0, "\033["}, {50, "H"}}, kHome},
      {"a split Ctrl-Up", {{0, "\033[1"}, {300, ";"}, {600, "5"}, {999, "A"}}, Ext(0x8D)},
      {"a paste whose start marker is split",
       {{0, "\033[20"}, {50, "0~S\033[201~"}, {60, "x"}},
       kRefused + Keys{'x'}},
      {"a paste whose end marker is split",
       {{0, "\033[200~S\033[2"}, {500, "01~"}, {510, "x"}},
       kRefused + Keys{'x'}},
      {"an OSC split", {{0, "\033]0;ti"}, {700, "tle\a"}, {710, "x"}}, kRefused + Keys{'x'}},
      {"ESC ESC is Alt-Esc", {{0, "\033"}, {10, "\033"}, {60, ""}}, kRefused},
      {"ESC ESC then a sequence is Alt", {{0, "\033\033"}, {20, "[A"}}, Ext(0x98)},
      {"ESC then a letter soon is Alt", {{0, "\033"}, {10, "q"}}, Ext(0x10)},
      {"ESC then a letter late is Esc and the letter", {{0, "\033"}, {100, "q"}}, Keys{27, 'q'}},
      {"Esc pressed twice", {{0, "\033"}, {60, ""}, {200, "\033"}, {260, ""}}, Keys{27, 27}},
      {"a UTF-8 character split in time", {{0, "\xC3"}, {40, "\xA9"}}, Keys{0x82}},
      {"a UTF-8 character split by 50 ms", {{0, "\xC3"}, {50, "\xA9"}}, Keys{0x82}},
      {"a UTF-8 character cut by silence", {{0, "\xC3"}, {1000, "\xA9"}}, kRefused + kRefused},
      {"a string ended later", {{0, "\033]0;title"}, {40, "\a"}, {500, ""}}, kRefused},
      {"a string that never ends",
       {{0, "\033]0;never ends"}, {30, "..."}, {1030, "x"}},
       kRefused + Keys{'x'}},
      {"an ESC inside a timed-out string is no Esc", {{0, "\033]0;t\033"}, {1000, ""}}, kRefused},
      // An Esc just before a paste is the Esc key; the paste stays inert.
      {"ESC ESC and a paste in one read",
       {{0, "\033\033[200~S\033[201~"}, {10, "x"}},
       Keys{27} + kRefused + Keys{'x'}},
      {"ESC, 20 ms, then a paste", {{0, "\033"}, {20, "\033[200~S\033[201~"}}, Keys{27} + kRefused},
      {"ESC, 60 ms, then a paste", {{0, "\033"}, {60, "\033[200~S\033[201~"}}, Keys{27} + kRefused},
      {"ESC ESC, then a paste split after its CSI",
       {{0, "\033\033["}, {300, "200~L"}, {600, "\033[201~"}},
       Keys{27} + kRefused},
      {"a paste that pauses on a slow link is still one paste",
       {{0, "\033[200~some "}, {300, "lines"}, {900, " s\033[201~"}, {950, "x"}},
       kRefused + Keys{'x'}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeTimed(c.steps), c.keys) << c.what;
}

// A sequence or a control string takes a second at most from its first
// byte: what came within it is one refused input, what comes after it keys.
TEST(KeyDecoderTiming, EverySequenceEndsASecondAfterItBegan) {
  struct Case {
    const char* what;
    std::vector<TimedStep> steps;
    Keys keys;
  };
  const Case cases[] = {
      {"Alt-X, then S within the second, then H after it",
       {{0, "\033X"}, {300, "S"}, {1000, "H"}},
       kRefused + Keys{'H'}},
      {"Alt-X alone is Alt-X after the second", {{0, "\033X"}, {1000, "H"}}, Ext(0x2D) + Keys{'H'}},
      {"Alt-P, Alt-], Alt-^ and Alt-_ with typing after them",
       {{0, "\033Pq"}, {1000, "\033]s"}, {2000, "\033^l"}, {3000, "\033_h"}, {4000, "L"}},
       kRefused + kRefused + kRefused + kRefused + Keys{'L'}},
      {"Alt-X, then Esc within the second, then Esc after it",
       {{0, "\033X"}, {300, "\033"}, {1100, "\033"}, {1200, ""}},
       kRefused + Keys{27}},
      {"ESC [ 1 and a digit every 0.9 s",
       {{0, "\033[1"}, {900, "1"}, {1800, "1"}, {2700, "A"}},
       kRefused + Keys{'1', 'A'}},
      {"an SS3 whose digits trickle in",
       {{0, "\033O"}, {600, "5"}, {1200, "A"}},
       kRefused + Keys{'A'}},
      {"an SGR mouse report that trickles in",
       {{0, "\033[<0;1"}, {700, ";1"}, {1400, "M"}},
       kRefused + Keys{'M'}},
      {"a UTF-8 character whose last byte is late", {{0, "\xE2\x94"}, {999, "\x80"}}, Keys{0xC4}},
      {"a long string in one burst is whole",
       {{0, "\033]" + std::string(100000, 'S') + "\a"}, {10, "x"}},
       kRefused + Keys{'x'}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeTimed(c.steps), c.keys) << c.what;
}

// A bracketed paste is inert until its end marker whatever its pauses; only
// an Esc after a long quiet, standing alone, ends one whose marker is lost.
TEST(KeyDecoderTiming, APasteStaysInertUntilItsEnd) {
  struct Case {
    const char* what;
    std::vector<TimedStep> steps;
    Keys keys;
  };
  const Case cases[] = {
      {"a paste that stalls for 1.3 s",
       {{0, "\033[200~hello"}, {1300, "xxLxxSxx\033[201~"}, {1310, "x"}},
       kRefused + Keys{'x'}},
      {"a paste that stalls twice, 2.5 s each",
       {{0, "\033[200~a"}, {2500, "L"}, {5000, "S\033[201~"}, {5010, "x"}},
       kRefused + Keys{'x'}},
      {"an end marker split by a long pause",
       {{0, "\033[200~L\033[2"}, {1500, "01~"}, {1510, "x"}},
       kRefused + Keys{'x'}},
      {"an Esc after a quiet paste ends it and is no key",
       {{0, "\033[200~abc"}, {2000, "\033"}, {2050, ""}, {2100, "y"}},
       kRefused + Keys{'y'}},
      {"an ESC soon after the paste's text is pasted text",
       {{0, "\033[200~abc"}, {1999, "\033"}, {2100, "y"}, {2200, "\033[201~"}, {2210, "x"}},
       kRefused + Keys{'x'}},
      {"an ESC after the quiet with more at once is pasted text",
       {{0, "\033[200~abc"}, {2000, "\033q"}, {2100, "y\033[201~"}, {2110, "x"}},
       kRefused + Keys{'x'}},
      {"the end marker after a long quiet ends it",
       {{0, "\033[200~a"}, {3000, "\033[201~"}, {3010, "x"}},
       kRefused + Keys{'x'}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeTimed(c.steps), c.keys) << c.what;

  // Where Esc comes disambiguated, CSI 27 u after the quiet ends it too.
  KeyDecoder decoder;
  decoder.DecodeDisambiguatedKeys(true);
  Keys keys;
  for (char c : std::string("\033[200~L")) decoder.Feed(static_cast<std::uint8_t>(c), 0, keys);
  EXPECT_TRUE(decoder.InPaste());
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(100000), -1) << "no pause ends a paste";
  for (char c : std::string("\033[27u")) decoder.Feed(static_cast<std::uint8_t>(c), 500, keys);
  EXPECT_TRUE(decoder.InPaste()) << "pasted text, too soon after the rest";
  for (char c : std::string("\033[27u")) decoder.Feed(static_cast<std::uint8_t>(c), 2500, keys);
  EXPECT_FALSE(decoder.InPaste());
  decoder.Feed('S', 2510, keys);
  EXPECT_EQ(keys, kRefused + Keys{'S'});
}

// `bytes` in two parts, the second `gap_ms` after the first, then a key.
Keys DecodeSplit(const std::string& bytes, std::size_t at, std::int64_t gap_ms) {
  KeyDecoder decoder;
  Keys keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    decoder.Feed(static_cast<std::uint8_t>(bytes[i]), i < at ? 0 : gap_ms, keys);
  }
  decoder.Feed('x', gap_ms + 1, keys);
  decoder.Expire(gap_ms + 10000, keys);
  return keys;
}

// Every known sequence split at every byte position, the parts a pause
// apart, is what it is whole. Right after an ESC that stands alone so far,
// the pause is just under the Esc timeout (a longer one makes it the Esc
// key); anywhere else just under the sequence wait.
TEST(KeyDecoderTiming, KnownSequencesSplitAtEveryBytePositionAreWhole) {
  const std::vector<Row> rows = {
      {"\033[A", kUp},
      {"\033OB", kDown},
      {"\033[1;5C", Ext(0x74)},
      {"\033[1;3D", Ext(0x9B)},
      {"\033[H", kHome},
      {"\033[4~", kEnd},
      {"\033[5;5~", Ext(0x84)},
      {"\033OP", F(1)},
      {"\033OS", F(4)},
      {"\033[1;2R", Ext(0x56)},
      {"\033[15~", F(5)},
      {"\033[24;2~", Ext(0x88)},
      {"\033O5A", Ext(0x8D)},
      {"\033[[E", F(5)},
      {"\033[7^", Ext(0x77)},
      {"\033[Z", Ext(0x0F)},
      {"\033Oq", {'1'}},
      {"\033\033[A", Ext(0x98)},
      {"\033\033OP", Ext(0x68)},
      {"\033q", Ext(0x10)},
      {"\033[<0;12;5M", Mouse(0, 12, 5)},
      {"\033[<64;100;40m", Mouse(64, 100, 40, true)},
      {"\033[M !!", Mouse(0, 1, 1)},
      {"\033[200~Ssl\r\033[201~", kRefused},
      {"\033[200~a\033\033[201~", kRefused},
      {"\033\033[200~S\033[201~", Keys{27} + kRefused},
      {"\033]11;rgb:0000/0000/0000\a", kRefused},
      {"\033]2;title\033\\", kRefused},
      {"\033P1$r0m\033\\", kRefused},
      {"\033[?64;1;2c", kRefused},
      {"\xC2\x9B"
       "1;5A",
       Ext(0x8D)},
      {"\xC3\xA9", {0x82}},
      {"\xE2\x94\x80", {0xC4}},
  };
  for (const Row& row : rows) {
    for (std::size_t at = 1; at < row.bytes.size(); ++at) {
      const bool after_esc = row.bytes[at - 1] == '\033';
      const std::int64_t gap =
          after_esc ? KeyDecoder::kEscTimeoutMs - 1 : KeyDecoder::kSequenceTimeoutMs - 1;
      EXPECT_EQ(DecodeSplit(row.bytes, at, gap), row.keys + Keys{'x'})
          << Printable(row.bytes) << " split after byte " << at << " by " << gap << " ms";
    }
  }
}

// Strings of 10,000 bytes, cut anywhere by a pause under the sequence wait,
// are one refused key; the key after them is a key.
TEST(KeyDecoderTiming, LongStringsSplitAnywhereAreOneInput) {
  const std::string long_strings[] = {
      "\033[" + std::string(10000, '1') + "S",
      "\033]" + std::string(10000, 'L') + "\a",
      "\033P" + std::string(10000, 'S') + "\033\\",
      "\033[200~" + std::string(10000, 'S') + "\033[201~",
  };
  for (const std::string& bytes : long_strings) {
    for (std::size_t at = 2; at < bytes.size(); at += at < 20 || at > bytes.size() - 20 ? 1 : 97) {
      ASSERT_EQ(DecodeSplit(bytes, at, KeyDecoder::kSequenceTimeoutMs - 1), kRefused + Keys{'x'})
          << Printable(bytes.substr(0, 12)) << "... split after byte " << at;
    }
  }
}

// Bytes found waiting came some time between two looks at the input: the
// silence before them counts from the first look, the silence after them
// from the second, so that the doubt never splits a sequence.
TEST(KeyDecoderTiming, BytesFoundWaitingAreJudgedByBothEndsOfTheirSpan) {
  struct Feeding {
    std::int64_t earliest, latest;
    std::string bytes;
  };
  struct Case {
    const char* what;
    std::vector<Feeding> feedings;
    std::int64_t then_ms;  // Expire at this time
    Keys keys;
  };
  const Case cases[] = {
      {"a lone ESC found waiting is held from when it was read", {{0, 200, "\033"}}, 249, {}},
      {"and given after the Esc timeout from then", {{0, 200, "\033"}}, 250, Keys{27}},
      {"the rest of a sequence found waiting after a break",
       {{0, 0, "\033"}, {10, 300, "[A"}},
       2000,
       kUp},
      {"a letter soon after an ESC found waiting is Alt",
       {{0, 200, "\033"}, {230, 230, "q"}},
       2000,
       Ext(0x10)},
      {"one batch in two reads is one sequence",
       {{0, 100, "\033[1;"}, {0, 180, "5A"}},
       2000,
       Ext(0x8D)},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    Keys keys;
    for (const Feeding& f : c.feedings) {
      for (char byte : f.bytes)
        decoder.Feed(static_cast<std::uint8_t>(byte), f.earliest, f.latest, keys);
    }
    decoder.Expire(c.then_ms, keys);
    EXPECT_EQ(keys, c.keys) << c.what;
  }
}

TEST(KeyDecoderTiming, ExpiryIsReportedFromWhenTheSequenceBegan) {
  KeyDecoder decoder;
  Keys keys;
  decoder.Feed(0x1B, 0, keys);
  decoder.Feed('[', 30, keys);
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(40), 960) << "a second from its ESC";
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(5000), 0) << "overdue";
  decoder.Feed('A', 60, keys);
  EXPECT_EQ(keys, kUp);
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(60), -1) << "a complete key leaves nothing pending";
  decoder.Feed(0xE2, 100, keys);
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(110), 990) << "part of a UTF-8 character";
}

TEST(KeyDecoderText, Utf8CharactersAreOneKeyEach) {
  ExpectRows({{"\xC3\xA9", {0x82}},
              {"\xC3\xBC", {0x81}},
              {"\xC3\x87", {0x80}},
              {"\xC3\xA4", {0x84}},
              {"\xC2\xA3", {0x9C}},
              {"\xCE\xB1", {0xE0}},
              {"\xC3\x9F", {0xE1}},
              {"\xC2\xA0", {0xFF}},
              {"\xE2\x96\x91", {0xB0}},
              {"\xE2\x94\x80", {0xC4}},
              {"\xE2\x88\x9A", {0xFB}},
              {"\xE2\x82\xAC", kRefused},
              {"\xF0\x9F\x98\x80", kRefused},
              {"\xD0\x96", kRefused},
              // the PC font's pictures of control codes must not act as those keys
              {"\xE2\x99\xAA", kRefused},
              {"\xE2\x86\x90", kRefused},
              {"\xE2\x98\xBA", kRefused},
              {"\xE2\x8C\x82", kRefused}},
             true);
}

TEST(KeyDecoderText, BrokenUtf8IsOneRefusedKeyPerCharacter) {
  ExpectRows({{"\x80", kRefused},
              {"\xBF\xBF", kRefused},
              {"\xC0\xAF", kRefused},
              {"\xC1\xBF", kRefused},
              {"\xE0\x80\xAF", kRefused},
              {"\xED\xA0\x80", kRefused},
              {"\xF0\x80\x80\xAF", kRefused},
              {"\xF4\x90\x80\x80", kRefused},
              {"\xF5\x80\x80\x80", kRefused},
              {"\xFE", kRefused},
              {"\xFF", kRefused},
              {"\xC3\xC3\xA9", kRefused + Keys{0x82}},
              {"\xC3\xA9\xA9", Keys{0x82} + kRefused},
              {"\xE2\x82"
               "A",
               kRefused + Keys{'A'}},
              {"\xE2\x82\033[A", kRefused + kUp},
              {"\xC3", kRefused}},
             true);
}

TEST(KeyDecoderText, Latin1WhenTheLocaleIsNotUtf8) {
  ExpectRows({{"\xE9", {0x82}},
              {"\xFC", {0x81}},
              {"\xF1", {0xA4}},
              {"\xA3", {0x9C}},
              {"\xA0", {0xFF}},
              {"\xB0", {0xF8}},
              {"\xA4", kRefused},
              {"\xBE", kRefused},
              {"\xD7", kRefused},
              {"\x80", kRefused},
              {"\x85", kRefused},
              {"\xC3\xA9", kRefused + kRefused},
              {"\033\xE9", kRefused},
              {"q", {'q'}}},
             true, false);
}

TEST(KeyDecoderText, ControlKeysAreOrdinaryCodes) {
  ExpectRows({{"\r", {13}},
              {"\n", {13}},
              {"\r\n", {13, 13}},
              {"\x7F", {8}},
              {"\b", {8}},
              {"\t", {9}},
              {"\x03", {3}},
              {"\x1A", {26}},
              {"\x1C", {28}},
              {"\x1D", {29}},
              {"\x01", {1}},
              {std::string("\0", 1), Ext(0x03)},
              {" ", {' '}},
              {"~", {'~'}},
              {"Hh", {'H', 'h'}}},
             true);
}

// A cursor position report and a modified F3 share their form, CSI a;b R:
// only while the decoder expects a report, only below row 1, and only on
// the row asked about and a column of the terminal, is it one.
TEST(KeyDecoderPositionReports, AreTakenOnlyWhileExpectedAndNeverForRowOne) {
  struct Case {
    std::string bytes;
    int expected;  // reports asked for before the bytes came
    Keys keys;
    std::vector<CursorPosition> reports;
  };
  const Keys kShiftF3 = Ext(0x56), kCtrlF3 = Ext(0x60);
  const Case cases[] = {
      // nothing asked: decoded as keys, a report is refused
      {"\033[1;2R", 0, kShiftF3, {}},
      {"\033[1;5R", 0, kCtrlF3, {}},
      {"\033[2;40R", 0, kRefused, {}},
      {"\033[50;80R", 0, kRefused, {}},
      // asked: a report below row 1 is no key
      {"\033[2;40R", 1, {}, {{2, 40}}},
      {"\033[2;80R", 1, {}, {{2, 80}}},
      // an answer is taken only when it is exactly what was asked: row 2,
      // a column on the terminal
      {"\033[50;80R", 1, kRefused, {}},
      {"\033[2;81R", 1, kRefused, {}},
      {"\033\033[5;10R", 1, kRefused, {}},
      {"\033[3;10R\033[2;10R", 1, kRefused, {{2, 10}}},
      {"\xC2\x9B"
       "2;77R",
       1,
       {},
       {{2, 77}}},
      {"a\033[2;40Rb", 1, {'a', 'b'}, {{2, 40}}},
      {"\033[2;40R\033[2;79R", 2, {}, {{2, 40}, {2, 79}}},
      // one more than asked for is refused again
      {"\033[2;40R\033[2;79R", 1, kRefused, {{2, 40}}},
      // row 1 stays F3 with its modifier, also while a report is awaited
      {"\033[1;2R", 1, kShiftF3, {}},
      {"\033[1;5R", 1, kCtrlF3, {}},
      {"\033[1;2R\033[2;40R", 1, kShiftF3, {{2, 40}}},
      // an Esc typed just before the report arrives is the Esc key
      {"\033\033[2;40R", 1, {27}, {{2, 40}}},
      // forms no report takes
      {"\033[2R", 1, kShiftF3, {}},
      {"\033[2;0R", 1, kRefused, {}},
      {"\033[?2;40R", 1, kRefused, {}},
      {"\033[2;40;1R", 1, kRefused, {}},
      {"\033[2;40S", 1, kRefused, {}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    for (int i = 0; i < c.expected; ++i) decoder.ExpectPositionReport(2, 80);
    Keys keys;
    for (char byte : c.bytes) decoder.Feed(static_cast<std::uint8_t>(byte), 1000, keys);
    decoder.Expire(2000, keys);
    EXPECT_EQ(keys, c.keys) << Printable(c.bytes);
    EXPECT_EQ(decoder.TakePositionReports(), c.reports) << Printable(c.bytes);
    EXPECT_EQ(decoder.PositionReportsExpected(), c.expected - static_cast<int>(c.reports.size()))
        << Printable(c.bytes);
    EXPECT_TRUE(decoder.TakePositionReports().empty()) << "handed out twice";
  }
}

using Question = KeyDecoder::Question;
using Answer = KeyDecoder::Answer;

// The keyboard question (CSI ? u) goes out with a device-attributes request
// (CSI c) behind it: a terminal with the protocol answers both, one without
// it only the second.
TEST(KeyDecoderKeyboardProtocol, AnswersAreTakenOnlyWhileAwaited) {
  struct Case {
    const char* what;
    std::vector<Question> asked;
    std::string bytes;
    Keys keys;
    std::vector<Answer> answers;
    bool still_awaits_flags;
  };
  const std::vector<Question> both = {Question::kKeyboardFlags, Question::kDeviceAttributes};
  const Case cases[] = {
      {"nothing asked: refused as always",
       {},
       "\033[?1u\033[?62;22c",
       kRefused + kRefused,
       {},
       false},
      {"a terminal with the protocol",
       both,
       "\033[?0u\033[?62;22c",
       {},
       {{Question::kKeyboardFlags, 0}, {Question::kDeviceAttributes, 0}},
       false},
      {"flags set already", both, "\033[?15u", {}, {{Question::kKeyboardFlags, 15}}, false},
      {"a terminal without it answers only the second",
       both,
       "\033[?1;2c\033[?1u",
       kRefused,
       {{Question::kDeviceAttributes, 0}},
       false},
      {"keys around the answers",
       both,
       "a\033[?1u\033[Bb\033[?6c",
       Keys{'a'} + kDown + Keys{'b'},
       {{Question::kKeyboardFlags, 1}, {Question::kDeviceAttributes, 0}},
       false},
      {"an Esc typed just before an answer is the Esc key",
       both,
       "\033\033[?0u",
       Keys{27},
       {{Question::kKeyboardFlags, 0}},
       false},
      {"forms no answer takes",
       both,
       "\033[?1;2u\033[?1:2u\033[>1u\033[?c\033[1u",
       kRefused + kRefused + kRefused + kRefused + kRefused,
       {},
       true},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    for (const Question q : c.asked) decoder.Expect(q);
    Keys keys;
    for (char byte : c.bytes) decoder.Feed(static_cast<std::uint8_t>(byte), 1000, keys);
    decoder.Expire(5000, keys);
    EXPECT_EQ(keys, c.keys) << c.what;
    EXPECT_EQ(decoder.TakeAnswers(), c.answers) << c.what;
    EXPECT_TRUE(decoder.TakeAnswers().empty()) << "handed out twice: " << c.what;
    EXPECT_EQ(decoder.Awaits(Question::kKeyboardFlags), c.still_awaits_flags) << c.what;
  }
}

// The palette questions (OSC 4 ; n ; ?) go out with a device-attributes
// request behind them: a terminal that names its entries answers all, one
// that does not only the last, and an answer is taken only in its own form.
TEST(KeyDecoderPaletteAnswers, AreTakenOnlyWhileAwaitedAndInTheirOwnForm) {
  const std::string kWhite = "\033]4;15;rgb:ffff/ffff/ffff\033\\";
  const Answer white{Question::kPaletteEntry, 0, "4;15;rgb:ffff/ffff/ffff"};
  const Answer attributes{Question::kDeviceAttributes, 0};
  struct Case {
    const char* what;
    int entries;  // palette entries asked for, then the device attributes
    std::string bytes;
    Keys keys;
    std::vector<Answer> answers;
  };
  const Case cases[] = {
      {"nothing asked: refused as always", 0, kWhite, kRefused, {}},
      {"every terminator",
       3,
       "\033]4;0;rgb:0000/0000/0000\a" + kWhite +
           "\xC2\x9D"
           "4;1;rgb:cd/00/00\xC2\x9C\033[?62;22c",
       {},
       {{Question::kPaletteEntry, 0, "4;0;rgb:0000/0000/0000"},
        white,
        {Question::kPaletteEntry, 0, "4;1;rgb:cd/00/00"},
        attributes}},
      {"a terminal that names none", 16, "\033[?1;2c" + kWhite, kRefused, {attributes}},
      {"keys around it; an Esc just before it is the Esc key",
       1,
       "a\033" + kWhite + "b",
       Keys{'a', 27, 'b'},
       {white}},
      {"another string", 1, "\033]10;rgb:ffff/ffff/ffff\033\\", kRefused, {}},
      {"not an OSC", 1, "\033P4;1;rgb:ff/ff/ff\033\\", kRefused, {}},
      {"too long to be one", 1, "\033]4;1;" + std::string(80, 'f') + "\a", kRefused, {}},
      {"cancelled", 1, "\033]4;1;rgb:ff\x18", kRefused, {}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    for (int i = 0; i < c.entries; ++i) decoder.Expect(Question::kPaletteEntry);
    if (c.entries > 0) decoder.Expect(Question::kDeviceAttributes);
    Keys keys;
    for (char byte : c.bytes) decoder.Feed(static_cast<std::uint8_t>(byte), 1000, keys);
    decoder.Expire(5000, keys);
    EXPECT_EQ(keys, c.keys) << c.what;
    EXPECT_EQ(decoder.TakeAnswers(), c.answers) << c.what;
  }
}

// Once the terminal disambiguates its keys: CSI code ; modifiers u gives the
// PC key of the same key and modifiers, CSI 27 u is the Esc key at once,
// and the legacy forms that stay decode as before.
TEST(KeyDecoderKeyboardProtocol, DisambiguatedKeysGiveThePcKeys) {
  const std::vector<Row> rows = {
      {"\033[27u", {27}},
      {"\033[27;1u", {27}},
      {"\033[27;2u", {27}},
      {"\033[27;129u", {27}},  // Num Lock on
      {"\033[27;65u", {27}},   // Caps Lock on
      {"\033[27;3u", kRefused},
      {"\033[27;5u", kRefused},
      {"\033[97;5u", {1}},
      {"\033[115;5u", {19}},
      {"\033[99;5u", {3}},
      {"\033[122;5u", {26}},
      {"\033[97;6u", {1}},
      {"\033[97;133u", {1}},
      {"\033[32;5u", Ext(0x03)},
      {"\033[50;5u", Ext(0x03)},
      {"\033[91;5u", {27}},
      {"\033[92;5u", {28}},
      {"\033[93;5u", {29}},
      {"\033[59;5u", kRefused},
      {"\033[97;3u", Ext(0x1E)},
      {"\033[108;3u", Ext(0x26)},
      {"\033[115;4u", Ext(0x1F)},
      {"\033[97;7u", Ext(0x1E)},
      {"\033[97;33u", Ext(0x1E)},  // Meta
      {"\033[49;3u", Ext(0x78)},
      {"\033[61;3u", Ext(0x83)},
      {"\033[59;3u", kRefused},
      {"\033[97;9u", kRefused},   // Super
      {"\033[97;17u", kRefused},  // Hyper
      {"\033[97u", {'a'}},
      {"\033[97;2u", {'A'}},
      {"\033[13u", {13}},
      {"\033[13;5u", {13}},
      {"\033[13;3u", kRefused},
      {"\033[9u", {9}},
      {"\033[9;2u", Ext(0x0F)},
      {"\033[9;5u", Ext(0x94)},
      {"\033[9;3u", Ext(0xA5)},
      {"\033[127u", {8}},
      {"\033[127;5u", {8}},
      {"\033[127;3u", kRefused},
      // the keypad's own codes
      {"\033[57399u", {'0'}},
      {"\033[57408u", {'9'}},
      {"\033[57413u", {'+'}},
      {"\033[57414u", {13}},
      {"\033[57417u", kLeft},
      {"\033[57419u", kUp},
      {"\033[57419;5u", Ext(0x8D)},
      {"\033[57423u", kHome},
      {"\033[57426u", kDel},
      {"\033[57427u", kRefused},  // KP_BEGIN
      {"\033[57376u", kRefused},  // F13
      {"\033[57441u", kRefused},  // a modifier key alone
      {"\033[1114111u", kRefused},
      {"\033[" + std::string(10000, '9') + "u", kRefused},
      {"\033[97;" + std::string(10000, '9') + "u", kRefused},
      // forms with more than flag 1 asks for, or none
      {"\033[97:65;5u", kRefused},
      {"\033[97;5:1u", kRefused},
      {"\033[97;5;97u", kRefused},
      {"\033[u", kRefused},
      {"\033[0u", kRefused},
      // an ESC prefix is Alt
      {"\033\033[97u", Ext(0x1E)},
      {"\033\033[27u", kRefused},
      // the legacy forms that stay
      {"\033[A", kUp},
      {"\033[1;5B", Ext(0x91)},
      {"\033[P", F(1)},
      {"\033[13~", F(3)},
      {"\033[1;5P", Ext(0x5E)},
      {"\033[200~S\033[201~", kRefused},
  };
  for (const Row& row : rows) {
    for (const bool then_key : {false, true}) {
      KeyDecoder decoder;
      decoder.DecodeDisambiguatedKeys(true);
      Keys keys;
      for (char byte : row.bytes + (then_key ? "x" : "")) {
        decoder.Feed(static_cast<std::uint8_t>(byte), 1000, keys);
      }
      decoder.Expire(5000, keys);
      EXPECT_EQ(keys, then_key ? row.keys + Keys{'x'} : row.keys) << Printable(row.bytes);
    }
  }
  // Off, as on every terminal that has not said it takes the protocol.
  EXPECT_EQ(Decode("\033[27u\033[97;5u"), kRefused + kRefused);
}

TEST(KeyDecoderKeyboardProtocol, EscIsGivenAtOnceAndSplitsAnywhereStayWhole) {
  KeyDecoder decoder;
  decoder.DecodeDisambiguatedKeys(true);
  Keys keys;
  for (char byte : std::string("\033[27u")) decoder.Feed(static_cast<std::uint8_t>(byte), 0, keys);
  EXPECT_EQ(keys, Keys{27}) << "no timeout";
  EXPECT_EQ(decoder.MillisecondsUntilExpiry(0), -1);
  const std::string esc = "\033[27u";
  for (std::size_t at = 1; at < esc.size(); ++at) {
    KeyDecoder split;
    split.DecodeDisambiguatedKeys(true);
    Keys got;
    const std::int64_t gap = at == 1 ? 49 : 999;
    for (std::size_t i = 0; i < esc.size(); ++i) {
      split.Feed(static_cast<std::uint8_t>(esc[i]), i < at ? 0 : gap, got);
    }
    EXPECT_EQ(got, Keys{27}) << "split after byte " << at;
  }
}

// Random bytes at random times: whatever comes in, the decoder gives only
// well-formed key codes, never an Esc without a lone ESC followed by silence,
// and keeps nothing pending once time has passed.
TEST(KeyDecoderRobustness, RandomInputGivesOnlyWellFormedKeys) {
  std::mt19937 random(20240607);
  const auto below = [&random](unsigned n) { return static_cast<int>(random() % n); };
  const std::string interesting = "[O;0123456789~$^@<?>ABCDHFPQRSZMabcdu]P\\\a_X\x18";
  const int gaps[] = {0, 0, 0, 1, 10, 49, 50, 51, 200, 999, 1000, 1001};

  for (int run = 0; run < 3000; ++run) {
    KeyDecoder decoder(run % 4 != 0);
    std::int64_t now = 0;
    bool last_was_esc = false;
    std::int64_t last_ms = 0;
    const int length = 1 + below(48);
    std::string fed;

    const auto check = [&](const Keys& keys, bool from_expire) {
      int esc_keys = 0;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_GE(keys[i], 0) << Printable(fed);
        if (IsMouseInput(keys[i])) {
          ASSERT_EQ(MouseInput(MouseReportOf(keys[i])), keys[i]) << Printable(fed);
          continue;
        }
        ASSERT_LE(keys[i], 255) << Printable(fed);
        if (keys[i] == 0) {
          ASSERT_LT(i + 1, keys.size()) << "a 0 without its scan code: " << Printable(fed);
          ASSERT_NE(keys[++i], 0) << Printable(fed);
        } else if (keys[i] == 27) {
          ++esc_keys;
        }
      }
      if (from_expire) {
        ASSERT_LE(keys.size(), 2u) << "Expire resolves one key at most";
      }
      if (esc_keys > 0) {
        ASSERT_EQ(esc_keys, 1) << Printable(fed);
        // Or an ESC just before a paste or a string: ESC ESC and more.
        ASSERT_TRUE((last_was_esc && now - last_ms >= KeyDecoder::kEscTimeoutMs) ||
                    (!from_expire && fed.find("\033\033") != std::string::npos))
            << "Esc without a lone ESC and silence: " << Printable(fed);
      }
    };

    for (int i = 0; i < length; ++i) {
      now += gaps[below(std::size(gaps))];
      const int kind = below(10);
      const std::uint8_t byte =
          kind < 2   ? 0x1B
          : kind < 6 ? static_cast<std::uint8_t>(interesting[below(interesting.size())])
                     : static_cast<std::uint8_t>(below(256));
      if (below(4) == 0) {
        const int wait = decoder.MillisecondsUntilExpiry(now);
        ASSERT_GE(wait, -1);
        ASSERT_LE(wait, KeyDecoder::kSequenceTimeoutMs);
        Keys keys;
        decoder.Expire(now, keys);
        check(keys, true);
        if (wait > 0) {
          ASSERT_TRUE(keys.empty()) << "resolved before its time: " << Printable(fed);
        } else if (wait == 0) {
          ASSERT_EQ(decoder.MillisecondsUntilExpiry(now), -1) << Printable(fed);
        }
      }
      Keys keys;
      fed += static_cast<char>(byte);
      decoder.Feed(byte, now, keys);
      check(keys, false);  // an Esc here can only be the ESC fed before
      last_was_esc = byte == 0x1B;
      last_ms = now;
      if (HasFatalFailure()) return;
    }
    now += 1000;
    Keys keys;
    decoder.Expire(now, keys);
    check(keys, true);
    ASSERT_EQ(decoder.MillisecondsUntilExpiry(now), -1) << Printable(fed);
    if (HasFatalFailure()) return;
  }
}

}  // namespace

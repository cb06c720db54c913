// The text forms as Windows editors save them: UTF-16 either way round with
// its byte-order mark, UTF-8 with or without one, LF or CR LF line ends;
// each gives the colour file that the plain UTF-8 text gives.
#include "tools/huecol/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "colorset/color_codec.h"
#include "tools/huecol/color_text.h"

namespace huecol {
namespace {

// Names outside ASCII in the comments, one of them beyond 16 bits.
const std::string kText =
    "# Größe \xF0\x9F\x8E\xA8\n"
    "sGLOBFCCursor = yellow\n"
    "sGLOBBCCursor = 1   # blue, été\n";
const std::string kJson = "{\"sGLOBFCCursor\": 14, \"sGLOBBCCursor\": 1}\n";

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char ch : text) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  return out;
}

// UTF-8 to UTF-16 with its mark, for the ranges these texts use.
std::string Utf16(const std::string& utf8, bool little_endian) {
  std::u16string units;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) c = c << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    at += static_cast<std::size_t>(length);
    if (c >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);
    }
  }
  std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : units) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += little_endian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

ColorFileBytes Imported(const std::string& bytes) {
  const DecodedText text = AsUtf8Text(bytes);
  EXPECT_EQ(text.error, "");
  const ImportResult result = FromEitherForm(text.utf8, ValueRules{});
  EXPECT_TRUE(result.errors.empty()) << result.errors.front().message;
  return EncodeColorFile(result.set);
}

TEST(TextEncodingTest, EveryFormWindowsEditorsSaveGivesTheSameFile) {
  for (const std::string& plain : {kText, kJson}) {
    const ColorFileBytes expected = Imported(plain);
    const struct {
      const char* what;
      std::string bytes;
    } kForms[] = {
        {"UTF-8 with CR LF", WithCrLf(plain)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + plain},
        {"UTF-8 with its mark and CR LF", "\xEF\xBB\xBF" + WithCrLf(plain)},
        {"UTF-16 LE (Notepad's Unicode)", Utf16(plain, true)},
        {"UTF-16 LE with CR LF (PowerShell 5.1's >)", Utf16(WithCrLf(plain), true)},
        {"UTF-16 BE", Utf16(plain, false)},
        {"UTF-16 BE with CR LF", Utf16(WithCrLf(plain), false)},
    };
    for (const auto& form : kForms) {
      SCOPED_TRACE(std::string(form.what) + (plain == kJson ? ", JSON" : ", text"));
      EXPECT_EQ(Imported(form.bytes), expected);
    }
  }
}

TEST(TextEncodingTest, UnicodeTextBecomesUtf8AndOtherBytesStayAsTheyAre) {
  EXPECT_EQ(AsUtf8Text(Utf16(kText, true)).utf8, kText);
  EXPECT_EQ(AsUtf8Text(Utf16(kText, false)).utf8, kText);
  EXPECT_EQ(AsUtf8Text("\xFF\xFE").utf8, "");  // the mark alone: an empty text
  // Not UTF-16 marks: left to the text reader, which names what it finds.
  for (const std::string& bytes : {std::string("\xEF\xBB\xBFx = 1"), std::string("\xFFx = 1"),
                                   std::string("s\0G\0", 4), std::string()}) {
    EXPECT_EQ(AsUtf8Text(bytes).utf8, bytes);
    EXPECT_EQ(AsUtf8Text(bytes).error, "");
  }
}

TEST(TextEncodingTest, BrokenUtf16IsRefusedWithWhereItBreaks) {
  const struct {
    std::string bytes;
    const char* error;
  } kCases[] = {
      {std::string("\xFF\xFEs\0G", 5), "UTF-16 text with an odd number of bytes (5)"},
      {std::string("\xFF\xFEs\0\x00\xD8", 6), "UTF-16 text with a broken character at byte 4"},
      {std::string("\xFF\xFE\x00\xDCs\0", 6), "UTF-16 text with a broken character at byte 2"},
      {std::string("\xFE\xFF\xD8\x00\x00s", 6), "UTF-16 text with a broken character at byte 2"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(AsUtf8Text(c.bytes).error, c.error);
  }
}

}  // namespace
}  // namespace huecol

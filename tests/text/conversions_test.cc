// Text conversions every front-end shares: code page 932 and UTF-8, the
// strict UTF-8 decoder, quoted texts and the shortest float text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "text/calendar_date.h"
#include "text/encoding.h"
#include "text/quoted_text.h"
#include "text/shortest_float.h"
#include "text/utf8.h"

namespace text {
namespace {

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(EncodingTest, NamesThroughCodePage932) {
  std::string cp932;
  ASSERT_TRUE(utf8_text_to_cp932("サンプル", cp932));
  EXPECT_EQ(cp932, "\x83\x54\x83\x93\x83\x76\x83\x8B");
  std::string utf8;
  ASSERT_TRUE(cp932_text_to_utf8(cp932, utf8));
  EXPECT_EQ(utf8, "サンプル");
  EXPECT_FALSE(utf8_text_to_cp932("\xC3\x28", cp932));  // invalid UTF-8
  EXPECT_FALSE(utf8_text_to_cp932("😀", cp932));         // no CP932 form
  EXPECT_FALSE(cp932_text_to_utf8("\x83", utf8));       // half a character
}

TEST(EncodingTest, Utf8Validity) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"abc", true},
      {"サ", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xC3", false},
      {"\xC0\xAF", false},          // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\x80", false},
      {"\xE3\x82", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
  }
}

TEST(QuotedTest, MessagesStayOnOneLine) {
  EXPECT_EQ(quoted_text("1..2"), "'1..2'");
  EXPECT_EQ(quoted_text("1\n2\r"), "'1\\x0A2\\x0D'");
  EXPECT_EQ(quoted_text(std::string("a\0", 2)), "'a\\x00'");
  EXPECT_EQ(quoted_text(std::string(50, 'x')),
            "'" + std::string(40, 'x') + "...'");
}

TEST(QuotedTest, AlwaysValidUtf8) {
  // Code page 932 bytes, or any byte outside a well-formed character, as
  // escapes; well-formed characters as they are, never cut.
  EXPECT_EQ(quoted_text("\x82\x50"), "'\\x82P'");
  EXPECT_EQ(quoted_text("１．２"), "'１．２'");
  EXPECT_EQ(quoted_text("\xE6\xA8"), "'\\xE6\\xA8'");
  const std::string long_text = std::string(39, 'x') + "板";
  EXPECT_EQ(quoted_text(long_text), "'" + std::string(39, 'x') + "...'");
  for (const std::string& t :
       {std::string("\x83\x54\x83\x93\xff\xfe"), long_text,
        std::string("\xC0\xAF\xED\xA0\x80")}) {
    EXPECT_TRUE(is_valid_utf8(quoted_text(t))) << t;
  }
}

TEST(Utf8Test, CodePointsAndTheirBytes) {
  struct Case {
    std::string bytes;
    std::size_t length;
    char32_t code_point;
  };
  const Case cases[] = {
      {"A", 1, U'A'},
      {"\xC3\xA9", 2, 0xE9},
      {"\xE6\xA8\x99", 3, 0x6A19},
      {"\xEF\xBC\x91", 3, 0xFF11},  // full-width 1
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xE0\x80\x80", 0, 0},  // overlong
      {"\xC2", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    const Utf8Char u = utf8_char(c.bytes);
    EXPECT_EQ(u.length, c.length) << c.bytes;
    if (c.length == 0) continue;
    EXPECT_EQ(u.code_point, c.code_point) << c.bytes;
    std::string back;
    append_utf8(back, c.code_point);
    EXPECT_EQ(back, c.bytes.substr(0, c.length));
  }
}

TEST(ShortestTextTest, Examples) {
  EXPECT_EQ(shortest_text(30.8241f), "30.8241");
  EXPECT_EQ(shortest_text(600), "600");
  EXPECT_EQ(shortest_text(0.044f), "0.044");
  EXPECT_EQ(shortest_text(1e-7f), "1e-07");
  EXPECT_EQ(shortest_text(-0.0f), "-0");
}

// Against the slow reference: the fewest significant digits (%.*g) that
// read back, over many floats of every magnitude.
TEST(ShortestTextTest, AgreesWithTheFewestDigitsThatReadBack) {
  std::mt19937 random(15);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t b = bits(random);
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (!std::isfinite(v)) continue;
    const std::string text = shortest_text(v);
    EXPECT_TRUE(same_bits(std::strtof(text.c_str(), nullptr), v)) << text;
    char reference[40];
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(reference, sizeof reference, "%.*g", digits,
                    static_cast<double>(v));
      if (same_bits(std::strtof(reference, nullptr), v)) break;
    }
    // No longer than the fewest digits; a whole number may be spelled out
    // in full when that is no longer than its exponent form
    // (13341807616, not 1.3341808e+10).
    EXPECT_LE(text.size(), std::strlen(reference))
        << text << " vs " << reference;
    if (text.find_first_of(".e") == std::string::npos) continue;
    // The same digits; the exponent may be spelled otherwise.
    const auto significant = [](const std::string& s) {
      std::string d;
      for (char c : s) {
        if (c == 'e') break;
        if (c >= '1' && c <= '9') d += c;
        if (c == '0' && !d.empty()) d += c;
      }
      while (!d.empty() && d.back() == '0') d.pop_back();
      return d;
    };
    EXPECT_EQ(significant(text), significant(reference))
        << text << " vs " << reference;
  }
}

}  // namespace
}  // namespace text

// A title block's date: the calendar's days only, written YYYY-MM-DD.
TEST(CalendarDate, OnlyDaysOfTheCalendar) {
  struct Case {
    std::string_view text;
    bool date;
  };
  const Case cases[] = {
      {"2026-12-21", true},  {"2028-02-29", true},  {"2026-02-29", false},
      {"2100-02-29", false}, {"2000-02-29", true},  {"2026-13-01", false},
      {"2026-04-31", false}, {"2026-00-10", false}, {"2026-1-01", false},
      {"26-12-21", false},   {"2026/12/21", false}, {"0999-01-01", false},
      {"", false},           {"2026-12-2x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text::is_date(c.text), c.date) << c.text;
  EXPECT_TRUE(text::is_date(text::today_date()));
}

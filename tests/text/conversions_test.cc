// Text conversions every front-end shares: code page 932 and UTF-8, the
// strict UTF-8 decoder, quoted texts and the shortest float text.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "text/calendar_date.h"
#include "text/encoding.h"
#include "text/number_text.h"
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

// A conversion the C library cannot open is said so, not taken for one
// that replaces every character.
TEST(EncodingTest, AConversionThatCannotBeOpenedIsAnError) {
  try {
    const text::Converter c("NO-SUCH-ENCODING", "UTF-8", "?");
    ADD_FAILURE() << "opened";
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "cannot convert from UTF-8 to NO-SUCH-ENCODING (iconv_open)"),
              std::string::npos)
        << e.what();
  }
  EXPECT_NO_THROW(text::Converter("CP932", "UTF-8", "?"));
}

// What iconv itself makes of `in`, through a converter of the test's own.
std::string iconv_of(const char* to, const char* from, const std::string& in) {
  const iconv_t cd = iconv_open(to, from);
  EXPECT_NE(
      cd, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
  std::string out(in.size() * 4 + 4, '\0');
  char* in_next = const_cast<char*>(in.data());
  std::size_t in_left = in.size();
  char* out_next = out.data();
  std::size_t out_left = out.size();
  EXPECT_NE(iconv(cd, &in_next, &in_left, &out_next, &out_left),
            static_cast<std::size_t>(-1));
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

// Texts of bytes below 0x80 are converted without a converter: each such
// byte, and texts that mix them with Japanese, convert as iconv converts
// them, both ways.
TEST(EncodingTest, AsciiAsIconvConvertsIt) {
  std::string every_ascii_byte;
  for (int c = 0; c < 0x80; ++c) every_ascii_byte += static_cast<char>(c);
  const std::string texts[] = {"", every_ascii_byte, "\\~", "DECK 75\x83\x54",
                               "\x83\x54 \\ a~"};
  for (const std::string& cp932 : texts) {
    const std::string utf8 = iconv_of("UTF-8", "CP932", cp932);
    EXPECT_EQ(cp932_to_utf8(cp932), utf8);
    EXPECT_EQ(utf8_to_cp932(utf8), iconv_of("CP932", "UTF-8", utf8));
  }
}

// The plain numbers' reading: the same float as convert_real's, bit for
// bit, for every text of up to five digits with a point anywhere or none,
// for random texts filling the field, and none for a text that is not
// plain (convert_real reads it).
TEST(PlainDecimalTest, SameFloatAsConvertReal) {
  const auto same_as_convert_real = [](const std::string& t) {
    float fast = -1;
    float slow = -2;
    ASSERT_TRUE(read_plain_decimal(t, fast)) << t;
    ASSERT_EQ(convert_real(t, 0, slow), IoCode::kNone) << t;
    ASSERT_TRUE(same_bits(fast, slow)) << t << ": " << fast << " " << slow;
  };
  for (int digits = 1; digits <= 5; ++digits) {
    int limit = 1;
    for (int d = 0; d < digits; ++d) limit *= 10;
    for (int n = 0; n < limit; ++n) {
      std::string t = std::to_string(n);
      t.insert(0, static_cast<std::size_t>(digits) - t.size(), '0');
      same_as_convert_real(t);
      for (int at = 0; at <= digits; ++at) {
        same_as_convert_real(
            std::string(t).insert(static_cast<std::size_t>(at), "."));
      }
    }
  }
  std::mt19937 rng(1027);
  for (int i = 0; i < 200000; ++i) {
    std::string t(1 + rng() % 10, '0');
    for (char& c : t) c = static_cast<char>('0' + rng() % 10);
    if (rng() % 4 != 0) t[rng() % t.size()] = '.';
    if (t == ".") continue;
    same_as_convert_real(t);
  }
  // Not plain: signs, blanks, exponents, two points, no digit, past the
  // field's ten bytes.
  for (const char* t : {"", ".", "-1", "+1", "1 2", " 1", "1e3", "1..2", "1.2.",
                        "1,5", "12345678901", "1234567890.", "\xEF\xBC\x91"}) {
    float v = 7;
    EXPECT_FALSE(read_plain_decimal(t, v)) << t;
    EXPECT_EQ(v, 7) << t;
  }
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
  EXPECT_EQ(quoted_text("1\n2\r"), "'1\\x0a2\\x0d'");
  EXPECT_EQ(quoted_text(std::string("a\0", 2)), "'a\\x00'");
  // A C1 control (CSI, U+009B) too, and a backslash doubled, so that no
  // escape can be told from the text's own bytes.
  EXPECT_EQ(quoted_text("\xC2\x9B"
                        "2J"),
            "'\\xc2\\x9b2J'");
  EXPECT_EQ(quoted_text("a\\x41"), "'a\\\\x41'");
  EXPECT_EQ(quoted_text(std::string(50, 'x')),
            "'" + std::string(40, 'x') + "...'");
}

TEST(QuotedTest, AlwaysValidUtf8) {
  // Code page 932 bytes, or any byte outside a well-formed character, as
  // escapes; well-formed characters as they are, never cut.
  EXPECT_EQ(quoted_text("\x82\x50"), "'\\x82P'");
  EXPECT_EQ(quoted_text("１．２"), "'１．２'");
  EXPECT_EQ(quoted_text("\xE6\xA8"), "'\\xe6\\xa8'");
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

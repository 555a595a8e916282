// Texts read as the dialogue reads its answers, and floats written as the
// shortest text that reads back.
#include "deck_io/answer_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "legacy/runtime/answer_field.h"
#include "legacy/runtime/script_source.h"

namespace deck_io {
namespace {

// The float that the dialogue's F10.0 field reads from the typed line.
float dialogue_reads(const std::string& typed, text::IoCode& code) {
  // The typed text becomes the one line of a scripted file and goes through the runtime's own
  // F10.0 field, so the expected float and code come from the dialogue's reader, not from numbers
  // copied into the test.
  runtime::ScriptSource source = runtime::ScriptSource::file(typed + "\n");
  runtime::InputBuffer buffer(source, runtime::InputKind::kFile);
  float value = -1;
  code = runtime::take_field(buffer, runtime::kF10_0, value);
  return value;
}

// Compares the bytes, not the values: 0 and -0 count as different, and a NaN would match its own
// bit pattern, neither of which == gives.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ReadDimensionTest, TheDialoguesFloatBitForBit) {
  // Every text that fits the field: the same float, or the same code.
  // clang-format off
  const char* const texts[] = {
      "1.2", "12D-1", "1.2E0", ".12E+1", "0.8", "600", "6E2", "75.", " 1 1 8",
      "\t58", "0000000025", "2.5E1", "-3", "+4.5", "1E-38", "3.4E38",
      "0.1", "0.30000001", "123456.789", "1.5+2", "2-1", ".", "+", "1D", "1.2.3",
      "1..2", "..2", "1E39", "abc", "1 .5", "1e0", "7.",
  };
  // clang-format on
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    text::IoCode code;
    const float expected = dialogue_reads(t, code);
    // The two readers start from different values, -1 and -2, so a read that reports success
    // without storing a float cannot pass as a match.
    float got = -2;
    AnswerError error;
    const bool ok = read_dimension(t, got, error);
    // Both readers must accept and refuse the same texts; the floats are compared only on success,
    // the codes only on refusal.
    EXPECT_EQ(ok, code == text::IoCode::kNone) << error.message;
    if (ok) {
      EXPECT_TRUE(same_bits(got, expected)) << got << " vs " << expected;
    } else {
      // The error code is the letter F and the decimal number of the dialogue's IoCode.
      EXPECT_EQ(error.code, "F" + std::to_string(static_cast<int>(code)));
      EXPECT_NE(error.message.find(std::string("'") + t + "' is not a number"),
                std::string::npos);
    }
  }
}

// Literal values keep this test independent of the dialogue's reader, which the test above
// compares with. "12D-1" is 12 times ten to the -1, so 1.2.
TEST(ReadDimensionTest, WorkedValues) {
  struct Case {
    const char* text;
    float value;
  };
  const Case cases[] = {{"1.2", 1.2f},  {"12D-1", 1.2f}, {"1.2E0", 1.2f},
                        {"  600", 600}, {"75.", 75},     {"0.044", 0.044f}};
  for (const Case& c : cases) {
    float v = 0;
    AnswerError e;
    ASSERT_TRUE(read_dimension(c.text, v, e)) << c.text;
    EXPECT_TRUE(same_bits(v, c.value)) << c.text;
  }
}

// What does not fit the field is refused rather than cut off. "12345678901" has 11 bytes for a
// field of 10; in "  1.23456789" the two leading blanks count too and make it 12.
TEST(ReadDimensionTest, TextTheDialogueWouldDropIsAnError) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "empty dimension"},
      {"   ", "empty dimension"},
      {"1,5", "'1,5' runs past the dimension's field of 10 bytes"},
      {"12345678901", "runs past"},  // the dialogue reads 1234567890
      {"  1.23456789", "runs past"},
      {"1.2,3", "runs past"},
  };
  for (const Case& c : cases) {
    float v = 0;
    AnswerError e;
    EXPECT_FALSE(read_dimension(c.text, v, e)) << c.text;
    EXPECT_EQ(e.code, "INPUT");
    // Only a part of the message is looked for, so "runs past" is enough once the full wording has
    // been checked for "1,5".
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
  }
  // Blanks after the field are no text.
  float v = 0;
  AnswerError e;
  EXPECT_TRUE(read_dimension("1.2          ", v, e));
  EXPECT_EQ(v, 1.2f);
}

// These readers take the text exactly as it stands: another case, a leading blank, or a letter too
// few or too many is refused.
TEST(ReadFieldsTest, KindGradeAndName) {
  core::DeckKind kind{};
  AnswerError e;
  EXPECT_TRUE(read_kind("KEYS", kind, e));
  EXPECT_EQ(core::as_text(kind), "KEYS");
  for (const char* bad : {"deck", "DECKS", "", " DECK", "KEY"}) {
    EXPECT_FALSE(read_kind(bad, kind, e)) << bad;
  }

  std::array<char, 6> grade{};
  float Teq = 0;
  // One call fills both outputs: the grade blank-filled to its six bytes, and the Teq that belongs
  // to it.
  EXPECT_TRUE(read_grade("ZPK80", grade, Teq, e));
  EXPECT_EQ(core::as_text(grade), "ZPK80 ");
  EXPECT_EQ(Teq, 0.044f);
  for (const char* bad : {"zpk80", "ZPK81", "", "ZPK1000", " ZPK80"}) {
    EXPECT_FALSE(read_grade(bad, grade, Teq, e)) << bad;
  }

  std::array<char, 20> name{};
  EXPECT_TRUE(read_name("DP-75", name, e));
  EXPECT_EQ(core::as_text(name), "DP-75               ");
  EXPECT_EQ(trimmed_name(name), "DP-75");
  // The limit is inclusive: 20 bytes fill the name exactly, and the 21st is refused.
  EXPECT_TRUE(read_name(std::string(20, 'N'), name, e));
  EXPECT_FALSE(read_name(std::string(21, 'N'), name, e));
  EXPECT_FALSE(read_name("a\tb", name, e));
  // The length 3 is given because a plain literal would end at the NUL and test only "a".
  EXPECT_FALSE(read_name(std::string("a\0b", 3), name, e));
}

// Each of the four kana takes two bytes in code page 932, so the name is eight bytes there. Every
// failure is reported by the return value; the output is not looked at afterwards.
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
  // Decoded carelessly, C0 AF would be "/" in two bytes, ED A0 80 would be U+D800 and F4 90 80 80
  // would be U+110000. The last case is the first two of the three bytes of "サ".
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

// Control bytes become \x and two upper-case hex digits, which keeps a line break out of the
// message. A long text is cut to its first 40 characters, followed by three dots.
TEST(QuotedTest, MessagesStayOnOneLine) {
  EXPECT_EQ(quoted_text("1..2"), "'1..2'");
  EXPECT_EQ(quoted_text("1\n2\r"), "'1\\x0A2\\x0D'");
  EXPECT_EQ(quoted_text(std::string("a\0", 2)), "'a\\x00'");
  EXPECT_EQ(quoted_text(std::string(50, 'x')),
            "'" + std::string(40, 'x') + "...'");
}

// A whole number gets no decimal point, and -0 keeps its sign, since without it the text would
// read back as other bits.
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
  // The fixed seed gives the same floats in each run, so a failure can be repeated.
  std::mt19937 random(15);
  // Drawing bit patterns rather than values spreads the floats over all exponents; a uniform draw
  // of values would give hardly any small ones.
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t b = bits(random);
    float v;
    std::memcpy(&v, &b, sizeof v);
    // Infinities and NaNs, about one pattern in 256, have no digits to compare.
    if (!std::isfinite(v)) continue;
    const std::string text = shortest_text(v);
    EXPECT_TRUE(same_bits(std::strtof(text.c_str(), nullptr), v)) << text;
    char reference[40];
    // Nine significant digits are enough for any finite float, so the loop ends with a reference
    // that reads back, and the first that does has the fewest digits.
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
    // A whole number written out in full has digits that the rounded reference lacks (13341807616
    // against 13341808), so only its length is checked.
    if (text.find_first_of(".e") == std::string::npos) continue;
    // The same digits; the exponent may be spelled otherwise.
    const auto significant = [](const std::string& s) {
      // Collects the digits without sign, point, exponent, leading zeros and trailing zeros: both
      // 0.044 and 4.4e-02 give "44".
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
}  // namespace deck_io

/*
 * Checks how a typed line becomes an integer, a real or a text of fixed width, and which code a
 * bad answer gives. Most cases go through take, which runs one line through a script source, an
 * input buffer and take_field. Texts wider than the fields go straight to convert_integer and
 * convert_real, which shows the conversion rules without the cut at the field's edge.
 */
#include "legacy/runtime/answer_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "legacy/runtime/script_source.h"
#include "text/number_text.h"

namespace runtime {
namespace {

using text::convert_integer;
using text::convert_real;

// The result of one field taken from the first line of `input`, and what is
// left for the next answer.
struct Taken {
  IoCode code;
  std::int32_t integer = 0;
  float real = 0;
  std::string text;
};

Taken take(const Field& field, const std::string& input) {
  ScriptSource source = ScriptSource::file(input);
  InputBuffer buffer(source, InputKind::kFile);
  Taken t{IoCode::kNone, 0, 0, {}};
  // The type of the target selects the take_field overload, so the target has to agree with the
  // kind of the field.
  if (field.kind == FieldKind::kInteger) {
    t.code = take_field(buffer, field, t.integer);
  } else if (field.kind == FieldKind::kReal) {
    t.code = take_field(buffer, field, t.real);
  } else {
    // The text starts as question marks, not blanks, so that a byte take_field leaves unwritten
    // shows up. For "DE" in a four-byte field the two filling blanks must really have been stored.
    t.text.assign(static_cast<std::size_t>(field.width), '?');
    t.code = take_field(buffer, field, std::span<char>(t.text));
  }
  return t;
}

// The field sees two bytes at most: "123" gives 12, and in "1 a" the letter lies beyond the edge
// and does no harm. A sign or an empty line without digits reads as 0.
TEST(IntegerFieldTest, Answers) {
  struct Case {
    const char* typed;
    std::int32_t value;
  };
  // clang-format off
  const Case cases[] = {
      {"3\n", 3},   {" 3\n", 3},  {"3 \n", 3},  {"03\n", 3},  {"+3\n", 3},
      {"  3\n", 0},            // the two-byte field holds only the blanks
      {"\n", 0},    {"-\n", 0},   {"-1\n", -1}, {"123\n", 12},
      {"1,3\n", 1},            // the comma ends the field
      {"#3\n", 3},             // a bare # is base 16
      {"\t3\n", 3}, {"1\r\n", 1}, {"00\n", 0}, {"1 a\n", 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Taken t = take(kI2, c.typed);
    EXPECT_EQ(t.code, IoCode::kNone) << c.typed;
    EXPECT_EQ(t.integer, c.value) << c.typed;
  }
}

// The code tells what was wrong: F6101 a byte that is no digit of the base, F6302 a second #,
// F6303 a base out of range. "1#" fails on its base although no digits follow it.
TEST(IntegerFieldTest, Failures) {
  struct Case {
    const char* typed;
    IoCode code;
  };
  // clang-format off
  const Case cases[] = {
      {"a\n", IoCode::F6101},  {"1a\n", IoCode::F6101},
      {"1.\n", IoCode::F6101}, {"１\n", IoCode::F6101},  // a full-width digit
      {"1-\n", IoCode::F6101}, {"##\n", IoCode::F6302},
      {"1#\n", IoCode::F6303},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(take(kI2, c.typed).code, c.code) << c.typed;
  }
}

// Calls the converter directly, because two bytes cannot hold these texts. Bases 2 and 36 are
// accepted, 1 and 37 refused, and letters serve as digits from 10 up: 36#zz is 35 * 36 + 35 =
// 1295. A sign goes before the base, so -#10 is -16.
TEST(IntegerFieldTest, WideTexts) {
  struct Case {
    const char* text;
    IoCode code;
    std::int32_t value;
  };
  // clang-format off
  const Case cases[] = {
      {"2147483647", IoCode::kNone, 2147483647},
      {"2147483648", IoCode::F6100, 0},
      {"-2147483647", IoCode::kNone, -2147483647},
      {"16#FF", IoCode::kNone, 255},   {"2#101", IoCode::kNone, 5},
      {"36#zz", IoCode::kNone, 1295},  {"-#10", IoCode::kNone, -16},
      {"2#102", IoCode::F6101, 0},     {"37#1", IoCode::F6303, 0},
      {"1#1", IoCode::F6303, 0},       {"8#1#", IoCode::F6302, 0},
      {"#", IoCode::kNone, 0},         {"+", IoCode::kNone, 0},
      {"1E2", IoCode::F6101, 0},       {"", IoCode::kNone, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::int32_t v = 0;
    EXPECT_EQ(convert_integer(c.text, v), c.code) << c.text;
    // The value is compared only after success; the 0 in a failing row merely fills the column.
    if (c.code == IoCode::kNone) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// The field is ten bytes wide with no implied decimals. Blanks between digits are passed over, so
// "1 0 0" is 100, and a comma ends the number. A sign after the digits starts an exponent even
// without a letter: "2-1" is 2E-1, or 0.2. The eleven-digit text loses its last digit, and
// 1234567890 then rounds to the nearest float, 1234567936.
TEST(RealFieldTest, Answers) {
  struct Case {
    const char* typed;
    float value;
  };
  // clang-format off
  const Case cases[] = {
      {"1.6\n", 1.6f},
      {"100\n", 100.0f},  {"1 0 0\n", 100.0f}, {"100.\n", 100.0f},
      {".5\n", 0.5f},     {"0.5\n", 0.5f},     {"5E-1\n", 0.5f},
      {"5d-1\n", 0.5f},
      {"1.5E2\n", 150.0f}, {"1.5e+2\n", 150.0f}, {"1.5D2\n", 150.0f},
      {"1.5+2\n", 150.0f},
      {"2-1\n", 0.2f},
      {"12345678901\n", 1234567936.0f},  // ten bytes, rounded to float
      {"\n", 0.0f},  {"+\n", 0.0f},  {".\n", 0.0f},
      {"1,5\n", 1.0f},
      {"1E-50\n", 0.0f},
      {"-1.2\n", -1.2f}, {"75\n", 75.0f}, {"0.8\n", 0.8f},
      {"000000.001\n", 0.001f},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Taken t = take(kF10_0, c.typed);
    EXPECT_EQ(t.code, IoCode::kNone) << c.typed;
    // Exact equality is intended: the text and the literal must round to the same float, so a
    // conversion that is off by one unit in the last place fails.
    EXPECT_EQ(t.real, c.value) << c.typed;
  }
}

// A point directly after a point gives F6102, but a second point after digits gives F6103. An
// exponent that has been started needs digits. However large it is, a well-formed exponent is a
// range error, F6104, so its digits must not overflow the converter's own counter.
TEST(RealFieldTest, Failures) {
  struct Case {
    const char* typed;
    IoCode code;
  };
  // clang-format off
  const Case cases[] = {
      {"1.5.2\n", IoCode::F6103}, {"1.5E\n", IoCode::F6103},
      {"abc\n", IoCode::F6103},   {"１\n", IoCode::F6103},
      {"..5\n", IoCode::F6102},   {"1E39\n", IoCode::F6104},
      {"-1E39\n", IoCode::F6104}, {"1E400\n", IoCode::F6104},
      {"1E+\n", IoCode::F6103},   {"1-\n", IoCode::F6103},
      {"1E5X\n", IoCode::F6103},  {"1E99999999\n", IoCode::F6104},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(take(kF10_0, c.typed).code, c.code) << c.typed;
  }
}

// The range is treated unevenly: a number too small becomes zero without an error, while one too
// large is refused.
TEST(RealFieldTest, ValueIsRoundedFromTheDecimalText) {
  float v = 0;
  ASSERT_EQ(convert_real("1E-50", 0, v), IoCode::kNone);
  EXPECT_EQ(v, 0.0f);
  ASSERT_EQ(convert_real("1E-99999", 0, v), IoCode::kNone);
  EXPECT_EQ(v, 0.0f);
  // Without a typed point the last d digits are decimals.
  ASSERT_EQ(convert_real("125", 2, v), IoCode::kNone);
  EXPECT_EQ(v, 1.25f);
  ASSERT_EQ(convert_real("1.5", 2, v), IoCode::kNone);
  EXPECT_EQ(v, 1.5f);
  // The largest float is in range; the next decimal beyond it is not.
  ASSERT_EQ(convert_real("3.40282346E38", 0, v), IoCode::kNone);
  // Both spellings round to the largest float. Halfway to the next step lies near 3.40282357E38,
  // so 3.4028236E38 would round to infinity and must give F6104.
  EXPECT_EQ(v, 3.40282347e38f);
  EXPECT_EQ(convert_real("3.4028236E38", 0, v), IoCode::F6104);
}

// Text is stored as typed: case, leading blanks, commas and tabs are kept, whereas a comma ends a
// number. Longer answers are cut at the width and shorter ones filled with blanks on the right.
TEST(TextFieldTest, Answers) {
  struct Case {
    Field field;
    const char* typed;
    const char* stored;
  };
  // clang-format off
  const Case cases[] = {
      {kA4, "DECK\n", "DECK"},  {kA4, "DECKS\n", "DECK"},
      {kA4, "deck\n", "deck"},  {kA4, " DECK\n", " DEC"},
      {kA4, "DE\n", "DE  "},    {kA4, "\n", "    "},
      {kA4, "a,\tb\n", "a,\tb"},
      {kA6, "ZPK80\n", "ZPK80 "},
      {kA20, "ABCDEFGHIJKLMNOPQRSTUVWXY\n", "ABCDEFGHIJKLMNOPQRST"},
      {kA4, "DE\r\n", "DE  "},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Taken t = take(c.field, c.typed);
    EXPECT_EQ(t.code, IoCode::kNone) << c.typed;
    EXPECT_EQ(t.text, c.stored) << c.typed;
  }
}

TEST(TextFieldTest, FieldEdgeSplitsAFullWidthCharacter) {
  // Nineteen bytes and then a two-byte character: its first byte ends the
  // name, its second is ignored with the rest of the line.
  const std::string typed = std::string(19, 'x') + "デ\n";
  const Taken t = take(kA20, typed);
  EXPECT_EQ(t.text, std::string(19, 'x') + "デ"[0]);
}

// When the field is wider than the target, the last bytes are kept: 6 - 4 = 2 bytes are skipped,
// leaving "CDEF".
TEST(TextFieldTest, WiderFieldPassesOverItsFirstBytes) {
  ScriptSource source = ScriptSource::file("ABCDEF\n");
  InputBuffer buffer(source, InputKind::kFile);
  char target[4];
  ASSERT_EQ(take_field(buffer, Field{FieldKind::kText, 6}, target),
            IoCode::kNone);
  // The target has no terminating null, so the length must be given.
  EXPECT_EQ(std::string(target, 4), "CDEF");
}

}  // namespace
}  // namespace runtime

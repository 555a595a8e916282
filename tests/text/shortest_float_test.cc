#include "text/shortest_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace text {
namespace {

constexpr char kMark = '#';

// The text written over marked room, or a note of a byte written past the
// room.
std::string shortest(float value) {
  char room[kShortestFloatRoom + 8];
  std::memset(room, kMark, sizeof room);
  const char* end = write_shortest(room, value);
  for (std::size_t i = kShortestFloatRoom; i < sizeof room; ++i) {
    if (room[i] != kMark) return "a byte written past the room";
  }
  return std::string(static_cast<const char*>(room), end);
}

std::string standard(float value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Compares the two for the floats of bit patterns from, from + step, ...,
// up to `to`; at most one failure is reported.
void compare_range(std::uint32_t from, std::uint32_t to, std::uint32_t step) {
  for (std::uint64_t b = from; b <= to; b += step) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(b));
    const std::string mine = shortest(f);
    if (mine != standard(f)) {
      ADD_FAILURE() << "bits 0x" << std::hex << b << ": " << mine
                    << ", std::to_chars " << standard(f);
      return;
    }
  }
}

struct Case {
  float value;
  const char* text;
};

// The rules by example: fixed notation unless scientific is shorter, the
// exact value of a whole number, the sign of a zero.
TEST(ShortestFloatTest, Examples) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // clang-format off
  const Case cases[] = {
      {30.8241f,    "30.8241"},      {600.0f,      "600"},
      {0.044f,      "0.044"},        {1.2f,        "1.2"},
      {0.0f,        "0"},            {-0.0f,       "-0"},
      {-75.0f,      "-75"},          {0.1f,        "0.1"},
      {0.001f,      "0.001"},        {0.0001f,     "1e-04"},
      {0.00012f,    "0.00012"},      {1e-7f,       "1e-07"},
      {1.5e-7f,     "1.5e-07"},      {10000.0f,    "10000"},
      {100000.0f,   "1e+05"},        {120000.0f,   "120000"},
      {1e10f,       "1e+10"},        {123456792.0f, "123456792"},
      // As short as the shortest digits' 33554450, and exact.
      {33554448.0f, "33554448"},     {16777216.0f, "16777216"},
      {3.4028235e38f, "3.4028235e+38"},
      {1.1754944e-38f, "1.1754944e-38"},
      {1e-45f,      "1e-45"},        {-1.5e-10f,   "-1.5e-10"},
      {kInf,        "inf"},          {-kInf,       "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(shortest(c.value), c.text) << c.text;
  }
}

// The text std::to_chars writes, for floats of every kind: every float
// from 1 to 2 with a stride, the subnormals, a stride over all bit
// patterns, and the neighbours of every power of two and of ten (where the
// rounding interval is uneven, and the digits change in number).
TEST(ShortestFloatTest, SameTextAsTheStandardLibrary) {
  compare_range(0x3F800000, 0x3FFFFFFF, 7);  // [1, 2)
  compare_range(0x00000000, 0x007FFFFF, 61);
  compare_range(0x00000000, 0xFFFFFFFF, 4099);
  for (std::uint32_t exponent = 1; exponent < 255; ++exponent) {
    const std::uint32_t power = exponent << 23;
    compare_range(power - 3, power + 3, 1);
    compare_range((power - 3) | 0x80000000, (power + 3) | 0x80000000, 1);
  }
  for (int e = -45; e <= 38; ++e) {
    const float p = std::strtof(("1e" + std::to_string(e)).c_str(), nullptr);
    const auto bits = std::bit_cast<std::uint32_t>(p);
    compare_range(bits - 4, bits + 4, 1);
  }
  // The whole numbers where fixed notation still wins, up to 10^13.
  compare_range(0x4B800000, 0x4B800000 + 100000, 1);  // 2^24 on
  compare_range(0x55000000, 0x55100000, 3);           // near 8.8e12
}

// Decimals as an engineer types them, 0.001 to 99.999: a float holds
// every decimal of five significant digits, so each one's shortest text is
// the decimal itself, without trailing zeros ("12.3", not "12.300"); and
// the same with a sign.  Then whole numbers up to 2^24, which are their
// own shortest digits.
TEST(ShortestFloatTest, TypedDecimalsAreWrittenAsTyped) {
  int failures = 0;
  for (int thousandths = 1; thousandths < 100000 && failures < 3;
       ++thousandths) {
    std::string fraction = std::to_string(1000 + thousandths % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string typed = std::to_string(thousandths / 1000);
    if (!fraction.empty()) typed += "." + fraction;
    const float f = std::strtof(typed.c_str(), nullptr);
    if (shortest(f) != typed || shortest(-f) != "-" + typed) {
      ADD_FAILURE() << typed << ": " << shortest(f) << ", " << shortest(-f);
      ++failures;
    }
  }
  for (std::uint32_t n = 1; n <= (1U << 24) && failures < 3; n += 251) {
    const std::string typed = std::to_string(n);
    if (shortest(static_cast<float>(n)) != typed) {
      ADD_FAILURE() << typed << ": " << shortest(static_cast<float>(n));
      ++failures;
    }
  }
}

}  // namespace
}  // namespace text

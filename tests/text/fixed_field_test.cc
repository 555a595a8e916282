#include "text/fixed_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace text {
namespace {

// The field; written over other bytes it must come out the same, every one
// of its bytes stored.
std::string fixed(float v, int w, int d) {
  char zeros[kMaxFieldWidth] = {};
  const std::string field(zeros, format_fixed(v, w, d, zeros));
  char marks[kMaxFieldWidth];
  std::memset(marks, '#', sizeof marks);
  const std::size_t n = format_fixed(v, w, d, marks);
  if (std::string(marks, n) != field) {
    return "over other bytes: '" + std::string(marks, n) + "'";
  }
  return field;
}

struct Case {
  float value;
  int w, d;
  const char* field;
};

// The examples of the field rules, row by row.
TEST(FixedFieldTest, Examples) {
  // clang-format off
  const Case cases[] = {
      {0.8f,       6, 2, "   .80"},
      {0.0f,       8, 4, "   .0000"},
      {-0.0f,      8, 4, "   .0000"},
      {-0.5f,      6, 2, "  -.50"},
      {-0.00004f,  8, 4, "   .0000"},   // shows zero: no sign
      {0.00006f,   8, 4, "   .0001"},
      {0.99996f,   8, 4, "  1.0000"},
      {0.125f,     6, 2, "   .13"},     // exact tie, away from zero
      {99.995f,    6, 2, "100.00"},     // in reality 99.99500274658...
      {123.45678f, 9, 4, " 123.4568"},
      {1234.5678f, 9, 4, "1234.5680"},  // the eighth digit is written as 0
      {45.0f,      8, 5, "45.00000"},
      {-1.23456f,  8, 5, "-1.23456"},
      {-123.456f,  6, 2, "******"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(fixed(c.value, c.w, c.d), c.field)
        << c.value << " in F" << c.w << "." << c.d;
  }
}

TEST(FixedFieldTest, ZeroDecimalsAndCarries) {
  // clang-format off
  const Case cases[] = {
      {0.0f,       5, 0, "   0."},
      {0.4f,       5, 0, "   0."},   // rounds to nothing: the lone zero
      {0.6f,       5, 0, "   1."},   // the carry runs out of digits
      {-0.6f,      5, 0, "  -1."},
      {-0.4f,      5, 0, "   0."},
      {9.5f,       4, 0, " 10."},
      {999.9999f,  8, 3, "1000.000"},
      {-0.125f,    6, 2, "  -.13"},
      {0.005f,     5, 2, "  .00"},   // in reality 0.004999999888241291
      {0.015f,     5, 2, "  .01"},   // in reality 0.014999999664723873
      {1.0f,       3, 2, "***"},     // "1.00" needs 4 bytes
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(fixed(c.value, c.w, c.d), c.field)
        << c.value << " in F" << c.w << "." << c.d;
  }
}

TEST(FixedFieldTest, ExactFillAndOverflow) {
  EXPECT_EQ(fixed(-99.99f, 6, 2), "-99.99");
  EXPECT_EQ(fixed(-100.0f, 6, 2), "******");
  EXPECT_EQ(fixed(3.4028235e38f, 8, 4), "********");
  EXPECT_EQ(fixed(1e-30f, 8, 4), "   .0000");
  // Seven significant digits, then zeros.
  EXPECT_EQ(fixed(123456789.0f, 14, 2), "  123456800.00");
  // Wide fields are blank in every byte before the text.
  EXPECT_EQ(fixed(1.5f, 60, 2), std::string(56, ' ') + "1.50");
  EXPECT_EQ(fixed(0.0f, 75, 0), std::string(73, ' ') + "0.");
  EXPECT_EQ(fixed(-2.25f, 132, 7), std::string(122, ' ') + "-2.2500000");
  // No digits to show.
  EXPECT_EQ(fixed(INFINITY, 8, 4), "********");
  EXPECT_EQ(fixed(-INFINITY, 5, 0), "*****");
  EXPECT_EQ(fixed(NAN, 9, 4), "*********");
}

// Reference: the exact decimal value of the float (printf is exact in
// glibc), cut to 16 digits, then to 7 significant or d decimals, half away
// from zero, by decimal string arithmetic.
std::string reference(float v, int w, int d) {
  char exact[128];
  std::snprintf(exact, sizeof exact, "%.15e",
                static_cast<double>(std::fabs(v)));
  std::string digits;
  for (const char* p = exact; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  int e = std::atoi(std::strchr(exact, 'e') + 1) + 1;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (v == 0) {
    digits = "0";
    e = 0;
  }
  int keep = std::min(d + e, 7);
  bool zero = e < -d;
  if (!zero) {
    if (keep < 0) keep = 0;
    if (static_cast<int>(digits.size()) > keep) {
      const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
      digits.resize(static_cast<std::size_t>(keep));
      if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
          digits[static_cast<std::size_t>(i--)] = '0';
        }
        if (i < 0) {
          digits.insert(digits.begin(), '1');
          ++e;
        } else {
          ++digits[static_cast<std::size_t>(i)];
        }
      } else if (digits.find_first_not_of('0') == std::string::npos) {
        zero = true;
      }
    }
  }
  // Lay the digits out as integer part and d decimals.
  std::string integer, fraction;
  if (zero) {
    fraction.assign(static_cast<std::size_t>(d), '0');
  } else {
    std::string all = digits;
    if (e >= 0) {
      if (static_cast<int>(all.size()) < e + d) {
        all.append(static_cast<std::size_t>(e + d) - all.size(), '0');
      }
      integer = all.substr(0, static_cast<std::size_t>(e));
      fraction =
          all.substr(static_cast<std::size_t>(e), static_cast<std::size_t>(d));
    } else {
      fraction.assign(static_cast<std::size_t>(-e), '0');
      fraction += all;
      fraction.resize(static_cast<std::size_t>(d), '0');
    }
  }
  if (integer.empty() && d == 0) integer = "0";
  std::string text = (v < 0 && !zero ? "-" : "") + integer + "." + fraction;
  if (static_cast<int>(text.size()) > w)
    return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

TEST(FixedFieldTest, AgreesWithDecimalReference) {
  unsigned state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return state;
  };
  const int fields[][2] = {{6, 2}, {7, 2}, {8, 4},  {9, 4},  {8, 5}, {7, 3},
                           {8, 3}, {5, 0}, {12, 6}, {16, 7}, {20, 9}};
  for (int i = 0; i < 200000; ++i) {
    const unsigned bits = next();
    // Mostly values of the sizes a report prints, some anywhere.
    float v;
    if (i % 4 == 0) {
      std::memcpy(&v, &bits, sizeof v);
      if (!std::isfinite(v)) continue;
    } else {
      // Down to 10^-9, up to 10^8 (past the seven-digit boundary).
      v = static_cast<float>(static_cast<int>(bits % 2000000u) - 1000000) /
          std::pow(10.0f, static_cast<float>(next() % 16) - 2.0f);
    }
    for (const auto& f : fields) {
      ASSERT_EQ(fixed(v, f[0], f[1]), reference(v, f[0], f[1]))
          << "value " << v << " in F" << f[0] << "." << f[1];
    }
  }
}

}  // namespace
}  // namespace text

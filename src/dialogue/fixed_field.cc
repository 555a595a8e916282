#include "dialogue/fixed_field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace dialogue {
namespace {

constexpr int kExpansionDigits = 16;  // significant digits of the expansion
constexpr int kShownDigits = 7;       // significant digits a field shows

// |v| as 0.D x 10^E: D the correctly rounded 16-digit expansion without
// trailing zeros (d1 != 0), or "0" with E = 0 for zero.
struct Decimal {
  char digits[kExpansionDigits + 2];  // + carry digit, NUL
  int count;
  int exponent;
};

Decimal expand(float v) {
  Decimal d{};
  if (v == 0) {
    d.digits[0] = '0';
    d.count = 1;
    d.exponent = 0;
    return d;
  }
  // "d.ddddddddddddddde+XX": std::to_chars gives the exact binary value
  // correctly rounded to the requested digits.
  char text[40];
  const auto [end, ec] =
      std::to_chars(text, text + sizeof text, static_cast<double>(std::fabs(v)),
                    std::chars_format::scientific, kExpansionDigits - 1);
  (void)ec;  // 40 bytes always hold 16 digits and the exponent
  int n = 0;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits[n++] = *p;
  }
  while (n > 1 && d.digits[n - 1] == '0') --n;
  d.count = n;
  int exponent = 0;
  std::from_chars(p + 2, end, exponent);  // past "e+" or "e-"
  d.exponent = (p[1] == '-' ? -exponent : exponent) + 1;
  return d;
}

// Right-aligns the text in w bytes, or fills them with asterisks when it
// does not fit.
std::size_t place_in_field(const char* text, std::size_t len, std::size_t width,
                           std::span<char> out) {
  if (len > width) {
    std::fill_n(out.begin(), width, '*');
  } else {
    std::fill_n(out.begin(), width - len, ' ');
    std::copy_n(text, len, out.begin() + static_cast<long>(width - len));
  }
  return width;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
constexpr std::uint64_t kIntegerPowersOfTen[] = {
    1,           10,           100,           1000,           10000,
    100000,      1000000,      10000000,      100000000,      1000000000,
    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};

// |v| * 10^j rounded half away from zero.  Both |v| * 10^j and twice it
// are exact in a double for j <= 7 (24 + 17 significant bits, below 2^62),
// and floor(2x) = 2 floor(x) + 1 exactly when x's fraction is at least one
// half, so (floor(2x) + 1) / 2 is the rounded value.
std::uint64_t round_scaled(double magnitude, int j) {
  const double twice = magnitude * kPowersOfTen[j] * 2;
  return (static_cast<std::uint64_t>(static_cast<std::int64_t>(twice)) + 1) >>
         1;
}

// "00" to "99": two digits a step.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the last `count` digits of n before `end`, leading zeros included;
// returns where they start and leaves in n the digits before them.
char* put_digits(char* end, std::uint64_t& n, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * (n % 100)], 2);
    n /= 100;
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return end;
}

constexpr std::size_t kBlankRow = 32;
constexpr auto kBlanks = [] {
  std::array<char, kBlankRow> blanks{};
  blanks.fill(' ');
  return blanks;
}();

// Fills n <= 32 bytes with blanks by two overlapping fixed-size copies.
void blank_short(char* to, std::size_t n) {
  const char* from = kBlanks.data();
  if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = ' ';
  }
}

// The bytes of the text: the sign, the integer digits, the point, the
// decimals.
std::size_t text_length(bool minus, int whole_digits, int d) {
  return (minus ? 1U : 0U) + static_cast<std::size_t>(whole_digits) + 1 +
         static_cast<std::size_t>(d);
}

// The integer digits a text shows of a value with `digits` digits in units
// of 10^-d: none before the point, but the lone '0' of a zero with no
// decimals.
int integer_digits(int digits, int d) {
  return digits > d ? digits - d : (d == 0 ? 1 : 0);
}

// The number of decimal digits of n > 0.
int digit_count(std::uint64_t n) {
  // bit_width * 1233 / 4096 is floor(log10(2^bit_width)), at most one low.
  const int guess = static_cast<int>((std::bit_width(n) * 1233) >> 12);
  return guess + (n >= kIntegerPowersOfTen[guess] ? 1 : 0);
}

// The four decimal digits of every n < 10^4 as ASCII bytes, the first digit
// in the lowest byte (memory order), leading zeros included.
constexpr auto kFourDigits = [] {
  std::array<std::uint32_t, 10000> table{};
  for (std::uint32_t n = 0; n < 10000; ++n) {
    table[n] = (0x30 + n / 1000) | (0x30 + n / 100 % 10) << 8 |
               (0x30 + n / 10 % 10) << 16 | (0x30 + n % 10) << 24;
  }
  return table;
}();

// The eight decimal digits of n < 10^8, in the same order.
std::uint64_t eight_digits(std::uint64_t n) {
  const std::uint64_t high = n / 10000;
  return kFourDigits[high] | std::uint64_t{kFourDigits[n - high * 10000]} << 32;
}

// Of eight bytes, those from byte i on (byte i is bits 8i to 8i + 7).
constexpr std::uint64_t kFromByte[] = {~0ULL,       ~0ULL << 8,  ~0ULL << 16,
                                       ~0ULL << 24, ~0ULL << 32, ~0ULL << 40,
                                       ~0ULL << 48, ~0ULL << 56, 0};
constexpr std::uint64_t kEightBlanks = 0x2020202020202020U;

// Writes the first w < 8 bytes of the image by overlapping stores.
void store_first(char* to, std::uint64_t image, std::size_t w) {
  if (w >= 4) {
    const auto head = static_cast<std::uint32_t>(image);
    const auto tail = static_cast<std::uint32_t>(image >> (8 * (w - 4)));
    std::memcpy(to, &head, 4);
    std::memcpy(to + w - 4, &tail, 4);
  } else {
    for (std::size_t i = 0; i < w; ++i) {
      to[i] = static_cast<char>(image >> (8 * i));
    }
  }
}

// The text longer than 8 bytes, right-aligned in the field from its end.
[[gnu::noinline]] void write_long_text(char* field, std::size_t width,
                                       std::uint64_t units, int d,
                                       int whole_digits, bool minus) {
  if (width <= kBlankRow) {
    blank_short(field, width);
  } else {
    std::fill_n(field, width, ' ');
  }
  std::uint64_t rest = units;
  char* p = put_digits(field + width, rest, d);
  *--p = '.';
  p = put_digits(p, rest, whole_digits);
  if (minus) *--p = '-';
}

// The text of at most 8 bytes for the eight digits `all` of a value below
// 10^7 with d decimals, its first text byte at `first`, right-aligned in
// eight bytes: blanks, the sign, the integer digits, the point at byte
// 7 - d, the decimals.
std::uint64_t short_text(std::uint64_t all, int d, int first, bool minus) {
  const int point = 7 - d;
  std::uint64_t text = (all & kFromByte[point + 1]) |
                       ((all >> 8) & kFromByte[first] & ~kFromByte[point]) |
                       std::uint64_t{'.'} << (8 * point) |
                       (kEightBlanks & ~kFromByte[first]);
  if (minus) text ^= std::uint64_t{' ' ^ '-'} << (8 * (first - 1));
  return text;
}

// The field for |v| < 10^7 and d <= 7, by exact integer rounding.  It
// equals the digit-string rule: a float's scaled value has too few
// significant bits to come within the 16-digit expansion's rounding of a
// half-way point, so rounding the exact value rounds the same way.
std::size_t format_small(float v, int d, std::size_t width, std::span<char> out,
                         char* copy) {
  const double magnitude = std::fabs(static_cast<double>(v));
  std::uint64_t units;  // the shown value in units of 10^-d, below 10^15
  if (magnitude < kPowersOfTen[kShownDigits - d]) {
    units = round_scaled(magnitude, d);  // at most 7 digits: all shown
  } else {
    int k = kShownDigits - d;  // integer digits, at least 8 - d
    while (k < kShownDigits && magnitude >= kPowersOfTen[k]) ++k;
    // Seven significant digits, then zeros down to the last decimal.
    units = round_scaled(magnitude, kShownDigits - k) *
            kIntegerPowersOfTen[d + k - kShownDigits];
  }
  // The text: the sign, the integer digits (or the lone '0' of a zero with
  // no decimals), the point, the decimals; right-aligned after blanks.
  const bool minus = v < 0 && units != 0;
  char* const field = out.data();
  // No byte written is read back: a short text is built in a register, a
  // long one written in place from the end.
  if (units < 100000000) {
    // The digits of units and, from their leading zeros, their count.
    const std::uint64_t all = eight_digits(units);
    const int digits =
        8 - (std::countr_zero(all ^ 0x3030303030303030U) >> 3);  // 0 for 0
    const int whole_digits = integer_digits(digits, d);
    const auto len = text_length(minus, whole_digits, d);
    if (len <= 8 && len <= width) {
      const std::uint64_t text =
          short_text(all, d, 7 - d - whole_digits, minus);
      for (char* to : {field, copy}) {
        if (to == nullptr) break;
        if (width >= 8) {
          blank_short(to, width - 8);
          std::memcpy(to + width - 8, &text, 8);
        } else {
          store_first(to, text >> (8 * (8 - width)), width);
        }
      }
      return width;
    }
  }
  const int digits = units == 0 ? 1 : digit_count(units);
  const int whole_digits = integer_digits(digits, d);
  const auto len = text_length(minus, whole_digits, d);
  if (len > width) {
    std::fill_n(field, width, '*');
  } else {
    write_long_text(field, width, units, d, whole_digits, minus);
  }
  if (copy != nullptr) std::memcpy(copy, field, width);
  return width;
}

[[gnu::noinline]] std::size_t format_by_digit_string(float v, int w, int d,
                                                     std::span<char> out);

}  // namespace

std::size_t format_fixed(float v, int w, int d, std::span<char> out,
                         char* copy) {
  const std::size_t width = static_cast<std::size_t>(w);
  if (d <= kShownDigits && std::fabs(v) < 1e7f) [[likely]] {
    return format_small(v, d, width, out, copy);
  }
  format_by_digit_string(v, w, d, out);
  if (copy != nullptr) std::memcpy(copy, out.data(), width);
  return width;
}

namespace {

// Any field, from the 16-digit expansion.
std::size_t format_by_digit_string(float v, int w, int d, std::span<char> out) {
  const std::size_t width = static_cast<std::size_t>(w);
  Decimal D = expand(v);
  int k = v == 0 ? 0 : D.exponent;
  int n = d + k;
  bool shows_zero = D.exponent < -d;
  if (!shows_zero) {
    const int m = std::min(n, kShownDigits);
    if (D.count > m) {
      if (D.digits[m] >= '5') {
        int i = m - 1;
        while (i >= 0 && D.digits[i] == '9') D.digits[i--] = '0';
        if (i >= 0) {
          ++D.digits[i];
          D.count = m;
        } else {  // the carry ran out of digits: 1 followed by m zeros
          D.digits[0] = '1';
          D.count = 1;
          ++k;
          ++n;
        }
      } else if (m == 0) {
        shows_zero = true;
      } else {
        D.count = m;
      }
    }
  }
  if (shows_zero) {
    k = -d;
    n = 0;
  }

  // sign, ['0'], first k digits, '.', -k zeros, remaining digits
  char text[kMaxFieldWidth * 2 + 8];
  std::size_t len = 0;
  const std::size_t room = sizeof text;
  int next_digit = 0;
  auto put_digit = [&] {
    text[len++] = next_digit < D.count ? D.digits[next_digit] : '0';
    ++next_digit;
  };
  if (v < 0 && !shows_zero) text[len++] = '-';
  if (k == 0 && n == 0) text[len++] = '0';
  for (int i = 0; i < k && len < room - 2; ++i) put_digit();
  text[len++] = '.';
  for (int i = 0; i < -k && len < room - 1; ++i) text[len++] = '0';
  for (int i = 0; i < n - std::max(k, 0) && len < room - 1; ++i) put_digit();

  return place_in_field(text, len, width, out);
}

}  // namespace
}  // namespace dialogue

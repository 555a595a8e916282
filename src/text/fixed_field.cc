#include "text/fixed_field.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace text {
namespace {

constexpr int kExpansionDigits = 16;  // significant digits of the expansion
constexpr int kShownDigits = FixedField::kShownDigits;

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
constexpr const auto& kIntegerPowersOfTen = FixedField::kIntegerPowersOfTen;

// |v| * 10^j rounded half away from zero.  Both |v| * 10^j and twice it
// are exact in a double for j <= 7 (24 + 17 significant bits, below 2^62),
// and floor(2x) = 2 floor(x) + 1 exactly when x's fraction is at least one
// half, so (floor(2x) + 1) / 2 is the rounded value.
std::uint64_t round_scaled(double magnitude, int j) {
  const double twice = magnitude * kPowersOfTen[j] * 2;
  return (static_cast<std::uint64_t>(static_cast<std::int64_t>(twice)) + 1) >>
         1;
}

// Writes the last `count` digits of n before `end`, leading zeros included;
// returns where they start and leaves in n the digits before them.
char* put_digits(char* end, std::uint64_t& n, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    const auto pair =
        static_cast<std::uint16_t>(kDigitPairs[n % 100] | 0x3030);  // ASCII
    std::memcpy(end, &pair, 2);
    n /= 100;
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return end;
}

// The number of decimal digits of n > 0.
int digit_count(std::uint64_t n) {
  // bit_width * 1233 / 4096 is floor(log10(2^bit_width)), at most one low.
  const int guess = static_cast<int>((std::bit_width(n) * 1233) >> 12);
  return guess + (n >= kIntegerPowersOfTen[guess] ? 1 : 0);
}

// The field for |v| < 10^7 and d <= 7, by exact integer rounding (see
// FixedField::write_short), its text written from the end.
void format_small(float v, int d, std::size_t width, char* field) {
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
  // The sign, the integer digits (or the lone '0' of a zero with no
  // decimals), the point, the decimals; right-aligned after blanks.
  const bool minus = v < 0 && units != 0;
  const int digits = units == 0 ? 1 : digit_count(units);
  const int whole_digits = digits > d ? digits - d : (d == 0 ? 1 : 0);
  const std::size_t length = (minus ? 1U : 0U) +
                             static_cast<std::size_t>(whole_digits) + 1 +
                             static_cast<std::size_t>(d);
  if (length > width) {
    std::fill_n(field, width, '*');
    return;
  }
  std::fill_n(field, width, ' ');
  char* p = put_digits(field + width, units, d);
  *--p = '.';
  p = put_digits(p, units, whole_digits);
  if (minus) *--p = '-';
}

void format_by_digit_string(float v, int w, int d, std::span<char> out);

}  // namespace

void FixedField::write_long(float v, char* out) const {
  const std::size_t width = static_cast<std::size_t>(width_);
  if (decimals_ <= kShownDigits && std::fabs(v) < 1e7f) {
    format_small(v, decimals_, width, out);
  } else if (!std::isfinite(v)) {  // no digits to show
    std::fill_n(out, width, '*');
  } else {
    format_by_digit_string(v, width_, decimals_, {out, width});
  }
}

std::size_t format_fixed(float v, int w, int d, std::span<char> out) {
  FixedField(w, d).write(v, out.data());
  return static_cast<std::size_t>(w);
}

namespace {

// Any field, from the 16-digit expansion.
void format_by_digit_string(float v, int w, int d, std::span<char> out) {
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

  place_in_field(text, len, width, out);
}

}  // namespace
}  // namespace text

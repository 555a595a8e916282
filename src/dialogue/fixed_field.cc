#include "dialogue/fixed_field.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
  // "d.ddddddddddddddde+XX": glibc prints the exact binary value correctly
  // rounded to the requested digits.
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", kExpansionDigits - 1,
                static_cast<double>(std::fabs(v)));
  int n = 0;
  for (const char* p = text; *p != 'e'; ++p) {
    if (*p != '.') d.digits[n++] = *p;
  }
  while (n > 1 && d.digits[n - 1] == '0') --n;
  d.count = n;
  d.exponent = std::atoi(std::strchr(text, 'e') + 1) + 1;
  return d;
}

}  // namespace

std::size_t format_fixed(float v, int w, int d, std::span<char> out) {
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

  if (len > width) {
    std::fill_n(out.begin(), width, '*');
  } else {
    std::fill_n(out.begin(), width - len, ' ');
    std::copy_n(text, len, out.begin() + static_cast<long>(width - len));
  }
  return width;
}

}  // namespace dialogue

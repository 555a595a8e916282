#include "text/number_text.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace text {
namespace {

constexpr std::int64_t kLargestInteger = 2147483647;
constexpr int kSignificantDigits = 18;   // digits a real value is formed from
constexpr long kExponentLimit = 100000;  // beyond any long double exponent

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

// The value of c as a digit of a based integer, or 99.
int based_digit(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 99;
}

}  // namespace

IoCode convert_integer(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && is_sign(text[0])) i = 1;
  std::int64_t v = 0;
  std::int64_t base = 10;
  bool based = false;
  bool digits_seen = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '#') {
      if (based) return IoCode::F6302;
      base = digits_seen ? v : 16;
      if (base < 2 || base > 36) return IoCode::F6303;
      based = true;
      v = 0;
      continue;
    }
    const int d = based ? based_digit(c) : (is_digit(c) ? c - '0' : 99);
    if (d >= base) return IoCode::F6101;
    v = v * base + d;
    digits_seen = true;
    if (v > kLargestInteger) return IoCode::F6100;
  }
  value = static_cast<std::int32_t>(negative ? -v : v);
  return IoCode::kNone;
}

namespace {

// 10^0 to 10^27: 5^27 < 2^63, so each is exact in extended precision.
constexpr long kExactPowers = 27;
constexpr auto kPowersOfTen = [] {
  std::array<long double, kExactPowers + 1> powers{};
  long double p = 1;
  for (long double& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// The magnitude, compared with the float range, rounded to float.
IoCode round_to_float(double magnitude, bool negative, float& value) {
  if (magnitude > static_cast<double>(FLT_MAX)) return IoCode::F6104;
  const float f = static_cast<float>(magnitude);
  value = negative ? -f : f;
  return IoCode::kNone;
}

}  // namespace

bool read_plain_decimal(std::string_view text, float& value) {
  constexpr std::size_t kPlainBytes = 10;  // a field's: below 2^64, exact
  if (text.empty() || text.size() > kPlainBytes) return false;
  std::uint64_t whole = 0;
  std::size_t point = text.size();  // where the point is, if any
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    } else if (c == '.' && point == text.size()) {
      point = i;
    } else {
      return false;
    }
  }
  const bool has_point = point != text.size();
  if (has_point && text.size() == 1) return false;  // "." alone
  // As convert_real: the digits' integer over 10^(digits after the point)
  // in extended precision (both exact), rounded to double, then to float.
  const std::size_t after = has_point ? text.size() - 1 - point : 0;
  const long double extended =
      static_cast<long double>(whole) / kPowersOfTen[after];
  value = static_cast<float>(static_cast<double>(extended));
  return true;
}

IoCode convert_real(std::string_view text, int decimals, float& value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && is_sign(text[0])) i = 1;

  // Digits with at most one decimal point among them.
  char digits[kSignificantDigits];
  int kept = 0;             // significant digits kept
  long scale = 0;           // power of ten the kept digits are short of
  bool digit_seen = false;  // any digit, zeros included
  bool point_seen = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      digit_seen = true;
      if (kept == 0 && c == '0') {
        if (point_seen) --scale;
      } else if (kept < kSignificantDigits) {
        digits[kept++] = c;
        if (point_seen) --scale;
      } else if (!point_seen) {
        ++scale;
      }
    } else if (c == '.') {
      if (point_seen) return digit_seen ? IoCode::F6103 : IoCode::F6102;
      point_seen = true;
    } else {
      break;
    }
  }
  if (!point_seen) scale -= decimals;

  // An exponent: E or D with an optional sign, or a sign alone, then digits.
  long exponent = 0;
  if (i < text.size()) {
    const char c = text[i];
    const bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    if (!letter && !is_sign(c)) return IoCode::F6103;
    ++i;
    bool exponent_negative = false;
    if (is_sign(c)) {
      exponent_negative = c == '-';
    } else if (i < text.size() && is_sign(text[i])) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    if (i == text.size()) return IoCode::F6103;
    for (; i < text.size(); ++i) {
      if (!is_digit(text[i])) return IoCode::F6103;
      exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentLimit);
    }
    if (exponent_negative) exponent = -exponent;
  }

  if (kept == 0) {
    value = negative ? -0.0f : 0.0f;
    return IoCode::kNone;
  }
  // The decimal value in extended precision, rounded to double, compared
  // with the float range, then rounded to float.
  const long power = exponent + scale;
  if (power >= -kExactPowers && power <= kExactPowers) {
    // At most 18 digits and 10^|power| are both exact in extended
    // precision, so one product or quotient is the correctly rounded value.
    std::uint64_t whole = 0;
    for (int k = 0; k < kept; ++k) {
      whole = whole * 10 + static_cast<std::uint64_t>(digits[k] - '0');
    }
    const long double ten_power =
        kPowersOfTen[static_cast<std::size_t>(power < 0 ? -power : power)];
    const long double extended =
        power < 0 ? static_cast<long double>(whole) / ten_power
                  : static_cast<long double>(whole) * ten_power;
    return round_to_float(static_cast<double>(extended), negative, value);
  }
  char literal[kSignificantDigits + 32];
  (void)std::snprintf(
      literal, sizeof literal, "%.*se%ld", kept, digits,
      std::clamp(exponent + scale, -kExponentLimit, kExponentLimit));
  return round_to_float(static_cast<double>(std::strtold(literal, nullptr)),
                        negative, value);
}

}  // namespace text

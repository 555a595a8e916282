// Fuzzes the fixed-point field Fw.d against a slow reference built on the
// float's exact decimal expansion.
//
// Input: 4 bytes of float bits (little-endian), then a width byte and a
// decimals byte: w = 1 + byte % 40, d = byte % 21.  Values that are not
// finite never reach a field and are skipped.
//
// The reference:
//   1. expands |v| exactly: every float is m * 2^e with an integer m, so its
//      decimal digits are those of m * 2^e, or of m * 5^-e with -e digits
//      after the point, computed in decimal digit strings;
//   2. rounds that expansion to 16 significant digits, half to even (an
//      exact tie is possible: 1 + 2^-16 = 1.0000152587890625 has 17);
//   3. keeps m = min(d + E, 7) digits of 0.D * 10^E, rounding half up on
//      that digit string, and writes the number R * 10^(E - m) they stand
//      for with d decimals: no '0' before the point unless d = 0, no sign on
//      a field that shows zero, asterisks when it does not fit.
// Step 3 works on the rounded number as a whole rather than placing digits
// one by one, so that it does not repeat the code it checks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "text/fixed_field.h"

namespace {

constexpr int kExpansionDigits = 16;  // significant digits of the expansion
constexpr int kShownDigits = 7;       // significant digits a field shows

// A non-negative integer as decimal digits, least significant first.
using Digits = std::vector<std::uint8_t>;

void multiply(Digits& n, int factor) {
  int carry = 0;
  for (std::uint8_t& digit : n) {
    const int product = digit * factor + carry;
    digit = static_cast<std::uint8_t>(product % 10);
    carry = product / 10;
  }
  for (; carry > 0; carry /= 10) {
    n.push_back(static_cast<std::uint8_t>(carry % 10));
  }
}

std::string to_text(const Digits& n) {
  std::string s;
  for (auto it = n.rbegin(); it != n.rend(); ++it) {
    s.push_back(static_cast<char>('0' + *it));
  }
  const std::size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "" : s.substr(first);
}

// |v| = 0.digits * 10^exponent, digits without trailing zeros and with a
// non-zero first digit; "0" and 0 for zero.
struct Decimal {
  std::string digits;
  int exponent;
};

// The exact decimal value of |v|.
Decimal exact_expansion(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t m = bits & 0x7FFFFF;
  int e = -149;  // subnormal: m * 2^-149
  if (biased != 0) {
    m |= 0x800000;
    e = biased - 150;
  }
  if (m == 0) return {"0", 0};
  Digits n;
  for (std::uint32_t rest = m; rest > 0; rest /= 10) {
    n.push_back(static_cast<std::uint8_t>(rest % 10));
  }
  int fraction_digits = 0;
  if (e >= 0) {
    for (int i = 0; i < e; ++i) multiply(n, 2);
  } else {
    for (int i = 0; i < -e; ++i) multiply(n, 5);
    fraction_digits = -e;
  }
  std::string s = to_text(n);
  const int exponent = static_cast<int>(s.size()) - fraction_digits;
  s.erase(s.find_last_not_of('0') + 1);
  return {s, exponent};
}

// Adds one to a digit string; "" + 1 is "1", "99" + 1 is "100".
std::string increment(std::string s) {
  int i = static_cast<int>(s.size()) - 1;
  while (i >= 0 && s[static_cast<std::size_t>(i)] == '9') {
    s[static_cast<std::size_t>(i--)] = '0';
  }
  if (i < 0) return "1" + s;
  ++s[static_cast<std::size_t>(i)];
  return s;
}

// The exact expansion rounded to 16 significant digits, half to even.
Decimal expansion16(float v) {
  Decimal x = exact_expansion(v);
  if (x.digits.size() <= kExpansionDigits) return x;
  std::string kept = x.digits.substr(0, kExpansionDigits);
  const std::string rest = x.digits.substr(kExpansionDigits);
  // rest has no trailing zeros, so "5" alone is an exact half.
  const bool above_half = rest[0] > '5' || (rest[0] == '5' && rest.size() > 1);
  const bool half = rest == "5";
  const bool odd = (kept.back() - '0') % 2 == 1;
  if (above_half || (half && odd)) {
    const std::string up = increment(kept);
    if (up.size() > kept.size()) ++x.exponent;  // 9999... became 1000...
    kept = up.substr(0, kExpansionDigits);
  }
  kept.erase(kept.find_last_not_of('0') + 1);
  x.digits = kept;
  return x;
}

std::string reference_field(float v, int w, int d) {
  const Decimal x = expansion16(v);
  std::string text;
  bool zero = v == 0 || x.exponent < -d;
  if (!zero) {
    const int n = d + x.exponent;  // digit positions down to the last decimal
    const int m = std::min(n, kShownDigits);
    std::string r;  // the m kept digits, rounded half up
    const std::size_t um = static_cast<std::size_t>(m);
    if (x.digits.size() <= um) {
      r = x.digits + std::string(um - x.digits.size(), '0');
    } else {
      r = x.digits.substr(0, um);
      if (x.digits[um] >= '5') r = increment(r);
    }
    r.erase(0, std::min(r.find_first_not_of('0'), r.size()));
    if (r.empty()) {
      zero = true;
    } else {
      // The shown number is r * 10^(E - m); times 10^d it is an integer.
      const std::string scaled =
          r + std::string(static_cast<std::size_t>(n - m), '0');
      const std::size_t ud = static_cast<std::size_t>(d);
      std::string whole;
      std::string fraction;
      if (scaled.size() > ud) {
        whole = scaled.substr(0, scaled.size() - ud);
        fraction = scaled.substr(scaled.size() - ud);
      } else {
        fraction = std::string(ud - scaled.size(), '0') + scaled;
      }
      if (whole.empty() && d == 0) whole = "0";
      text = (std::signbit(v) ? "-" : "") + whole + "." + fraction;
    }
  }
  if (zero) {
    text = d == 0 ? "0." : "." + std::string(static_cast<std::size_t>(d), '0');
  }
  const std::size_t width = static_cast<std::size_t>(w);
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 6) return 0;
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = bits << 8 | data[i];
  float v = 0;
  std::memcpy(&v, &bits, sizeof v);
  if (!std::isfinite(v)) return 0;
  const int w = 1 + data[4] % 40;
  const int d = data[5] % 21;

  // Exactly w bytes, so that a write past the field is caught.
  const std::size_t width = static_cast<std::size_t>(w);
  auto out = std::make_unique<char[]>(width);
  const std::size_t written =
      text::format_fixed(v, w, d, std::span<char>(out.get(), width));
  const std::string got(out.get(), width);
  const std::string expected = reference_field(v, w, d);
  if (written != width || got != expected) {
    (void)std::fprintf(stderr,
                       "F%d.%d of %.9g (bits %08x): got \"%s\" (%zu bytes), "
                       "expected \"%s\"\n",
                       w, d, static_cast<double>(v), bits, got.c_str(), written,
                       expected.c_str());
    std::abort();
  }
  return 0;
}

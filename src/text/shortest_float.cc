#include "text/shortest_float.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

// The shortest decimal is found by Raffaello Giulietti's Schubfach (2020),
// for floats: the value and the bounds of its rounding interval are scaled
// by a power of ten, chosen from the binary exponent so that the interval
// holds at most one multiple of ten and at least one integer, each with one
// 64-bit multiplication rounded to odd; the candidates are then the
// multiple of ten and the two integers beside the value.  A test compares
// every float's text with std::to_chars'.

namespace text {
namespace {

__extension__ using Uint128 = unsigned __int128;

constexpr int kMantissaBits = 23;
constexpr int kExponentBias = 127;
constexpr int kQMin = -149;  // the binary exponent of the subnormals
constexpr std::uint32_t kCMin = std::uint32_t{1} << kMantissaBits;
constexpr int kKMin = -45;  // of the powers of ten scaled by
constexpr int kKMax = 31;

// floor(q log10(2)), floor(q log10(2) + log10(3/4)) and floor(e log2(10)),
// for the exponents of floats.
constexpr int floor_log10_pow2(int q) {
  return static_cast<int>((std::int64_t{q} * 661971961083) >> 41);
}
constexpr int floor_log10_three_quarters_pow2(int q) {
  return static_cast<int>((std::int64_t{q} * 661971961083 - 274743187321) >>
                          41);
}
constexpr int floor_log2_pow10(int e) {
  return static_cast<int>((std::int64_t{e} * 913124641741) >> 38);
}

constexpr Uint128 pow5(int e) {
  Uint128 p = 1;
  while (e-- > 0) p *= 5;
  return p;
}

// floor(2^n / d), a quotient below 2^128, by long division.
constexpr Uint128 divide_power_of_two(int n, Uint128 d) {
  Uint128 quotient = 0;
  Uint128 remainder = 0;
  for (int bit = n; bit >= 0; --bit) {
    remainder = remainder << 1 | (bit == n ? 1 : 0);
    quotient <<= 1;
    if (remainder >= d) {
      remainder -= d;
      quotient |= 1;
    }
  }
  return quotient;
}

// The 63 high bits of g = floor(beta) + 1, where 10^-k = beta 2^r and
// 2^125 <= beta < 2^126.
constexpr std::uint64_t scale_of(int k) {
  const int e = -k;
  const int shift = 125 - floor_log2_pow10(e);  // beta = 10^e 2^shift
  Uint128 beta;
  if (e >= 0) {
    beta = pow5(e) << (e + shift);  // 10^e 2^shift = 5^e 2^(e + shift)
  } else {
    // 2^shift / 10^-e = 2^(shift + e) / 5^-e
    beta = divide_power_of_two(shift + e, pow5(-e));
  }
  return static_cast<std::uint64_t>((beta + 1) >> 63);
}

constexpr std::size_t kScaleCount = kKMax - kKMin + 1;
constexpr std::array<std::uint64_t, kScaleCount> scales() {
  std::array<std::uint64_t, kScaleCount> t{};
  for (std::size_t i = 0; i < kScaleCount; ++i) {
    t[i] = scale_of(kKMin + static_cast<int>(i));
  }
  return t;
}
constexpr std::array<std::uint64_t, kScaleCount> kScales = scales();

// digits * 10^exponent.
struct ShortestDecimal {
  std::uint32_t digits;
  int exponent;
};

// The high bits of g * cp, rounded to odd.
inline std::uint32_t round_to_odd(std::uint64_t g, std::uint64_t cp) {
  // (cppcheck takes the 128-bit product for a 64-bit one.)
  // cppcheck-suppress shiftTooManyBits
  const auto x = static_cast<std::uint64_t>((Uint128{g} * cp) >> 64);
  const std::uint64_t sticky = ((x & 0xFFFFFFFF) + 0xFFFFFFFF) >> 32;
  return static_cast<std::uint32_t>((x >> 31) | sticky);
}

// The shortest decimal of c 2^q, perhaps with trailing zeros.
ShortestDecimal shortest_of(int q, std::uint32_t c) {
  // The interval's bounds are cbl 2^(q-2) and cbr 2^(q-2); they read back
  // as the value when c is even.
  const std::uint32_t out = c & 1;
  const std::uint64_t cb = std::uint64_t{c} << 2;
  const std::uint64_t cbr = cb + 2;
  std::uint64_t cbl;
  int k;
  if (c != kCMin || q == kQMin) {
    cbl = cb - 2;
    k = floor_log10_pow2(q);
  } else {
    // At a power of two the float below is nearer.
    cbl = cb - 1;
    k = floor_log10_three_quarters_pow2(q);
  }
  const int h = q + floor_log2_pow10(-k) + 33;
  const std::uint64_t g = kScales[static_cast<std::size_t>(k - kKMin)] + 1;
  const std::uint32_t vb = round_to_odd(g, cb << h);
  const std::uint32_t vbl = round_to_odd(g, cbl << h);
  const std::uint32_t vbr = round_to_odd(g, cbr << h);

  const std::uint32_t s = vb >> 2;
  if (s >= 10) {
    // The one multiple of ten in the interval, if there is one: shorter
    // than s.
    const auto sp10 = static_cast<std::uint32_t>(
        10 * ((static_cast<std::uint64_t>(s) * 1717986919U) >> 34));
    const std::uint32_t tp10 = sp10 + 10;
    const bool upin = vbl + out <= sp10 << 2;
    const bool wpin = (tp10 << 2) + out <= vbr;
    if (upin != wpin) return {upin ? sp10 : tp10, k};
  }
  // The integers beside the value: the one in the interval, or the nearer
  // (a tie to the even one).
  const std::uint32_t t = s + 1;
  const bool uin = vbl + out <= s << 2;
  const bool win = (t << 2) + out <= vbr;
  if (uin != win) return {uin ? s : t, k};
  const auto cmp = static_cast<std::int64_t>(vb) - 2 * std::int64_t{s + t};
  return {cmp < 0 || (cmp == 0 && (s & 1) == 0) ? s : t, k};
}

// "00" to "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// 10^0 to 10^19.
constexpr std::array<std::uint64_t, 20> powers_of_ten() {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}
constexpr std::array<std::uint64_t, 20> kPowersOfTen = powers_of_ten();

// The count of n's decimal digits (1 for 0): log10 from the bit count,
// which is low by at most one.
int digit_count(std::uint64_t n) {
  const int guess = static_cast<int>((std::bit_width(n | 1) * 1233) >> 12);
  return guess +
         ((n | 1) >= kPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// Writes the last `count` digits of n at out, with leading zeros.
void write_digits(char* out, std::uint64_t n, int count) {
  char* p = out + count;
  while (count >= 2) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * (n % 100)], 2);
    n /= 100;
    count -= 2;
  }
  if (count == 1) *--p = static_cast<char>('0' + n % 10);
}

// Writes the nine digits of n < 10^9, with leading zeros, from a fixed-
// point n / 10^8 with 57 bits after the point: its whole part is the first
// digit, and each multiplication by 100 brings the next two before the
// point.  The multiplier is rounded up, so the error stays above 0 and,
// even after the fourth multiplication, below 0.7 of the last digits'
// unit: no digit comes out wrong.
void write_nine_digits(char* out, std::uint32_t n) {
  constexpr int kPoint = 57;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << kPoint) - 1;
  std::uint64_t y = std::uint64_t{n} * 1441151881;  // ceil(2^57 / 10^8)
  out[0] = static_cast<char>('0' + (y >> kPoint));
#pragma GCC unroll 4
  for (int i = 1; i < 9; i += 2) {
    y = (y & kFraction) * 100;
    std::memcpy(out + i, &kDigitPairs[2 * (y >> kPoint)], 2);
  }
}

// The value of a float that is a whole number below 2^64.
std::uint64_t exact_whole_number(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const int exponent_bits = static_cast<int>((bits >> kMantissaBits) & 0xFF);
  const std::uint64_t m = kCMin | (bits & (kCMin - 1));
  const int shift = exponent_bits - kExponentBias - kMantissaBits;
  return shift >= 0 ? m << shift : m >> -shift;
}

// A positive finite float's shortest decimal, digits * 10^exponent, the
// digits below 10^9 and perhaps with trailing zeros.
ShortestDecimal shortest_decimal(std::uint32_t bits) {
  const auto exponent_bits = static_cast<int>((bits >> kMantissaBits) & 0xFF);
  const std::uint32_t mantissa_bits = bits & (kCMin - 1);
  if (exponent_bits == 0) return shortest_of(kQMin, mantissa_bits);
  const int q = exponent_bits - kExponentBias - kMantissaBits;
  const std::uint32_t c = kCMin | mantissa_bits;
  // A whole number below 2^24 is its own shortest decimal.
  if (q < 0 && q > -kMantissaBits - 1) {
    const std::uint32_t whole = c >> -q;
    if (whole << -q == c) return {whole, 0};
  }
  return shortest_of(q, c);
}

}  // namespace

char* write_shortest(char* out, float value) {
  if (!std::isfinite(value)) {
    return std::to_chars(out, out + kShortestFloatBytes, value).ptr;
  }
  if (std::signbit(value)) *out++ = '-';
  const auto bits = std::bit_cast<std::uint32_t>(value) & 0x7FFFFFFF;
  if (bits == 0) {
    *out = '0';
    return out + 1;
  }
  const ShortestDecimal d = shortest_decimal(bits);
  // The nine digits, with leading zeros; the significant ones are those
  // from the first that is not 0 to the last that is not 0.  The bytes
  // after them are copied along (and written over), a fixed count at a
  // time.
  char nine[32];
  std::memset(nine, '0', sizeof nine);
  write_nine_digits(nine, d.digits);
  const int lead = 9 - digit_count(d.digits);
  int end = 9;
  while (nine[end - 1] == '0') --end;
  const char* const digits = nine + lead;
  const int length = end - lead;
  const int exponent = d.exponent + (9 - end);  // of the last digit
  const int scientific_exponent = exponent + length - 1;

  // Scientific notation, d[.ddd]e+XX, is written when it is shorter; a
  // float's exponent has two digits.
  const int scientific_bytes = length + (length > 1 ? 1 : 0) + 4;
  if (exponent >= 0) {
    if (length + exponent <= scientific_bytes) {
      // A whole number is written as printf's %.0f writes it, its exact
      // value: 33554448, not the shortest digits' 33554450 (as short, and
      // nearer).  Below 10^14, it has no more than 64 bits.
      const std::uint64_t whole = exact_whole_number(value);
      const int whole_length = digit_count(whole);
      write_digits(out, whole, whole_length);
      return out + whole_length;
    }
  } else if (scientific_exponent >= 0) {
    // ddd.ddd, never longer.
    const int whole = scientific_exponent + 1;  // at most 8
    std::memcpy(out, digits, 8);
    out[whole] = '.';
    std::memcpy(out + whole + 1, digits + whole, 8);
    return out + length + 1;
  } else if (length + 1 - scientific_exponent <= scientific_bytes) {
    // 0.000ddd: at most three zeros after the point.
    const int zeros = -scientific_exponent - 1;
    constexpr char kLeading[] = {'0', '.', '0', '0', '0'};
    std::memcpy(out, kLeading, sizeof kLeading);
    std::memcpy(out + 2 + zeros, digits, 16);
    return out + 2 + zeros + length;
  }
  char* p = out;
  *p++ = digits[0];
  if (length > 1) {
    *p++ = '.';
    std::memcpy(p, digits + 1, 8);
    p += length - 1;
  }
  *p++ = 'e';
  *p++ = scientific_exponent < 0 ? '-' : '+';
  const auto magnitude = static_cast<std::size_t>(
      scientific_exponent < 0 ? -scientific_exponent : scientific_exponent);
  std::memcpy(p, &kDigitPairs[2 * magnitude], 2);
  return p + 2;
}

void append_shortest(std::string& out, float value) {
  char digits[kShortestFloatRoom];
  const char* end = write_shortest(digits, value);
  out.append(digits, static_cast<std::size_t>(end - digits));
}

std::string shortest_text(float value) {
  std::string s;
  append_shortest(s, value);
  return s;
}

}  // namespace text

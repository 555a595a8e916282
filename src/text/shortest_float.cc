#include "text/shortest_float.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

// The shortest decimal of a float whose rounding interval is even (all but
// the powers of two and the subnormals) is found by Junekey Jeon's
// Dragonbox (2020), with one multiplication in most cases; of the others by
// Raffaello Giulietti's Schubfach (2020): the value and the bounds of its
// rounding interval are scaled by a power of ten, chosen from the binary
// exponent so that the interval holds at most one multiple of ten and at
// least one integer, each with one 64-bit multiplication rounded to odd;
// the candidates are then the multiple of ten and the two integers beside
// the value.  The digits are then made in a word, eight at a time, and
// stored a word at a time.  bench/check_shortest_float.sh compares every
// float's text with std::to_chars', the tests a sample.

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

// f(k) for each k from first to last, in a table indexed by k - first.
template <int first, int last, class F>
constexpr std::array<std::uint64_t, last - first + 1> table_of(F f) {
  std::array<std::uint64_t, last - first + 1> t{};
  for (std::size_t i = 0; i < t.size(); ++i) {
    t[i] = f(first + static_cast<int>(i));
  }
  return t;
}

constexpr auto kScales = table_of<kKMin, kKMax>(scale_of);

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

// The same for a float whose rounding interval is even (c > 2^23, q above
// the subnormals'), by Junekey Jeon's Dragonbox (2020) in the
// form it takes for floats: the interval's right end scaled by 10^k, with
// k chosen so that the interval is 10 to 100 units wide, found by one
// 32 x 64-bit multiplication; its quotient by 100 is the answer when the
// remainder lies in the interval, else the answer is within 10 of ten times
// it, and is found from the remainder, with a second multiplication only
// when the remainder alone cannot tell.

constexpr int kDragonKMin = -31;  // of the powers of ten scaled by
constexpr int kDragonKMax = 46;

// The 64 high bits of 10^k, rounded up: 10^k 2^(63 - floor(log2 10^k)),
// between 2^63 and 2^64.
constexpr std::uint64_t dragon_cache_of(int k) {
  if (k >= 0) {
    const Uint128 p = pow5(k);
    int length = 0;
    while (length < 128 && (p >> length) != 0) ++length;
    if (length <= 64) return static_cast<std::uint64_t>(p << (64 - length));
    const int drop = length - 64;
    const Uint128 low = p & ((Uint128{1} << drop) - 1);
    return static_cast<std::uint64_t>(p >> drop) + (low != 0 ? 1 : 0);
  }
  const Uint128 d = pow5(-k);
  int length = 0;
  while ((d >> length) != 0) ++length;
  return static_cast<std::uint64_t>(divide_power_of_two(63 + length, d)) + 1;
}

constexpr auto kDragonCaches =
    table_of<kDragonKMin, kDragonKMax>(dragon_cache_of);
static_assert(kDragonCaches[static_cast<std::size_t>(-kDragonKMin)] ==
              std::uint64_t{1} << 63);  // 10^0

// n / 10 for n <= 100, and whether 10 divides n.
constexpr bool divide_by_ten(std::uint32_t& n) {
  n *= 6554;
  const bool divisible = (n & 0xFFFF) < 6554;
  n >>= 16;
  return divisible;
}
constexpr bool divide_by_ten_is_exact() {
  for (std::uint32_t n = 0; n <= 100; ++n) {
    std::uint32_t m = n;
    const bool divisible = divide_by_ten(m);
    if (m != n / 10 || divisible != (n % 10 == 0)) return false;
  }
  return true;
}
static_assert(divide_by_ten_is_exact());

// Of floor(x 2^beta cache / 2^64): whether it is odd, and whether it is a
// whole number.
struct Parity {
  bool odd;
  bool whole;
};
inline Parity parity_of(std::uint32_t x, std::uint64_t cache, int beta) {
  const std::uint64_t r = std::uint64_t{x} * cache;
  return {((r >> (64 - beta)) & 1) != 0,
          static_cast<std::uint32_t>(r >> (32 - beta)) == 0};
}

// What the scaling is for a float's biased exponent: 10^k's cache, the
// scaled interval's width in whole units, and minus_k = -k and beta, the
// scaled value's binary exponent; looked up rather than worked out.
struct Scaling {
  std::uint64_t cache;
  std::uint32_t width;
  std::int16_t minus_k;
  std::int16_t beta;
};
constexpr std::array<Scaling, 256> scalings() {
  std::array<Scaling, 256> t{};
  for (int exponent_bits = 1; exponent_bits < 255; ++exponent_bits) {
    const int q = exponent_bits - kExponentBias - kMantissaBits;
    const int minus_k = floor_log10_pow2(q) - 1;
    const std::uint64_t cache =
        kDragonCaches[static_cast<std::size_t>(-minus_k - kDragonKMin)];
    const int beta = q + floor_log2_pow10(-minus_k);
    t[static_cast<std::size_t>(exponent_bits)] = {
        cache, static_cast<std::uint32_t>(cache >> (63 - beta)),
        static_cast<std::int16_t>(minus_k), static_cast<std::int16_t>(beta)};
  }
  return t;
}
constexpr std::array<Scaling, 256> kScalings = scalings();

[[gnu::always_inline]] inline ShortestDecimal shortest_of_even_interval(
    std::uint32_t exponent_bits, std::uint32_t c) {
  const Scaling& scaling = kScalings[exponent_bits];
  const std::uint64_t cache = scaling.cache;
  const int minus_k = scaling.minus_k;
  const int beta = scaling.beta;
  const std::uint32_t two_c = c << 1;
  const bool closed = (c & 1) == 0;  // the ends read back as the value
  // The interval's width and its right end, scaled.
  const std::uint32_t width = scaling.width;
  const Uint128 right = Uint128{(two_c | 1) << beta} * cache;
  const auto z = static_cast<std::uint32_t>(right >> 64);
  const bool z_whole = static_cast<std::uint32_t>(right >> 32) == 0;

  std::uint32_t digits = z / 100;
  std::uint32_t r = z - 100 * digits;
  if (r < width) {
    if (r != 0 || !z_whole || closed) return {digits, minus_k + 2};
    // The right end itself, left out.
    --digits;
    r = 100;
  } else if (r == width) {
    const Parity left = parity_of(two_c - 1, cache, beta);
    if (left.odd || (left.whole && closed)) return {digits, minus_k + 2};
  }
  // Ten times as many digits: the nearest to the value.
  digits *= 10;
  std::uint32_t dist = r - (width / 2) + 5;
  const bool approximate_odd = ((dist ^ 5) & 1) != 0;
  const bool divisible = divide_by_ten(dist);
  digits += dist;
  if (divisible) {
    const Parity value = parity_of(two_c, cache, beta);
    if (value.odd != approximate_odd || ((digits & 1) != 0 && value.whole)) {
      --digits;
    }
  }
  return {digits, minus_k + 1};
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

// The eight decimal digits of n < 10^8, one a byte, the first in the
// lowest byte (the first in memory when stored), as numbers 0 to 9: n is
// split into two halves of four digits in the two 32-bit lanes, each half
// into two pairs in 16-bit lanes, each pair into two digits in bytes, each
// quotient by a multiplication that is exact in its range (n / 100 =
// n * 10486 >> 20 for n < 10^4, n / 10 = n * 103 >> 10 for n < 100).
constexpr std::uint64_t eight_digits(std::uint32_t n) {
  const std::uint64_t halves = n / 10000 | std::uint64_t{n % 10000} << 32;
  const std::uint64_t high_pairs =
      ((halves * 10486) >> 20) & 0x0000007F0000007F;
  const std::uint64_t pairs = high_pairs | (halves - 100 * high_pairs) << 16;
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000F;
  return tens | (pairs - 10 * tens) << 8;
}
static_assert(eight_digits(12345678) == 0x0807060504030201);
static_assert(eight_digits(99999999) == 0x0909090909090909);
static_assert(eight_digits(90000) == 0x0000000009000000);  // 00090000

constexpr std::uint64_t kZeroDigits = 0x3030303030303030;  // "00000000"

// A word's bytes stored from out, the lowest first.
static_assert(std::endian::native == std::endian::little);
void store8(char* out, std::uint64_t bytes) {
  std::memcpy(out, &bytes, sizeof bytes);
}

// The value of a float that is a whole number below 2^64.
std::uint64_t exact_whole_number(std::uint32_t bits) {
  const int exponent_bits = static_cast<int>((bits >> kMantissaBits) & 0xFF);
  const std::uint64_t m = kCMin | (bits & (kCMin - 1));
  const int shift = exponent_bits - kExponentBias - kMantissaBits;
  return shift >= 0 ? m << shift : m >> -shift;
}

// The bits of 2^24, the first float whose whole number may differ from its
// shortest digits.
constexpr std::uint32_t kTwoToThe24 = 0x4B800000;

// A whole number of 2^24 or more in fixed notation, as printf's %.0f
// writes it, its exact value: 33554448, not the shortest digits' 33554450
// (as short, and nearer).  Below 10^14, it has no more than 64 bits.
[[gnu::noinline]] char* write_exact_whole_number(char* out,
                                                 std::uint32_t bits) {
  const std::uint64_t whole = exact_whole_number(bits);
  const int length = digit_count(whole);
  write_digits(out, whole, length);
  return out + length;
}

// Writes a positive finite float, its shortest decimal d, at out (room
// for kShortestFloatRoom bytes); returns the end.
[[gnu::always_inline]] inline char* write_decimal(char* out, std::uint32_t bits,
                                                  ShortestDecimal d) {
  // The digits made nine, the first not 0: the first, then eight in a
  // word, trailing zeros included; the significant ones end at the last
  // that is not 0, the word's highest byte that is not 0.
  const int count = digit_count(d.digits);
  const auto nine = static_cast<std::uint32_t>(
      d.digits * kPowersOfTen[static_cast<std::size_t>(9 - count)]);
  const std::uint32_t first = nine / 100000000;
  const std::uint64_t eight = eight_digits(nine - first * 100000000);
  const auto length = static_cast<int>((std::bit_width(eight) + 7) / 8 + 1);
  const char lead = static_cast<char>('0' + first);
  const std::uint64_t rest = eight + kZeroDigits;
  const int exponent = d.exponent + count - 1;  // of the first digit

  // Fixed notation unless scientific, d[.ddd]e+XX, takes fewer bytes; a
  // float's exponent has two digits.
  const int scientific_bytes = length + (length > 1 ? 1 : 0) + 4;
  if (exponent >= 0) {
    if (exponent >= length - 1) {
      // A whole number, exponent + 1 digits.
      if (exponent + 1 <= scientific_bytes) {
        if (bits >= kTwoToThe24) return write_exact_whole_number(out, bits);
        out[0] = lead;
        store8(out + 1, rest);
        return out + exponent + 1;
      }
    } else {
      // ddd.ddd, never longer: the word's digits after the point moved
      // one byte on (exponent < 8).
      out[0] = lead;
      store8(out + 1, rest);
      out[exponent + 1] = '.';
      store8(out + exponent + 2, rest >> (8 * exponent));
      return out + length + 1;
    }
  } else if (length + 1 - exponent <= scientific_bytes) {
    // 0.000ddd: at most three zeros after the point.
    store8(out, 0x3030303030302E30);  // "0.000000"
    out[1 - exponent] = lead;
    store8(out + 2 - exponent, rest);
    return out + 1 - exponent + length;
  }
  // d.ddde+XX; a single digit has no point (the 'e' is written over it).
  out[0] = lead;
  out[1] = '.';
  store8(out + 2, rest);
  char* p = out + length + (length > 1 ? 1 : 0);
  const auto magnitude =
      static_cast<std::size_t>(exponent < 0 ? -exponent : exponent);
  p[0] = 'e';
  p[1] = exponent < 0 ? '-' : '+';
  std::memcpy(p + 2, &kDigitPairs[2 * magnitude], 2);
  return p + 4;
}

// The same for the floats whose rounding interval is uneven (a power of
// two) or which are subnormal, found by shortest_of, and for 0, the
// infinity and the NaNs: few, and apart so that the common path calls
// nothing.
[[gnu::noinline]] char* write_uneven(char* out, std::uint32_t bits) {
  const auto exponent_bits = static_cast<int>(bits >> kMantissaBits);
  const std::uint32_t mantissa_bits = bits & (kCMin - 1);
  if (bits == 0) {
    *out = '0';
    return out + 1;
  }
  if (exponent_bits == 0xFF) {
    return std::to_chars(out, out + kShortestFloatBytes,
                         std::bit_cast<float>(bits))
        .ptr;
  }
  if (exponent_bits == 0) {
    return write_decimal(out, bits, shortest_of(kQMin, mantissa_bits));
  }
  return write_decimal(
      out, bits,
      shortest_of(exponent_bits - kExponentBias - kMantissaBits, kCMin));
}

}  // namespace

char* write_shortest(char* out, float value) {
  const auto signed_bits = std::bit_cast<std::uint32_t>(value);
  *out = '-';
  out += signed_bits >> 31;
  const std::uint32_t bits = signed_bits & 0x7FFFFFFF;
  const std::uint32_t exponent_bits = bits >> kMantissaBits;
  const std::uint32_t mantissa_bits = bits & (kCMin - 1);
  // (An exponent of 0 or of 0xFF is 1 below 0 or 0xFE above 1.)
  if (exponent_bits - 1 >= 0xFE || mantissa_bits == 0) {
    return write_uneven(out, bits);
  }
  return write_decimal(
      out, bits,
      shortest_of_even_interval(exponent_bits, kCMin | mantissa_bits));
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

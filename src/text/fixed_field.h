// The fixed-point field Fw.d.
#ifndef DECKPROP_TEXT_FIXED_FIELD_H_
#define DECKPROP_TEXT_FIXED_FIELD_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace text {

inline constexpr int kMaxFieldWidth = 132;  // a field never exceeds a record

// Writes v in w bytes with d decimals into out (at least w bytes) and returns
// w.  At most 7 significant digits, rounded half away from zero from the
// correctly rounded 16-digit expansion; no '0' before the point when d >= 1;
// w asterisks when the text does not fit, and for an infinity or a NaN.
// 1 <= w <= kMaxFieldWidth, d >= 0.
//   0.125 in F6.2     -> "   .13"
//   1234.5678 in F9.4 -> "1234.5680" (the eighth digit is written as 0)
//   -0.00004 in F8.4  -> "   .0000" (a field showing zero has no sign)
std::size_t format_fixed(float v, int w, int d, std::span<char> out);

// The digits of 0 to 99, one a byte, the first in the lower byte.
constexpr std::array<std::uint16_t, 100> digit_pairs() {
  std::array<std::uint16_t, 100> pairs{};
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    pairs[i] = static_cast<std::uint16_t>(i / 10 | (i % 10) << 8);
  }
  return pairs;
}
inline constexpr std::array<std::uint16_t, 100> kDigitPairs = digit_pairs();

// One Fw.d field worked out once, for writing value after value in it:
// write() stores exactly what format_fixed stores.  The field's usual case,
// a value of 0 or more whose digits are all shown in a text of at most
// eight bytes, in a field of 4 to 16 bytes, is written inline; any other
// goes the long way.
class FixedField {
 public:
  constexpr FixedField() = default;  // a field to be assigned
  constexpr FixedField(int w, int d)
      : width_(w),
        decimals_(d),
        all_shown_below_(d >= 0 && d <= kShownDigits && w >= 4 && w <= 16
                             ? kPowerOfTenBits[kShownDigits - d]
                             : 0),
        last_first_(kShownDigits - d - (d == 0 ? 1 : 0)),
        lowest_first_(8 - (w < 8 ? w : 8)),
        twice_scale_(all_shown_below_ != 0 ? 2 * kIntegerPowersOfTen[d] : 0),
        fixed_bytes_(all_shown_below_ != 0 ? from_byte(8 - d) : 0),
        point_byte_(all_shown_below_ != 0
                        ? std::uint64_t{'.'} << (8 * (kShownDigits - d))
                        : 0),
        integer_bytes_(all_shown_below_ != 0 ? ~from_byte(kShownDigits - d)
                                             : 0),
        integer_blanks_(integer_bytes_ & kEightBlanks) {}

  // Writes v in the field's w bytes at `out`.
  void write(float v, char* out) const {
    if (!write_short(v, out)) write_long(v, out);
  }

  static constexpr int kShownDigits = 7;  // significant digits a field shows

  // 10^0 to 10^14.
  // clang-format off
  static constexpr std::uint64_t kIntegerPowersOfTen[] = {
      1,           10,           100,           1000,           10000,
      100000,      1000000,      10000000,      100000000,      1000000000,
      10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};
  // clang-format on

 private:
  // The bits of the floats 10^0 to 10^7, all exact: a float of 0 or more is
  // below one of them when its bits are.
  static constexpr std::uint32_t kPowerOfTenBits[] = {
      std::bit_cast<std::uint32_t>(1e0f), std::bit_cast<std::uint32_t>(1e1f),
      std::bit_cast<std::uint32_t>(1e2f), std::bit_cast<std::uint32_t>(1e3f),
      std::bit_cast<std::uint32_t>(1e4f), std::bit_cast<std::uint32_t>(1e5f),
      std::bit_cast<std::uint32_t>(1e6f), std::bit_cast<std::uint32_t>(1e7f)};
  static constexpr std::uint64_t kEightBlanks = 0x2020202020202020U;
  static constexpr std::uint64_t kEightZeros = 0x3030303030303030U;

  // Of eight bytes, those from byte i on (byte i is bits 8i to 8i + 7).
  static constexpr std::uint64_t from_byte(int i) {
    return i >= 8 ? 0 : ~std::uint64_t{0} << (8 * i);
  }

  // The eight decimal digits of n < 10^8, one a byte, the first digit in
  // the lowest byte (memory order), leading zeros included: its four pairs
  // of digits, each found from n directly, then looked up.
  static std::uint64_t eight_digits(std::uint32_t n) {
    const std::uint32_t q2 = n / 100;
    const std::uint32_t q4 = n / 10000;
    const std::uint32_t q6 = n / 1000000;
    return std::uint64_t{kDigitPairs[q6]} |
           std::uint64_t{kDigitPairs[q4 - q6 * 100]} << 16 |
           std::uint64_t{kDigitPairs[q2 - q4 * 100]} << 32 |
           std::uint64_t{kDigitPairs[n - q2 * 100]} << 48;
  }

  // The field for a value of 0 or more below 10^(7-d) whose text takes at
  // most eight bytes and fits the field, found by exact integer rounding;
  // false for any other value.  (A float's scaled value has too few significant
  // bits to come within the 16-digit expansion's rounding of a half-way point,
  // so rounding the exact value rounds the same way.)
  bool write_short(float v, char* out) const {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // Negative values (-0 included) and NaNs have the bits of no smaller
    // value.
    if (bits >= all_shown_below_) return false;
    // v * 10^d rounded half away from zero, from v = m * 2^(e - 150) with
    // its 24-bit significand m: m * 2 * 10^d (below 2^49) shifted right by
    // 150 - e is floor(2x), and floor(2x) = 2 floor(x) + 1 exactly when x's
    // fraction is at least one half.  (A zero or a subnormal, e taken as 0,
    // shifts down to 0.)
    const int exponent = static_cast<int>(bits >> 23);
    const std::uint64_t significand = (bits & 0x7FFFFF) | 0x800000;
    const int shift = std::min(150 - exponent, 63);
    const auto units = static_cast<std::uint32_t>(
        ((significand * twice_scale_ >> shift) + 1) >> 1);  // at most 10^7
    // In eight bytes, right-aligned: blanks, the integer digits (none, but
    // the lone '0' of a zero with no decimals), the point, the decimals.
    // `first` is the byte of the first digit shown.
    const std::uint64_t digits = eight_digits(units);
    const std::uint64_t all = digits | kEightZeros;
    // (A zero counts seven leading zeros here, not eight: either way its
    // first shown digit is the latest one.)
    const int leading_zeros =
        __builtin_ctzll(digits | std::uint64_t{1} << 63) >> 3;
    const int first = std::min(leading_zeros - 1, last_first_);
    if (first < lowest_first_) return false;
    const std::uint64_t shown = ~std::uint64_t{0} << (8 * first);
    const std::uint64_t text = (all & fixed_bytes_) | point_byte_ |
                               ((all >> 8) & integer_bytes_ & shown) |
                               (integer_blanks_ & ~shown);
    // The text's last w bytes, by two stores that may overlap.
    const std::size_t w = static_cast<std::size_t>(width_);
    if (w >= 8) {
      std::memcpy(out, &kEightBlanks, 8);
      std::memcpy(out + w - 8, &text, 8);
    } else {
      const std::uint64_t field = text >> (64 - 8 * w);
      const auto head = static_cast<std::uint32_t>(field);
      const auto tail = static_cast<std::uint32_t>(field >> (8 * w - 32));
      std::memcpy(out, &head, 4);
      std::memcpy(out + w - 4, &tail, 4);
    }
    return true;
  }

  [[gnu::noinline]] void write_long(float v, char* out) const;

  int width_ = 0;
  int decimals_ = 0;
  // The bits of 10^(7-d), below which all digits are shown; 0 (no value is
  // written inline) when d > 7 or the field is narrower than 4 or wider
  // than 16 bytes.
  std::uint32_t all_shown_below_ = 0;
  // The byte of the first digit at the latest (7 - d, or 6 for the lone
  // '0'), and of the text's first byte at the earliest (8 - min(w, 8)).
  int last_first_ = 0;
  int lowest_first_ = 0;
  std::uint64_t twice_scale_ = 0;     // 2 * 10^d
  std::uint64_t fixed_bytes_ = 0;     // the bytes after the point
  std::uint64_t point_byte_ = 0;      // '.' in its byte
  std::uint64_t integer_bytes_ = 0;   // the bytes before the point
  std::uint64_t integer_blanks_ = 0;  // blanks in them
};

}  // namespace text

#endif  // DECKPROP_TEXT_FIXED_FIELD_H_

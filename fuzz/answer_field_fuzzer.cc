// Fuzzes the answer fields: arbitrary input bytes read as I2, F10.0, A4, A6,
// A20 or a field of any width, through the input buffer with an in-memory
// source, compared with slow references written here.
//
// Input: a 6-byte header, then the bytes standard input delivers.
//   byte 0: the field: 0 I2, 1 F10.0, 2 A4, 3 A6, 4 A20, 5 the field of
//           bytes 3 to 5 (all modulo 6);
//   byte 1: what standard input is: a file, a stream handing out pieces of
//           1 + (byte / 4) % 64 bytes, or a terminal (byte % 3);
//   byte 2: with its top bit set, every read from byte 3 * (byte & 0x7F)
//           of the input on is rejected;
//   bytes 3-5: kind (I, F, A, modulo 3), width and decimals (I, F: w 1 to
//           132, d 0 to 20) or target length (A: w 1 to 256, 1 to 64 bytes).
//
// Checked, for up to four answers in a row (field, then rest of line):
//   - every result is a value or one of the failure codes of its kind;
//   - nothing is read or written outside the input or the target (the
//     sanitizers);
//   - with a file, codes and values equal those of a reference of the whole
//     read: the requests of at most 132 bytes with their end-of-input rules,
//     the field rules and the conversions; with a stream or a terminal,
//     which may cut requests elsewhere, the first answer's value equals the
//     file's whenever both are read;
//   - convert_integer and convert_real, given the input's bytes as a
//     collected field text (blanks, tabs, commas, line ends and leading
//     zeros left out, up to 132 bytes), agree with the reference
//     conversions.
//
// The reference conversions work from the text as a whole: the integer
// checks each segment's bytes, then takes the value with std::from_chars; the
// real checks the form with a regular expression and forms the value exactly,
// as a fraction of big integers, rounded in turn to extended precision (64
// significant bits), double and, after the range check, float, each time to
// nearest with ties to even.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "byte_strings.h"
#include "legacy/runtime/answer_field.h"
#include "legacy/runtime/input_buffer.h"
#include "legacy/runtime/io_failure.h"
#include "text/number_text.h"

namespace {

using runtime::Field;
using runtime::FieldKind;
using runtime::InputKind;
using runtime::IoCode;

constexpr std::size_t kRequestSize = 132;      // bytes of one read request
constexpr std::size_t kTextLimit = 132;        // bytes of a collected text
constexpr std::int64_t kLargest = 2147483647;  // largest 32-bit integer
constexpr int kSignificantDigits = 18;         // digits a real is formed from
constexpr int kAnswers = 4;                    // answers read from one input
constexpr char kCtrlZ = 0x1A;                  // the DOS end-of-file byte

[[noreturn]] void fail(const std::string& what) {
  (void)std::fprintf(stderr, "answer_field_fuzzer: %s\n", what.c_str());
  std::abort();
}

std::string code_name(IoCode code) {
  return code == IoCode::kNone ? "none"
                               : "F" + std::to_string(static_cast<int>(code));
}

// ---------------------------------------------------------------------------
// Big unsigned integers, just enough for exact fractions.

class BigUint {
 public:
  BigUint() = default;
  explicit BigUint(unsigned __int128 v) {
    for (; v != 0; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
  }

  static BigUint power_of_ten(int n) {
    BigUint r(1);
    for (int i = 0; i < n; ++i) r.multiply(10);
    return r;
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t p = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    trim();
  }

  void shift_left(int bits) {
    if (limbs_.empty() || bits == 0) return;
    const std::size_t words = static_cast<std::size_t>(bits / 32);
    const int rest = bits % 32;
    limbs_.insert(limbs_.begin(), words, 0);
    if (rest != 0) {
      std::uint32_t carry = 0;
      for (std::size_t i = words; i < limbs_.size(); ++i) {
        const std::uint32_t limb = limbs_[i];
        limbs_[i] = limb << rest | carry;
        carry = limb >> (32 - rest);
      }
      if (carry != 0) limbs_.push_back(carry);
    }
  }

  void shift_right_one() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      limbs_[i] >>= 1;
      if (i + 1 < limbs_.size()) limbs_[i] |= limbs_[i + 1] << 31;
    }
    trim();
  }

  int bit_length() const {
    if (limbs_.empty()) return 0;
    int n = static_cast<int>(limbs_.size() - 1) * 32;
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++n;
    return n;
  }

  // *this -= b, for b <= *this.
  void subtract(const BigUint& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t d = std::int64_t{limbs_[i]} - borrow -
                       (i < b.limbs_.size() ? std::int64_t{b.limbs_[i]} : 0);
      borrow = d < 0 ? 1 : 0;
      if (d < 0) d += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(d);
    }
    trim();
  }

  friend int compare(const BigUint& a, const BigUint& b) {
    if (a.limbs_.size() != b.limbs_.size()) {
      return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    }
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;  // least significant first
};

// floor(a / b) for a quotient below 2^127; the remainder is left in a.
unsigned __int128 divide(BigUint& a, const BigUint& b) {
  const int shift = a.bit_length() - b.bit_length();
  if (shift < 0) return 0;
  if (shift > 126) fail("reference quotient too large");
  BigUint shifted = b;
  shifted.shift_left(shift);
  unsigned __int128 q = 0;
  for (int i = shift; i >= 0; --i) {
    if (compare(a, shifted) >= 0) {
      a.subtract(shifted);
      q |= static_cast<unsigned __int128>(1) << i;
    }
    shifted.shift_right_one();
  }
  return q;
}

// A binary floating-point format: p significant bits, normal exponents
// emin to emax (value 1.f * 2^e), subnormals below.
struct Format {
  int p;
  int emin;
  int emax;
};
constexpr Format kExtended{64, -16382, 16383};
constexpr Format kDouble{53, -1022, 1023};
constexpr Format kFloat{24, -126, 127};

// q * 2^exponent, or infinite.
struct Binary {
  unsigned __int128 q = 0;
  int exponent = 0;
  bool infinite = false;
};

// The positive fraction num / den rounded to the format, to nearest, ties to
// even.
Binary round_to(const BigUint& num, const BigUint& den, Format f) {
  // x = floor(log2(num / den)).
  int x = num.bit_length() - den.bit_length();
  {
    BigUint a = num;
    BigUint b = den;
    if (x >= 0) {
      b.shift_left(x);
    } else {
      a.shift_left(-x);
    }
    if (compare(a, b) < 0) --x;
  }
  x = std::max(x, f.emin);  // below the normal range the quantum stays
  const int shift = f.p - 1 - x;
  BigUint a = num;
  BigUint b = den;
  if (shift >= 0) {
    a.shift_left(shift);
  } else {
    b.shift_left(-shift);
  }
  unsigned __int128 q = divide(a, b);
  a.shift_left(1);  // twice the remainder against the divisor
  const int half = compare(a, b);
  if (half > 0 || (half == 0 && (q & 1) != 0)) ++q;
  Binary r{q, x - f.p + 1, false};
  int top = -1;  // position of q's leading bit
  for (unsigned __int128 t = q; t != 0; t >>= 1) ++top;
  if (top + r.exponent > f.emax) r.infinite = true;
  return r;
}

Binary round_to(const Binary& v, Format f) {
  BigUint num(v.q);
  BigUint den(1);
  if (v.exponent >= 0) {
    num.shift_left(v.exponent);
  } else {
    den.shift_left(-v.exponent);
  }
  return round_to(num, den, f);
}

// ---------------------------------------------------------------------------
// Reference conversions.

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// The value of a based digit, or -1.
int digit_value(char c) {
  if (is_decimal_digit(c)) return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

// The value of validated digits, or nothing beyond 32 bits.
std::optional<std::int64_t> based_value(std::string_view digits, int base) {
  if (digits.empty()) return 0;
  std::uint64_t v = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
  if (end != digits.data() + digits.size() && error == std::errc{}) {
    fail("from_chars stopped early");
  }
  if (error == std::errc::result_out_of_range || v > kLargest) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(v);
}

// The value only grows digit by digit, so a segment passes 32 bits somewhere
// exactly when its valid part as a whole does, and it does so before the
// first invalid byte.
IoCode reference_integer(std::string_view t, std::int32_t& value) {
  const bool signed_text = !t.empty() && (t[0] == '+' || t[0] == '-');
  const bool negative = signed_text && t[0] == '-';
  const std::string_view body = t.substr(signed_text ? 1 : 0);
  const std::size_t hash = body.find('#');
  const std::string_view decimal = body.substr(0, hash);
  const std::size_t bad = decimal.find_first_not_of("0123456789");
  if (!based_value(decimal.substr(0, bad), 10)) return IoCode::F6100;
  if (bad != std::string_view::npos) return IoCode::F6101;
  std::optional<std::int64_t> v = based_value(decimal, 10);
  if (hash != std::string_view::npos) {
    const std::int64_t base = decimal.empty() ? 16 : *v;
    if (base < 2 || base > 36) return IoCode::F6303;
    const std::string_view based = body.substr(hash + 1);
    std::size_t bad_based = 0;
    while (bad_based < based.size()) {
      const int d = digit_value(based[bad_based]);
      if (d < 0 || d >= base) break;
      ++bad_based;
    }
    const int b = static_cast<int>(base);
    if (!based_value(based.substr(0, bad_based), b)) return IoCode::F6100;
    if (bad_based < based.size()) {
      return based[bad_based] == '#' ? IoCode::F6302 : IoCode::F6101;
    }
    v = based_value(based, b);
  }
  value = static_cast<std::int32_t>(negative ? -*v : *v);
  return IoCode::kNone;
}

IoCode reference_real(std::string_view t, int decimals, float& value) {
  static const std::regex kForm(
      "([+-]?)([0-9]*)(\\.([0-9]*))?(([EeDd]([+-]?)|([+-]))([0-9]+))?");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(t.begin(), t.end(), m, kForm)) {
    const std::size_t s = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    const bool two_points = t.size() >= s + 2 && t[s] == '.' && t[s + 1] == '.';
    return two_points ? IoCode::F6102 : IoCode::F6103;
  }
  const bool negative = m[1] == "-";
  const std::string whole = m[2].str();
  const std::string fraction = m[4].str();
  // The exponent: beyond a million it is as good as infinite.
  long exponent = 0;
  if (m[5].matched) {
    for (char c : m[9].str()) {
      exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
    }
    if (m[7] == "-" || m[8] == "-") exponent = -exponent;
  }

  // The digits as one integer times a power of ten; without a point the
  // last d digits are decimals; only 18 significant digits count.
  std::string digits = whole + fraction;
  long scale = exponent - static_cast<long>(fraction.size()) -
               (m[3].matched ? 0 : decimals);
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.size() > kSignificantDigits) {
    scale += static_cast<long>(digits.size()) - kSignificantDigits;
    digits.resize(kSignificantDigits);
  }
  if (digits.empty()) {
    value = negative ? -0.0f : 0.0f;
    return IoCode::kNone;
  }
  const std::uint64_t mantissa = std::stoull(digits);  // >= 1, < 10^18
  // mantissa * 10^39 > FLT_MAX; mantissa * 10^-81 < 10^-63, far below half
  // the smallest float, whatever the roundings on the way.
  if (scale >= 39) return IoCode::F6104;
  float f = 0;
  if (scale >= -81) {
    BigUint num(mantissa);
    BigUint den(1);
    if (scale >= 0) {
      for (long i = 0; i < scale; ++i) num.multiply(10);
    } else {
      den = BigUint::power_of_ten(static_cast<int>(-scale));
    }
    const Binary extended = round_to(num, den, kExtended);
    const Binary dbl = round_to(extended, kDouble);
    if (dbl.infinite) return IoCode::F6104;
    // Both are exact doubles, so the comparison is exact.
    const double magnitude =
        std::ldexp(static_cast<double>(dbl.q), dbl.exponent);
    if (magnitude > static_cast<double>(FLT_MAX)) return IoCode::F6104;
    const Binary single = round_to(dbl, kFloat);
    if (single.infinite) fail("float rounding overflowed below FLT_MAX");
    f = std::ldexp(static_cast<float>(static_cast<std::uint32_t>(single.q)),
                   single.exponent);
  }
  value = negative ? -f : f;
  return IoCode::kNone;
}

// ---------------------------------------------------------------------------
// Standard input, in memory.

struct InputPlan {
  InputKind kind = InputKind::kFile;
  std::size_t piece = 1;                 // a stream's bytes per read
  std::size_t rejected_from = SIZE_MAX;  // reads from here on fail
};

// Serves the input as a file (any count asked for), a stream (pieces) or a
// terminal (one line per read), rejecting every read from a given point.
class MemorySource : public runtime::ByteSource {
 public:
  MemorySource(std::span<const char> bytes, const InputPlan& plan)
      : bytes_(bytes), plan_(plan) {}

  long read(char* data, std::size_t n) override {
    if (n == 0) fail("read of 0 bytes");
    if (position_ >= plan_.rejected_from) return -1;
    std::size_t count = std::min(
        {n, bytes_.size() - position_, plan_.rejected_from - position_});
    if (plan_.kind == InputKind::kStream) count = std::min(count, plan_.piece);
    if (plan_.kind == InputKind::kTerminal) {
      const char* begin = bytes_.data() + position_;
      const void* lf = std::memchr(begin, '\n', count);
      if (lf != nullptr) {
        count =
            static_cast<std::size_t>(static_cast<const char*>(lf) - begin) + 1;
      }
    }
    std::memcpy(data, bytes_.data() + position_, count);
    position_ += count;
    return static_cast<long>(count);
  }

  void move_back(std::size_t n) override {
    if (plan_.kind != InputKind::kFile) {
      fail("move_back on a non-seekable input");
    }
    if (n > position_) fail("move_back before the start of the input");
    position_ -= n;
  }

 private:
  std::span<const char> bytes_;
  InputPlan plan_;
  std::size_t position_ = 0;
};

// The reference of a file read: each request takes the next 132 bytes (fewer
// at the end, or before the rejected point), drops trailing 1Ah and 00h
// bytes and moves back over them, fails on nothing left, ends a short
// request with LF, and ends the input when the third byte from the end is
// 1Ah.
class ReferenceFile {
 public:
  ReferenceFile(std::span<const char> bytes, std::size_t rejected_from)
      : bytes_(bytes), rejected_from_(rejected_from) {}

  // The next byte, or nothing after a failed request (see failure).
  std::optional<char> peek() {
    if (next_ >= line_.size()) {
      failure_ = request();
      if (failure_ != IoCode::kNone) return std::nullopt;
    }
    return line_[next_];
  }
  void advance() { ++next_; }
  IoCode failure() const { return failure_; }

 private:
  IoCode request() {
    line_.clear();
    next_ = 0;
    if (position_ >= rejected_from_) return IoCode::F6500;
    const std::size_t n = std::min(
        {kRequestSize, bytes_.size() - position_, rejected_from_ - position_});
    line_.assign(bytes_.data() + position_, n);
    position_ += n;
    while (!line_.empty() && (line_.back() == kCtrlZ || line_.back() == '\0')) {
      line_.pop_back();
      --position_;
    }
    if (line_.empty()) return IoCode::F6501;
    if (line_.size() < kRequestSize && line_.back() != '\n') line_ += '\n';
    if (line_.size() > 2 && line_[line_.size() - 3] == kCtrlZ) {
      line_.clear();
      return IoCode::F6501;
    }
    return IoCode::kNone;
  }

  std::span<const char> bytes_;
  std::size_t rejected_from_;
  std::size_t position_ = 0;
  std::string line_;
  std::size_t next_ = 0;
  IoCode failure_ = IoCode::kNone;
};

// One answer's outcome: the code and the value read.
struct Outcome {
  IoCode code = IoCode::kNone;
  bool field_read = false;  // the field itself was taken (code may be the
                            // skip's)
  std::int32_t integer = 0;
  float real = 0;
  std::string text;

  bool same_value(const Outcome& o, FieldKind kind) const {
    switch (kind) {
      case FieldKind::kInteger:
        return integer == o.integer;
      case FieldKind::kReal:  // the sign of a zero is not pinned down
        return real == o.real;
      case FieldKind::kText:
        return text == o.text;
    }
    return false;
  }
};

Outcome failed(IoCode code) {
  Outcome o;
  o.code = code;
  return o;
}

std::string describe(const Outcome& o, FieldKind kind) {
  std::string s = code_name(o.code);
  if (!o.field_read) return s;
  char v[64];
  switch (kind) {
    case FieldKind::kInteger:
      (void)std::snprintf(v, sizeof v, " %d", o.integer);
      break;
    case FieldKind::kReal:
      (void)std::snprintf(v, sizeof v, " %a (%.9g)",
                          static_cast<double>(o.real),
                          static_cast<double>(o.real));
      break;
    case FieldKind::kText:
      return s + " \"" + printable(o.text) + "\"";
  }
  return s + v;
}

// The reference answer: the field, then the rest of the line.
Outcome reference_answer(ReferenceFile& in, const Field& field,
                         std::size_t target_length) {
  Outcome o;
  const std::size_t width = static_cast<std::size_t>(field.width);
  if (field.kind == FieldKind::kText) {
    const std::size_t skip = width > target_length ? width - target_length : 0;
    for (std::size_t taken = 0; taken < width; ++taken) {
      const std::optional<char> c = in.peek();
      if (!c) return failed(in.failure());
      if (*c == '\r' || *c == '\n') break;
      in.advance();
      if (taken >= skip) o.text += *c;
    }
    o.text.resize(target_length, ' ');
  } else {
    std::string text;
    for (std::size_t taken = 0; taken < width; ++taken) {
      const std::optional<char> c = in.peek();
      if (!c) return failed(in.failure());
      if (*c == '\r' || *c == '\n') break;
      in.advance();
      if (*c == ',') break;
      if (*c == ' ' || *c == '\t') continue;
      if (*c == '0' && text.empty()) continue;
      text += *c;
    }
    o.code = field.kind == FieldKind::kInteger
                 ? reference_integer(text, o.integer)
                 : reference_real(text, field.decimals, o.real);
    if (o.code != IoCode::kNone) return o;
  }
  o.field_read = true;
  for (;;) {
    const std::optional<char> c = in.peek();
    if (!c) {
      o.code = in.failure();
      return o;
    }
    in.advance();
    if (*c == '\n') return o;
  }
}

bool allowed(IoCode code, FieldKind kind) {
  switch (code) {
    case IoCode::kNone:
    case IoCode::F6500:
    case IoCode::F6501:
      return true;
    case IoCode::F6100:
    case IoCode::F6101:
    case IoCode::F6302:
    case IoCode::F6303:
      return kind == FieldKind::kInteger;
    case IoCode::F6102:
    case IoCode::F6103:
    case IoCode::F6104:
      return kind == FieldKind::kReal;
    default:
      return false;
  }
}

// The program's answer: the field, then the rest of the line.
Outcome program_answer(runtime::InputBuffer& in, const Field& field,
                       std::size_t target_length) {
  Outcome o;
  switch (field.kind) {
    case FieldKind::kInteger:
      o.code = runtime::take_field(in, field, o.integer);
      break;
    case FieldKind::kReal:
      o.code = runtime::take_field(in, field, o.real);
      break;
    case FieldKind::kText: {
      // Exactly the target's bytes, so that a write past it is caught.
      auto target = std::make_unique<char[]>(target_length);
      o.code = runtime::take_field(
          in, field, std::span<char>(target.get(), target_length));
      if (o.code == IoCode::kNone) o.text.assign(target.get(), target_length);
      break;
    }
  }
  if (!allowed(o.code, field.kind)) {
    fail("take_field gave " + code_name(o.code));
  }
  if (o.code != IoCode::kNone) return o;
  o.field_read = true;
  o.code = runtime::skip_rest_of_line(in);
  if (o.code != IoCode::kNone && o.code != IoCode::F6500 &&
      o.code != IoCode::F6501) {
    fail("skip_rest_of_line gave " + code_name(o.code));
  }
  return o;
}

// The input's bytes as a collected field text.
std::string as_field_text(std::span<const char> bytes) {
  std::string text;
  for (char c : bytes) {
    if (text.size() == kTextLimit) break;
    if (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n') continue;
    if (c == '0' && text.empty()) continue;
    text += c;
  }
  return text;
}

void check_conversions(std::span<const char> bytes, int decimals) {
  const std::string collected = as_field_text(bytes);
  // Exactly the text's bytes, so that a read past it is caught.
  auto copy = std::make_unique<char[]>(collected.size() + 1);
  std::memcpy(copy.get(), collected.data(), collected.size());
  const std::string_view field(copy.get(), collected.size());

  std::int32_t got_integer = 0;
  std::int32_t expected_integer = 0;
  const IoCode got_i = text::convert_integer(field, got_integer);
  const IoCode expected_i = reference_integer(collected, expected_integer);
  if (got_i != expected_i ||
      (got_i == IoCode::kNone && got_integer != expected_integer)) {
    fail("convert_integer(\"" + printable(collected) + "\"): got " +
         code_name(got_i) + " " + std::to_string(got_integer) + ", expected " +
         code_name(expected_i) + " " + std::to_string(expected_integer));
  }

  Outcome got_r;
  Outcome expected_r;
  got_r.code = text::convert_real(field, decimals, got_r.real);
  expected_r.code = reference_real(collected, decimals, expected_r.real);
  got_r.field_read = got_r.code == IoCode::kNone;
  expected_r.field_read = expected_r.code == IoCode::kNone;
  if (got_r.code != expected_r.code ||
      (got_r.field_read && !got_r.same_value(expected_r, FieldKind::kReal))) {
    fail("convert_real(\"" + printable(collected) + "\", " +
         std::to_string(decimals) + "): got " +
         describe(got_r, FieldKind::kReal) + ", expected " +
         describe(expected_r, FieldKind::kReal));
  }
}

constexpr Field kProgramFields[] = {runtime::kI2, runtime::kF10_0, runtime::kA4,
                                    runtime::kA6, runtime::kA20};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  constexpr std::size_t kHeader = 6;
  if (size < kHeader) return 0;
  const std::span<const char> bytes(
      reinterpret_cast<const char*>(data) + kHeader, size - kHeader);

  Field field{};
  std::size_t target_length = 0;
  const int choice = data[0] % 6;
  if (choice < 5) {
    field = kProgramFields[choice];
    target_length = static_cast<std::size_t>(field.width);
  } else {
    switch (data[3] % 3) {
      case 0:
        field = {FieldKind::kInteger, 1 + data[4] % 132};
        break;
      case 1:
        field = {FieldKind::kReal, 1 + data[4] % 132, data[5] % 21};
        break;
      default:
        field = {FieldKind::kText, 1 + data[4]};
        target_length = 1 + std::size_t{data[5]} % 64;
        break;
    }
  }
  InputPlan plan;
  plan.kind = static_cast<InputKind>(data[1] % 3);
  plan.piece = 1 + std::size_t{data[1]} / 4 % 64;
  if ((data[2] & 0x80) != 0)
    plan.rejected_from = 3 * std::size_t{data[2] & 0x7Fu};

  check_conversions(bytes, data[5] % 21);

  // The file reference, the program on a file, and the program on the
  // chosen kind of input.
  ReferenceFile reference(bytes, plan.rejected_from);
  InputPlan file_plan = plan;
  file_plan.kind = InputKind::kFile;
  MemorySource file_source(bytes, file_plan);
  runtime::InputBuffer file_input(file_source, InputKind::kFile);
  MemorySource source(bytes, plan);
  runtime::InputBuffer input(source, plan.kind);

  bool other_live = plan.kind != InputKind::kFile;
  for (int answer = 0; answer < kAnswers; ++answer) {
    const Outcome expected = reference_answer(reference, field, target_length);
    const Outcome on_file = program_answer(file_input, field, target_length);
    if (on_file.code != expected.code ||
        on_file.field_read != expected.field_read ||
        (on_file.field_read && !on_file.same_value(expected, field.kind))) {
      fail("answer " + std::to_string(answer + 1) + " from a file of \"" +
           printable({bytes.data(), bytes.size()}) + "\": got " +
           describe(on_file, field.kind) + ", expected " +
           describe(expected, field.kind));
    }
    if (other_live) {
      // Streams and terminals end their requests at a line end, so after
      // the first answer they may fail where a file does not, and a terminal
      // drops the rest of a line longer than one request.
      const Outcome other = program_answer(input, field, target_length);
      const bool comparable =
          answer == 0 &&
          (plan.kind == InputKind::kStream ||
           static_cast<std::size_t>(field.width) <= kRequestSize);
      if (comparable && other.field_read && expected.field_read &&
          !other.same_value(expected, field.kind)) {
        fail(std::string("answer 1 from a ") +
             (plan.kind == InputKind::kStream ? "stream" : "terminal") +
             " of \"" + printable({bytes.data(), bytes.size()}) + "\": got " +
             describe(other, field.kind) + ", a file gives " +
             describe(expected, field.kind));
      }
      other_live = other.code == IoCode::kNone;
    }
    if (expected.code != IoCode::kNone) break;
  }
  return 0;
}

// Extended-precision evaluation of the section formulas, with the
// floating-point faults caught at the operation that raises them.
//
// Every named quantity of a computation is a float.  A formula is evaluated
// in long double (the x87 64-bit-significand format) by starting it from an
// Ext, and rounded back to float by store():
//
//   s.BE = store(Ext(s.T1) * 25);          // 25 is converted exactly
//   s.A0 = store(Ext(s.LH) * p.t * 0.02f);  // constants are float values
//
// A double constant does not convert to Ext, so 0.02 (instead of 0.02f)
// does not compile.  No infinity or NaN is ever stored: a division by zero,
// an invalid operation (0/0), a result too large for the extended range or
// for a float, and sqrt or asin outside their domain throw a FaultError when
// the formula is stored.
#ifndef DECKPROP_CORE_EXTENDED_H_
#define DECKPROP_CORE_EXTENDED_H_

#include <cmath>

namespace core {

// A fault of a formula: one of the three trapped floating-point conditions,
// or a square root or arcsine called outside its domain.
enum class Fault : unsigned char {
  kNone,
  kInvalid,       // 0/0 and the like
  kDivideByZero,  // x/0, x != 0
  kOverflow,      // beyond the extended range, or beyond a float at store
  kSqrtDomain,    // sqrt of a negative value
  kAsinDomain,    // asin beyond [-1, 1]
};

// What store() throws for the pending fault of the formula it stores.  The
// deck evaluations catch it and return it as a value.
struct FaultError {
  Fault fault;
};

// Throws FaultError{fault}; kept out of line, off the formulas' path.
[[noreturn]] void raise_fault(Fault fault);

// An intermediate value of a formula, carried in extended precision.
//
// C++ leaves the order in which the operands of a formula are evaluated
// open, so a fault is not raised where the operation happens: it travels
// with the value, the leftmost operand's first, and store() raises it.  The
// fault reported is thus the first in the formula's left-to-right order, and
// it is reported before the formula's value is stored or printed.
//
// An extended overflow travels as the value itself: finite operands give an
// infinity only by overflow, every later operation keeps it non-finite but
// a division by it (caught there), and an operand that is not finite counts
// as an overflow pending in its place of the order.  So + - * need no test
// of their own.
class Ext {
 public:
  // cppcheck-suppress noExplicitConstructor
  constexpr Ext(float v)  // NOLINT: implicit by design
      : v_(static_cast<long double>(v)) {}
  // cppcheck-suppress noExplicitConstructor
  constexpr Ext(int v) : v_(v) {}  // NOLINT: whole-number constants
  constexpr explicit Ext(long double v) : v_(v) {}
  Ext(double) = delete;  // write float constants: 0.02f, not 0.02

  constexpr long double value() const { return v_; }

  friend Ext operator+(Ext a, Ext b) { return combine(a, b, a.v_ + b.v_); }
  friend Ext operator-(Ext a, Ext b) { return combine(a, b, a.v_ - b.v_); }
  friend Ext operator*(Ext a, Ext b) { return combine(a, b, a.v_ * b.v_); }
  friend Ext operator/(Ext a, Ext b) {
    if (a.fault_ != kNoFault) [[unlikely]]
      return a;
    if (b.fault_ != kNoFault) [[unlikely]]
      return after(a, b);
    // A divisor that overflowed would give 0, hiding it.
    if (overflowed(b.v_)) [[unlikely]]
      return faulted(kOverflow);
    if (b.v_ == 0) [[unlikely]] {
      if (overflowed(a.v_)) return faulted(kOverflow);
      return faulted(a.v_ == 0 ? kInvalid : kDivideByZero);
    }
    return Ext(a.v_ / b.v_);
  }
  friend Ext operator-(Ext a) { return a.fault_ != kNoFault ? a : Ext(-a.v_); }

  friend float store(Ext v);
  friend Ext checked_sqrt(Ext x);
  friend Ext checked_asin(Ext x);
  friend Ext apply(long double (*f)(long double), Ext x);
  friend float stored(double (*fast)(double), Ext (*extended)(Ext), Ext x,
                      double limit, bool rounded_argument);

 private:
  static constexpr Fault kNoFault = Fault::kNone;
  static constexpr Fault kInvalid = Fault::kInvalid;
  static constexpr Fault kDivideByZero = Fault::kDivideByZero;
  static constexpr Fault kOverflow = Fault::kOverflow;
  static constexpr Fault kSqrtDomain = Fault::kSqrtDomain;
  static constexpr Fault kAsinDomain = Fault::kAsinDomain;
  static constexpr Ext faulted(Fault fault) {
    Ext e(0);
    e.fault_ = fault;
    return e;
  }
  // An infinity or a NaN: an overflow, at this step or before.
  static constexpr bool overflowed(long double v) {
    return !(std::fabs(v) <= kLargest);
  }
  // b's pending fault, unless a's overflow came before it.
  static Ext after(Ext a, Ext b) {
    return overflowed(a.v_) ? faulted(kOverflow) : b;
  }
  // The result of + - *: an operand's pending fault first; an overflow, of
  // an operand or of the result, stays in the value.
  static Ext combine(Ext a, Ext b, long double result) {
    if (a.fault_ != kNoFault) [[unlikely]]
      return a;
    if (b.fault_ != kNoFault) [[unlikely]]
      return after(a, b);
    return Ext(result);
  }
  static constexpr long double kLargest = __LDBL_MAX__;

  long double v_;
  Fault fault_ = kNoFault;
};

// Rounds a formula's value to the float it is stored in, after raising its
// pending fault, if any; a value beyond the float range is an overflow
// fault.  Underflow gives the nearest float (possibly 0) silently.
inline float store(Ext v) {
  if (v.fault_ != Ext::kNoFault) [[unlikely]]
    raise_fault(v.fault_);
  const float f = static_cast<float>(v.v_);
  // Beyond the float range, or an extended overflow (an infinity or NaN).
  if (!(std::fabs(f) <= __FLT_MAX__)) [[unlikely]] {
    raise_fault(Fault::kOverflow);
  }
  return f;
}

// The functions of the formulas, at extended precision, angles in radians.
// x < 0 is a domain error "sqrt".
inline Ext checked_sqrt(Ext x) {
  if (x.fault_ != Ext::kNoFault) [[unlikely]]
    return x;
  if (x.v_ < 0) [[unlikely]] {
    return Ext::faulted(Ext::overflowed(x.v_) ? Ext::kOverflow
                                              : Ext::kSqrtDomain);
  }
  return Ext(std::sqrt(x.v_));  // an infinity or NaN stays one
}
Ext checked_asin(Ext x);  // (1 - |x|)(1 + |x|) < 0 is a domain error "asin"
Ext atan(Ext x);
Ext sin(Ext x);
Ext cos(Ext x);
Ext tan(Ext x);

// store(sin(x)), store(cos(x)), store(tan(x)), store(atan(x)),
// store(checked_asin(x)): the same floats, found in double precision
// wherever that result settles them (nearly always: for sin, cos and tan
// when |x| <= 1.5 and x is exact in a double, for asin when |x| <= 1/2),
// else at extended precision.
float stored_sin(Ext x);
float stored_cos(Ext x);
float stored_tan(Ext x);
float stored_atan(Ext x);
float stored_asin(Ext x);
// The same of a stored quantity, without carrying it in extended precision.
float stored_sin(float x);
float stored_cos(float x);
float stored_tan(float x);
float stored_atan(float x);
float stored_asin(float x);

// An intermediate value of a formula without the fault tag: the same
// operations in the same order as Ext, so the same bits, but a fault shows
// only in this thread's floating-point exception flags (FaultFlagsWatch).
// The deck evaluations run their formulas on it first, read the flags once
// per deck, and run them again on Ext, which finds the fault and where it
// was raised, only when a flag is set.  Its operands must be finite: an
// infinity or a NaN given to it raises no flag.
class UntaggedExt {
 public:
  // cppcheck-suppress noExplicitConstructor
  constexpr UntaggedExt(float v)  // NOLINT: implicit by design
      : v_(static_cast<long double>(v)) {}
  // cppcheck-suppress noExplicitConstructor
  constexpr UntaggedExt(int v) : v_(v) {}  // NOLINT: whole-number constants
  constexpr explicit UntaggedExt(long double v) : v_(v) {}
  UntaggedExt(double) = delete;  // write float constants: 0.02f, not 0.02

  constexpr long double value() const { return v_; }

  friend UntaggedExt operator+(UntaggedExt a, UntaggedExt b) {
    return UntaggedExt(a.v_ + b.v_);
  }
  friend UntaggedExt operator-(UntaggedExt a, UntaggedExt b) {
    return UntaggedExt(a.v_ - b.v_);
  }
  friend UntaggedExt operator*(UntaggedExt a, UntaggedExt b) {
    return UntaggedExt(a.v_ * b.v_);
  }
  friend UntaggedExt operator/(UntaggedExt a, UntaggedExt b) {
    return UntaggedExt(a.v_ / b.v_);
  }
  friend UntaggedExt operator-(UntaggedExt a) { return UntaggedExt(-a.v_); }

 private:
  long double v_;
};

// The float nearest v; beyond the float range it raises the overflow flag.
inline float store(UntaggedExt v) { return static_cast<float>(v.value()); }
// The functions as Ext's, a domain error raising the invalid flag.
inline UntaggedExt checked_sqrt(UntaggedExt x) {
  return UntaggedExt(std::sqrt(x.value()));
}
UntaggedExt checked_asin(UntaggedExt x);
UntaggedExt atan(UntaggedExt x);
UntaggedExt sin(UntaggedExt x);
UntaggedExt cos(UntaggedExt x);
UntaggedExt tan(UntaggedExt x);
float stored_sin(UntaggedExt x);
float stored_cos(UntaggedExt x);
float stored_tan(UntaggedExt x);
float stored_atan(UntaggedExt x);
float stored_asin(UntaggedExt x);

// Watches this thread's floating-point exception flags of the faults
// (invalid operation, division by zero, overflow) over an untagged
// computation, and leaves them as it found them.  The flags are the
// thread's own, so evaluations on other threads do not disturb them.
class FaultFlagsWatch {
 public:
  FaultFlagsWatch();   // clears the three flags, having noted them
  ~FaultFlagsWatch();  // sets them back as they were noted
  FaultFlagsWatch(const FaultFlagsWatch&) = delete;
  FaultFlagsWatch& operator=(const FaultFlagsWatch&) = delete;

  // None of the three raised on this thread since a watch began (each
  // watch clears them as it begins).
  static bool clean();

 private:
  int noted_;
};

// Single-precision constants shared by both deck computations.
inline constexpr float kPi = 3.1415925f;  // bit pattern 40490FDA

}  // namespace core

#endif  // DECKPROP_CORE_EXTENDED_H_

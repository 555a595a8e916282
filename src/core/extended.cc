#include "core/extended.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace core {
void raise_fault(Fault fault) { throw FaultError{fault}; }

namespace {

// The x87 instructions compute the functions at extended precision, as the
// program's arithmetic always has; they reduce their argument exactly
// enough for the angles of a profile (below one turn), and libm takes the
// rare argument beyond their range.
constexpr long double kX87ArgumentLimit = 0x1p62L;

long double x87_sin(long double x) {
  if (fabsl(x) >= kX87ArgumentLimit) return sinl(x);
  asm("fsin" : "+t"(x));
  return x;
}

long double x87_cos(long double x) {
  if (fabsl(x) >= kX87ArgumentLimit) return cosl(x);
  asm("fcos" : "+t"(x));
  return x;
}

long double x87_tan(long double x) {
  if (fabsl(x) >= kX87ArgumentLimit) return tanl(x);
  asm("fptan\n\tfstp %%st(0)" : "+t"(x));  // fptan pushes a 1
  return x;
}

// atan(y / x) with the signs of both, as atan2.
long double x87_atan2(long double y, long double x) {
  long double r;
  asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}

long double x87_atan(long double x) { return x87_atan2(x, 1.0L); }

}  // namespace

Ext checked_asin(Ext x) {
  if (x.fault_ != Ext::kNoFault) return x;
  if (Ext::overflowed(x.v_)) return Ext::faulted(Ext::kOverflow);
  const long double m = fabsl(x.v_);
  const long double cos_squared = (1 - m) * (1 + m);
  if (cos_squared < 0) return Ext::faulted(Ext::kAsinDomain);
  return Ext(x87_atan2(x.v_, sqrtl(cos_squared)));
}

Ext apply(long double (*f)(long double), Ext x) {
  if (x.fault_ != Ext::kNoFault) return x;
  // atan would make a finite value of it.
  if (Ext::overflowed(x.v_)) return Ext::faulted(Ext::kOverflow);
  return Ext(f(x.v_));
}

Ext atan(Ext x) { return apply(x87_atan, x); }
Ext sin(Ext x) { return apply(x87_sin, x); }
Ext cos(Ext x) { return apply(x87_cos, x); }
Ext tan(Ext x) { return apply(x87_tan, x); }

UntaggedExt checked_asin(UntaggedExt x) {
  const long double m = fabsl(x.value());
  // A negative square, out of the domain, gives a NaN and the invalid flag.
  return UntaggedExt(x87_atan2(x.value(), sqrtl((1 - m) * (1 + m))));
}

UntaggedExt atan(UntaggedExt x) { return UntaggedExt(x87_atan(x.value())); }
UntaggedExt sin(UntaggedExt x) { return UntaggedExt(x87_sin(x.value())); }
UntaggedExt cos(UntaggedExt x) { return UntaggedExt(x87_cos(x.value())); }
UntaggedExt tan(UntaggedExt x) { return UntaggedExt(x87_tan(x.value())); }

namespace {
constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Keeps the compiler from moving the formulas' loads and stores across the
// reading of the flags.
void fence() { asm volatile("" ::: "memory"); }
}  // namespace

FaultFlagsWatch::FaultFlagsWatch() : noted_(std::fetestexcept(kFaultFlags)) {
  if (noted_ != 0) std::feclearexcept(kFaultFlags);
  fence();
}

FaultFlagsWatch::~FaultFlagsWatch() {
  fence();
  if (std::fetestexcept(kFaultFlags) == noted_) return;
  std::feclearexcept(kFaultFlags);
  if (noted_ != 0) std::feraiseexcept(noted_);
}

bool FaultFlagsWatch::clean() {
  fence();
  return std::fetestexcept(kFaultFlags) == 0;
}

namespace {

// The arguments the double-precision functions take: there the x87 results
// are within a few units of their last bit of the true values (no argument
// reduction near a root), as the double ones are within one unit of theirs.
constexpr double kFastArgumentLimit = 1.5;

// Units in the last place of a double that both results may stray by, in
// the double's own units: 8 covers glibc's 1, a rounded argument's 3 and the
// x87 result's 2^-11.
constexpr std::uint64_t kAgreementMargin = 8;

// The double r, within a unit of its last bit of the true value, settles the
// float nearest that value (the x87 result rounds to the same float): no
// float rounding boundary, the half-way point between two floats, lies
// within the margin of it.  A float keeps 24 of the double's 53 significant
// bits, so the half-way point is where the 29 low bits are 1 followed by 28
// zeros.  Subnormal and huge results are left to the extended path.
bool settles_float(double r) {
  const double m = std::fabs(r);
  if (!(m >= 0x1p-120 && m <= 0x1p120)) return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &r, sizeof bits);
  constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
  const std::uint64_t low = bits & ((kHalfway << 1) - 1);
  return low + kAgreementMargin < kHalfway || low > kHalfway + kAgreementMargin;
}

// The float of fast(argument) into `result`, where that settles the float
// of the extended result; false elsewhere.
bool settled_in_double(double (*fast)(double), double argument, double limit,
                       float& result) {
  if (!(std::fabs(argument) <= limit)) return false;
  const double r = fast(argument);
  // Where the double path is taken the functions vanish only at a zero
  // argument, and there both paths give its zero, sign and all.
  if (r != 0 && !settles_float(r)) return false;
  result = static_cast<float>(r);
  return true;
}

}  // namespace

float stored(double (*fast)(double), Ext (*extended)(Ext), Ext x, double limit,
             bool rounded_argument) {
  if (x.fault_ != Ext::kNoFault || Ext::overflowed(x.v_)) {
    return store(x);  // raises it
  }
  const double argument = static_cast<double>(x.v_);
  float result = 0;
  if ((rounded_argument || static_cast<long double>(argument) == x.v_) &&
      settled_in_double(fast, argument, limit, result)) {
    return result;
  }
  return store(extended(x));
}

namespace {

// stored() without the tag: the same float, or a flag raised.
float stored_untagged(double (*fast)(double),
                      UntaggedExt (*extended)(UntaggedExt), UntaggedExt x,
                      double limit, bool rounded_argument) {
  // An argument beyond the double range raises the overflow flag here; the
  // tagged path then finds what the extended functions give.
  const double argument = static_cast<double>(x.value());
  float result = 0;
  if ((rounded_argument || static_cast<long double>(argument) == x.value()) &&
      settled_in_double(fast, argument, limit, result)) {
    return result;
  }
  return store(extended(x));
}

// stored() of a float, which a double holds exactly.
float stored_of_float(double (*fast)(double), Ext (*extended)(Ext), float x,
                      double limit) {
  float result = 0;
  if (settled_in_double(fast, static_cast<double>(x), limit, result)) {
    return result;
  }
  return store(extended(Ext(x)));
}

double fast_sin(double a) { return std::sin(a); }
double fast_cos(double a) { return std::cos(a); }
double fast_tan(double a) { return std::tan(a); }
double fast_atan(double a) { return std::atan(a); }
double fast_asin(double a) { return std::asin(a); }

}  // namespace

float stored_sin(Ext x) {
  return stored(&fast_sin, &sin, x, kFastArgumentLimit, false);
}
float stored_cos(Ext x) {
  return stored(&fast_cos, &cos, x, kFastArgumentLimit, false);
}
float stored_tan(Ext x) {
  return stored(&fast_tan, &tan, x, kFastArgumentLimit, false);
}
// Rounding the argument to a double moves atan by at most 3 units of its
// result's last bit, and asin, up to |x| = 1/2, by at most 3 too: within
// the margin with glibc's own unit.
float stored_atan(Ext x) { return stored(&fast_atan, &atan, x, DBL_MAX, true); }
float stored_asin(Ext x) {
  return stored(&fast_asin, &checked_asin, x, 0.5, true);
}

float stored_sin(UntaggedExt x) {
  return stored_untagged(&fast_sin, &sin, x, kFastArgumentLimit, false);
}
float stored_cos(UntaggedExt x) {
  return stored_untagged(&fast_cos, &cos, x, kFastArgumentLimit, false);
}
float stored_tan(UntaggedExt x) {
  return stored_untagged(&fast_tan, &tan, x, kFastArgumentLimit, false);
}
float stored_atan(UntaggedExt x) {
  return stored_untagged(&fast_atan, &atan, x, DBL_MAX, true);
}
float stored_asin(UntaggedExt x) {
  return stored_untagged(&fast_asin, &checked_asin, x, 0.5, true);
}

float stored_sin(float x) {
  return stored_of_float(&fast_sin, &sin, x, kFastArgumentLimit);
}
float stored_cos(float x) {
  return stored_of_float(&fast_cos, &cos, x, kFastArgumentLimit);
}
float stored_tan(float x) {
  return stored_of_float(&fast_tan, &tan, x, kFastArgumentLimit);
}
float stored_atan(float x) {
  return stored_of_float(&fast_atan, &atan, x, DBL_MAX);
}
float stored_asin(float x) {
  return stored_of_float(&fast_asin, &checked_asin, x, 0.5);
}

}  // namespace core

#include "section/extended.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace section {
namespace {

ArithmeticFaultHandler arithmetic_handler = nullptr;
DomainErrorHandler domain_handler = nullptr;

}  // namespace

void set_fault_handlers(ArithmeticFaultHandler arithmetic,
                        DomainErrorHandler domain) {
  arithmetic_handler = arithmetic;
  domain_handler = domain;
}

void raise_arithmetic_fault(ArithmeticFault fault) {
  if (arithmetic_handler != nullptr) arithmetic_handler(fault);
  std::abort();
}

void raise_domain_error(const char* function) {
  if (domain_handler != nullptr) domain_handler(function);
  std::abort();
}

void Ext::raise(Fault fault) {
  switch (fault) {
    case kInvalid:
      raise_arithmetic_fault(ArithmeticFault::kInvalid);
    case kDivideByZero:
      raise_arithmetic_fault(ArithmeticFault::kDivideByZero);
    case kSqrtDomain:
      raise_domain_error("sqrt");
    case kAsinDomain:
      raise_domain_error("asin");
    case kOverflow:
    case kNoFault:
      break;
  }
  raise_arithmetic_fault(ArithmeticFault::kOverflow);
}

Ext checked_sqrt(Ext x) {
  if (x.fault_ != Ext::kNoFault) return x;
  if (x.v_ < 0) return Ext::faulted(Ext::kSqrtDomain);
  return Ext(sqrtl(x.v_));
}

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
  const long double m = fabsl(x.v_);
  const long double cos_squared = (1 - m) * (1 + m);
  if (cos_squared < 0) return Ext::faulted(Ext::kAsinDomain);
  return Ext(x87_atan2(x.v_, sqrtl(cos_squared)));
}

Ext apply(long double (*f)(long double), Ext x) {
  if (x.fault_ != Ext::kNoFault) return x;
  return Ext(f(x.v_));
}

Ext atan(Ext x) { return apply(x87_atan, x); }
Ext sin(Ext x) { return apply(x87_sin, x); }
Ext cos(Ext x) { return apply(x87_cos, x); }
Ext tan(Ext x) { return apply(x87_tan, x); }

}  // namespace section

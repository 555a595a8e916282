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

Ext Ext::combine(Ext a, Ext b, long double result) {
  if (a.fault_ != kNoFault) return a;
  if (b.fault_ != kNoFault) return b;
  if (std::isinf(result)) return faulted(kOverflow);
  return Ext(result);
}

Ext operator/(Ext a, Ext b) {
  if (a.fault_ != Ext::kNoFault) return a;
  if (b.fault_ != Ext::kNoFault) return b;
  if (b.v_ == 0) {
    return Ext::faulted(a.v_ == 0 ? Ext::kInvalid : Ext::kDivideByZero);
  }
  return Ext::combine(a, b, a.v_ / b.v_);
}

float store(Ext v) {
  switch (v.fault_) {
    case Ext::kNoFault:
      break;
    case Ext::kInvalid:
      raise_arithmetic_fault(ArithmeticFault::kInvalid);
    case Ext::kDivideByZero:
      raise_arithmetic_fault(ArithmeticFault::kDivideByZero);
    case Ext::kOverflow:
      raise_arithmetic_fault(ArithmeticFault::kOverflow);
    case Ext::kSqrtDomain:
      raise_domain_error("sqrt");
    case Ext::kAsinDomain:
      raise_domain_error("asin");
  }
  const float f = static_cast<float>(v.v_);
  if (std::isinf(f)) raise_arithmetic_fault(ArithmeticFault::kOverflow);
  return f;
}

Ext checked_sqrt(Ext x) {
  if (x.fault_ != Ext::kNoFault) return x;
  if (x.v_ < 0) return Ext::faulted(Ext::kSqrtDomain);
  return Ext(sqrtl(x.v_));
}

Ext checked_asin(Ext x) {
  if (x.fault_ != Ext::kNoFault) return x;
  const long double m = fabsl(x.v_);
  if ((1 - m) * (1 + m) < 0) return Ext::faulted(Ext::kAsinDomain);
  return Ext(asinl(x.v_));
}

Ext apply(long double (*f)(long double), Ext x) {
  if (x.fault_ != Ext::kNoFault) return x;
  return Ext(f(x.v_));
}

Ext atan(Ext x) { return apply(atanl, x); }
Ext sin(Ext x) { return apply(sinl, x); }
Ext cos(Ext x) { return apply(cosl, x); }
Ext tan(Ext x) { return apply(tanl, x); }

}  // namespace section

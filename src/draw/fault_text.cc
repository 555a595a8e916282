/*
 * Turns a computation's fault into its fixed message through one switch. kNone breaks out of it
 * and gets the empty string, as would a value outside the cases.
 */
#include "draw/fault_text.h"

namespace draw {

std::string fault_text(core::Fault fault) {
  switch (fault) {
    case core::Fault::kInvalid:
      return "M6101 floating-point error: invalid";
    case core::Fault::kDivideByZero:
      return "M6103 floating-point error: divide by 0";
    case core::Fault::kOverflow:
      return "M6104 floating-point error: overflow";
    case core::Fault::kSqrtDomain:
      return "M6201 sqrt: DOMAIN error";
    case core::Fault::kAsinDomain:
      return "M6201 asin: DOMAIN error";
    case core::Fault::kNone:
      break;
  }
  return "";
}

}  // namespace draw

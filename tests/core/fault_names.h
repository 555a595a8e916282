// A fault by a name a test table can read: "", "invalid", "divide by 0",
// "overflow", or the function ("sqrt", "asin") called outside its domain.
#ifndef DECKPROP_TESTS_CORE_FAULT_NAMES_H_
#define DECKPROP_TESTS_CORE_FAULT_NAMES_H_

#include <string>

#include "core/extended.h"

namespace core_test {

inline std::string fault_name(core::Fault fault) {
  switch (fault) {
    case core::Fault::kNone:
      return "";
    case core::Fault::kInvalid:
      return "invalid";
    case core::Fault::kDivideByZero:
      return "divide by 0";
    case core::Fault::kOverflow:
      return "overflow";
    case core::Fault::kSqrtDomain:
      return "sqrt";
    case core::Fault::kAsinDomain:
      return "asin";
  }
  return "?";
}

}  // namespace core_test

#endif  // DECKPROP_TESTS_CORE_FAULT_NAMES_H_

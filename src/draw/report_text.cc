/*
 * Gives the display text of a fault or a number; numbers are laid out in a fixed-width field and
 * then lose their leading blanks.
 */
#include "draw/report_text.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "text/fixed_field.h"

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

std::string field_text(float v, int w, int d) {
  // The view below points into this local buffer, so the result is copied into a std::string
  // before returning.
  std::array<char, text::kMaxFieldWidth> field{};
  const std::string_view s(field.data(), text::format_fixed(v, w, d, field));
  // An all-blank field gives npos and is returned whole, since substr(npos) would throw.
  const std::size_t first = s.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? s : s.substr(first));
}

}  // namespace draw

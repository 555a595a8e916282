#include "core/grade_table.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace core {
namespace {

struct Grade {
  std::string_view code;
  // cppcheck-suppress unusedStructMember
  float Teq;  // mm
};

// In the order the codes are tried.
constexpr Grade kGrades[] = {
    {"ZPK00", 0.0f},    {"ZPK40", 0.022f},  {"ZPK60", 0.033f},
    {"ZPK80", 0.044f},  {"ZPK100", 0.056f}, {"ZPK120", 0.066f},
    {"ZPK200", 0.111f},
};

// The rest of a field holds only its blank fill (tabs are typed, not fill).
bool only_fill(std::string_view rest) {
  return std::all_of(rest.begin(), rest.end(), [](char c) { return c == ' '; });
}

// Equal over the shorter length, and the longer one blank beyond it.
bool same_code(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  return a.substr(0, n) == b.substr(0, n) && only_fill(a.substr(n)) &&
         only_fill(b.substr(n));
}

}  // namespace

GradeAllowance grade_allowance(std::span<const char> grade) {
  const std::string_view typed(grade.data(), grade.size());
  // The first equal code of the table, in its order.
  const Grade* const found = std::ranges::find_if(
      kGrades, [&](const Grade& g) { return same_code(typed, g.code); });
  if (found == std::end(kGrades)) return {};
  return {true, found->Teq};
}

std::vector<std::string_view> grade_codes() {
  std::vector<std::string_view> codes(std::size(kGrades));
  std::ranges::transform(kGrades, codes.begin(), &Grade::code);
  return codes;
}

}  // namespace core

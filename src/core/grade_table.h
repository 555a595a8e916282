// The material grades of the coated deck and their thickness allowances.
#ifndef DECKPROP_CORE_GRADE_TABLE_H_
#define DECKPROP_CORE_GRADE_TABLE_H_

#include <span>
#include <string_view>
#include <vector>

namespace core {

// The result of a grade lookup.
struct GradeAllowance {
  bool found = false;
  float Teq = 0;  // thickness allowance (mm), taken half from each face
};

// Looks the grade up, as typed into its 6-byte field, in the grade table.
// Codes compare byte by byte, case-sensitive, over the shorter length, and
// the longer text must hold only blanks beyond it:
//   "ZPK80 " -> found, 0.044     "ZPK100" -> found, 0.056
//   "zpk80 " -> not found        " ZPK80" -> not found
GradeAllowance grade_allowance(std::span<const char> grade);

// The table's codes in its order, for lists to choose from:
//   "ZPK00", "ZPK40", ..., "ZPK200"
std::vector<std::string_view> grade_codes();

}  // namespace core

#endif  // DECKPROP_CORE_GRADE_TABLE_H_

#include "text/profile_words.h"

#include <array>

namespace text {

std::string_view dimension_symbol(core::Dimension d) {
  static constexpr std::array<std::string_view, core::kDimensionCount>
      kSymbols = {"t", "W", "H", "B0", "B1", "B2", "F0", "D"};
  return kSymbols[static_cast<std::size_t>(d)];
}

std::string rule_words(core::RuleBreach breach) {
  const std::string symbol(dimension_symbol(breach.dimension));
  switch (breach.rule) {
    case core::ProfileRule::kAboveZero:
      return symbol + " must be more than 0";
    case core::ProfileRule::kNotNegative:
      return symbol + " must be 0 or more";
    case core::ProfileRule::kGrooveTop:
      return "B1 must be less than B0: a groove is narrower than the pitch";
    case core::ProfileRule::kGrooveBottom:
      return "B2 must be less than B0: a groove is narrower than the pitch";
    case core::ProfileRule::kHeight:
      return "H must be more than twice t";
    case core::ProfileRule::kWebRises:
      return "the web does not rise: t is too large for H and the groove";
    case core::ProfileRule::kUpperFlange:
      return "the bends do not fit the upper flange (B0 - B1 too small)";
    case core::ProfileRule::kLowerFlange:
      return "the bends do not fit the lower flange (B2 too small)";
    case core::ProfileRule::kWebLength:
      return "the bends do not fit the web (H too small)";
  }
  return "the profile is not a deck plate";
}

}  // namespace text

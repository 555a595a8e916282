/*
 * Turns a broken profile rule into its English and Japanese sentences. rule_breach_words looks up
 * the dimension's symbol, then picks the pair by rule; rule_words takes the English half of that
 * same result, so the two cannot drift apart.
 */
#include "text/profile_words.h"

#include <array>

namespace text {

std::string_view dimension_symbol(core::Dimension d) {
  // Indexed by the enumerator's value, so the order here must follow core::Dimension. A missing
  // entry would compile and give an empty symbol.
  static constexpr std::array<std::string_view, core::kDimensionCount>
      kSymbols = {"t", "W", "H", "B0", "B1", "B2", "F0", "D"};
  return kSymbols[static_cast<std::size_t>(d)];
}

Words rule_breach_words(core::RuleBreach breach) {
  // Looked up before the switch, so the dimension must be a valid index even for rules whose
  // sentences name their symbols outright, such as kWebLength.
  const std::string symbol(dimension_symbol(breach.dimension));
  switch (breach.rule) {
    case core::ProfileRule::kAboveZero:
      return {symbol + " must be more than 0",
              symbol + " は 0 より大きくしてください"};
    case core::ProfileRule::kNotNegative:
      return {symbol + " must be 0 or more",
              symbol + " は 0 以上にしてください"};
    case core::ProfileRule::kGrooveTop:
      return {"B1 must be less than B0: a groove is narrower than the pitch",
              "B1 は B0 より小さくしてください（溝はピッチより狭い）"};
    case core::ProfileRule::kGrooveBottom:
      return {"B2 must be less than B0: a groove is narrower than the pitch",
              "B2 は B0 より小さくしてください（溝はピッチより狭い）"};
    case core::ProfileRule::kHeight:
      return {"H must be more than twice t",
              "H は t の2倍より大きくしてください"};
    case core::ProfileRule::kWebRises:
      return {"the web does not rise: t is too large for H and the groove",
              "ウェブが立ち上がりません（H と溝に対して t が大きすぎます）"};
    case core::ProfileRule::kUpperFlange:
      return {"the bends do not fit the upper flange (B0 - B1 too small)",
              "曲げが上フランジに収まりません（B0 − B1 が小さすぎます）"};
    case core::ProfileRule::kLowerFlange:
      return {"the bends do not fit the lower flange (B2 too small)",
              "曲げが下フランジに収まりません（B2 が小さすぎます）"};
    case core::ProfileRule::kWebLength:
      return {"the bends do not fit the web (H too small)",
              "曲げがウェブに収まりません（H が小さすぎます）"};
  }
  // Reached only by a rule value with no case above; a new rule without its own case gets this
  // general sentence.
  return {"the profile is not a deck plate",
          "断面がデッキプレートの形になりません"};
}

std::string rule_words(core::RuleBreach breach) {
  return rule_breach_words(breach).en;
}

}  // namespace text

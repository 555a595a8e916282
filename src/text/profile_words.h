// The words a profile is refused with (core/profile_rules.h), the same for
// every front-end and the drawing, in English and in Japanese.
#ifndef DECKPROP_TEXT_PROFILE_WORDS_H_
#define DECKPROP_TEXT_PROFILE_WORDS_H_

#include <string>
#include <string_view>

#include "core/profile_rules.h"
#include "text/bilingual_words.h"

namespace text {

// The dimension's symbol, as the report and the figure table name it
// ("t", "W", "B0", "F0").
std::string_view dimension_symbol(core::Dimension d);

// Why the profile is refused:
//   {kAboveZero, kH}   -> "H must be more than 0"
//   {kGrooveTop, kB1}  -> "B1 must be less than B0: a groove is narrower
//                          than the pitch"
//   {kUpperFlange, _}  -> "the bends do not fit the upper flange (B0 - B1
//                          too small)"
std::string rule_words(core::RuleBreach breach);
// The same in both languages:
//   {kAboveZero, kH} -> {"H must be more than 0", "H は 0
//   より大きくしてください"}
Words rule_breach_words(core::RuleBreach breach);

}  // namespace text

#endif  // DECKPROP_TEXT_PROFILE_WORDS_H_

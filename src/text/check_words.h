// The words of the span check (core/span_check.h), the same for every
// front-end: the names of its limits and inputs, the labels of its report
// and the formulas it states.
#ifndef DECKPROP_TEXT_CHECK_WORDS_H_
#define DECKPROP_TEXT_CHECK_WORDS_H_

#include <span>
#include <string>
#include <string_view>

#include "core/span_check.h"

namespace text {

// The key of a limit in JSON, CSV and messages:
//   kStressBottom -> "stress_bottom"   kDeflectionRatio -> "deflection_ratio"
//   kNone -> "none"
std::string_view limit_key(core::SpanLimit limit);
// The same in words: kStressTop -> "stress at the top fibre <= fb".
std::string_view limit_words(core::SpanLimit limit);
// The same in Japanese: kDeflectionMax -> "たわみ（絶対値）".
std::string_view limit_words_ja(core::SpanLimit limit);

// "OK" or "NG", as catalogues write a verdict.
std::string_view verdict_word(bool ok);

// The support condition as typed ("1", "2", "3") and in words
// ("simple span", "continuous over 2 equal spans", ...).
std::string_view supports_key(core::Supports s);
std::string_view supports_words(core::Supports s);
// The beam-table coefficients in words: "M+ = wL^2/8, M- = 0, deflection =
// 5wL^4/(384EI)".
std::string_view supports_formulas(core::Supports s);
// "50t" or "full", and the section's figures in words.
std::string_view section_key(core::CheckSection s);
std::string_view section_words(core::CheckSection s);
// "1" or "2", and which groove: "X1 (the groove)".
std::string_view groove_key(core::Groove g);
std::string_view groove_words(core::Groove g);

// Every formula the check uses, a line each: what each output states.
std::span<const std::string_view> check_formulas();

// v with `decimals` decimals, as the check's report and page show it:
//   (3990, 0) -> "3990"    (2.81254, 3) -> "2.813"
std::string decimal_text(float v, int decimals);

// What every output says of the limits.
inline constexpr std::string_view kLimitsAreTheEngineers =
    "The limits are the engineer's to set: the defaults (fb 205 N/mm2, "
    "L/180, 20 mm) are common values for a deck as formwork, not a rule.";
// What the check's stresses mean beside the report's ZX.
inline constexpr std::string_view kBothFibres =
    "Each moment is checked at both fibres, with the bottom and the top "
    "fibre's moduli; this is never less conservative than the bottom-fibre "
    "ZX the report prints.";

// Why a check's input is refused (the front-end names the option):
//   "'-5' is not a positive number"     "'x' is not 1, 2 or 3"
inline constexpr std::string_view kNotPositive = " is not a positive number";
inline constexpr std::string_view kNotPositiveOrNone =
    " is not a positive number or none";
inline constexpr std::string_view kNotZeroOrMore =
    " is not a number of 0 or more, or none";
inline constexpr std::string_view kNotOnOff = " is not on or off";
inline constexpr std::string_view kNotSupports = " is not 1, 2 or 3";
inline constexpr std::string_view kNotSection = " is not 50t or full";
inline constexpr std::string_view kNotGroove = " is not 1 or 2";
inline constexpr std::string_view kSlabRequired = "required";
// A span given with a span table, and no limit and no span.
inline constexpr std::string_view kSpanTableHasNoSpan =
    "a span table finds the longest spans: give no span";
inline constexpr std::string_view kNoLimit =
    "every limit is none, so no span is the longest; set a limit or give a "
    "span";
// A table's row without a slab when --slab is not given.
inline constexpr std::string_view kRowSlabRequired =
    "required for the span check";
inline constexpr std::string_view kTableNeedsSlab =
    "the span check needs --slab or a column 'slab' (mm)";
// A checked table asked for as a workbook, which holds no check's columns.
inline constexpr std::string_view kCheckNotInWorkbook =
    "a table's workbook holds no span check: write the checked table as "
    "--format csv or json (deckprop check --format xlsx makes one deck's)";

}  // namespace text

#endif  // DECKPROP_TEXT_CHECK_WORDS_H_

/*
 * Maps the span check's enumerators to fixed keys, phrases and formulas, and formats its numbers.
 * Apart from the number formatter, the functions return views of static text, so callers may keep
 * them without copying. The formulas here are only words: nothing is computed from them, so a
 * change to the calculation needs a matching change here.
 */
#include "text/check_words.h"

#include <cstdio>

namespace text {

using core::CheckSection;
using core::Groove;
using core::SpanLimit;
using core::Supports;

// The switch has no default, so compilers that check enum switches can report a newly added limit.
// The return after it serves kNone and also any value outside the enumerators.
std::string_view limit_key(SpanLimit limit) {
  switch (limit) {
    case SpanLimit::kStressBottom:
      return "stress_bottom";
    case SpanLimit::kStressTop:
      return "stress_top";
    case SpanLimit::kDeflectionRatio:
      return "deflection_ratio";
    case SpanLimit::kDeflectionMax:
      return "deflection_max";
    case SpanLimit::kNone:
      break;
  }
  return "none";
}

std::string_view limit_words(SpanLimit limit) {
  switch (limit) {
    case SpanLimit::kStressBottom:
      return "stress at the bottom fibre <= fb";
    case SpanLimit::kStressTop:
      return "stress at the top fibre <= fb";
    case SpanLimit::kDeflectionRatio:
      return "deflection <= L / ratio";
    case SpanLimit::kDeflectionMax:
      return "deflection <= the absolute limit";
    case SpanLimit::kNone:
      break;
  }
  return "no limit set";
}

std::string_view limit_words_ja(SpanLimit limit) {
  switch (limit) {
    case SpanLimit::kStressBottom:
      return "曲げ応力度（下縁）";
    case SpanLimit::kStressTop:
      return "曲げ応力度（上縁）";
    case SpanLimit::kDeflectionRatio:
      return "たわみ（スパン比）";
    case SpanLimit::kDeflectionMax:
      return "たわみ（絶対値）";
    case SpanLimit::kNone:
      break;
  }
  return "制限なし";
}

std::string_view verdict_word(bool ok) { return ok ? "OK" : "NG"; }

// A simple span is the fallback here and in the two functions below, so key, words and formulas
// agree for every value.
std::string_view supports_key(Supports s) {
  switch (s) {
    case Supports::kTwo:
      return "2";
    case Supports::kThree:
      return "3";
    case Supports::kOne:
      break;
  }
  return "1";
}

std::string_view supports_words(Supports s) {
  switch (s) {
    case Supports::kTwo:
      return "continuous over 2 equal spans";
    case Supports::kThree:
      return "continuous over 3 equal spans";
    case Supports::kOne:
      break;
  }
  return "simple span";
}

// For two spans 9/128 is about 0.070 and 1/8 is 0.125, so the moment over the support is the
// larger; for three it is 0.100 against 0.080.
std::string_view supports_formulas(Supports s) {
  switch (s) {
    case Supports::kTwo:
      return "M+ = 9wL^2/128, M- = wL^2/8, deflection = wL^4/(185EI)";
    case Supports::kThree:
      return "M+ = 0.080wL^2, M- = 0.100wL^2, deflection = 0.0069wL^4/(EI)";
    case Supports::kOne:
      break;
  }
  return "M+ = wL^2/8, M- = 0, deflection = 5wL^4/(384EI)";
}

// Anything but kFull reads as 50t, the same test as in the words below.
std::string_view section_key(CheckSection s) {
  return s == CheckSection::kFull ? "full" : "50t";
}

std::string_view section_words(CheckSection s) {
  return s == CheckSection::kFull
             ? "the full section: IXM, ZXM (bottom and top fibre)"
             : "the 50t effective section: IXME, ZXME (bottom and top fibre)";
}

std::string_view groove_key(Groove g) { return g == Groove::kX2 ? "2" : "1"; }

std::string_view groove_words(Groove g) {
  return g == Groove::kX2 ? "X2 (under the rib: the deck laid the other way up)"
                          : "X1 (the groove)";
}

// The arrays are static because the returned span only points at them; locals would be gone once
// the function returns.
std::span<const std::string_view> check_formulas() {
  // The lines too long for one literal, named so that the list below is
  // one item a line.
  static constexpr std::string_view kLoad =
      "w = concrete + self-weight + construction load (N/m2, over a metre "
      "of width)";
  // Each length is the limit solved for L, with c and k the moment and deflection coefficients. A
  // simple span has c = 1/8, so L = sqrt(8 fb Z / w), and k = 5/384. A smallest length of 2817 mm
  // is stated as 2810.
  static constexpr std::string_view kLongestSpan =
      "longest span: stress L = sqrt(fb Z / (c w)), c the larger moment "
      "coefficient; L/ratio L = cbrt(E I / (k w ratio)); absolute L = "
      "(limit E I / (k w))^(1/4); the smallest, rounded down to 10 mm";
  static constexpr std::string_view kLines[] = {
      "concrete = gamma_c x (slab + X), X of the groove in mm (N/m2)",
      "self-weight = 77 kN/m3 x AL1P x t / B0 (N/m2)", kLoad,
      "stress = max(M+, M-) / Z, at the bottom and at the top fibre",
      kLongestSpan};
  return kLines;
}

std::string decimal_text(float v, int decimals) {
  char buffer[64];
  // snprintf returns the length the full text needs, so n is usable as the string's length only
  // while the text fits. The largest float has 39 digits before the point; with a sign, the point
  // and the ending null, 64 bytes leave room for 22 decimals.
  const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                              static_cast<double>(v));
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace text

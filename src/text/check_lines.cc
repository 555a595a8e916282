/*
 * Turns a span check's inputs and results into a flat list of display lines. The input lines are
 * built first and are returned alone when the check faulted; otherwise the load and result lines
 * follow. Inputs go through the shortest float text and most computed figures through a fixed
 * number of decimals, while the wording comes from the check's shared words. The order of the
 * initializers is the order shown.
 */
#include "text/check_lines.h"

#include "text/check_words.h"
#include "text/shortest_float.h"

namespace text {

namespace {

// Gives the value only: the caller blanks the unit by testing the same optional, so that no line
// reads "none mm".
std::string limit_value(const std::optional<float>& v) {
  return v ? shortest_text(*v) : std::string("none");
}

}  // namespace

std::vector<CheckLine> check_lines(const core::SpanCheckInputs& in,
                                   const core::SpanCheckResult& r) {
  const auto n = [](float v, int d) { return decimal_text(v, d); };
  // Group, label and unit are views of string literals, which live as long as the program, so the
  // lines can be returned and copied freely. The values are owned strings, because many are built
  // here.
  std::vector<CheckLine> l = {
      {"inputs", "slab above the deck", shortest_text(in.slab_mm), "mm"},
      {"inputs", "span",
       in.span_mm ? shortest_text(*in.span_mm)
                  : std::string("none: the longest"),
       in.span_mm ? "mm" : ""},
      {"inputs", "supports",
       std::string(supports_key(in.supports)) + ": " +
           std::string(supports_words(in.supports)),
       ""},
      {"inputs", "beam table", std::string(supports_formulas(in.supports)), ""},
      {"inputs", "section", std::string(section_words(in.section)), ""},
      {"inputs", "groove", std::string(groove_words(in.groove)), ""},
      {"inputs", "concrete weight", shortest_text(in.concrete_kN_m3), "kN/m3"},
      {"inputs", "self-weight",
       in.self_weight ? "on: 77 kN/m3 x AL1P x t / B0" : "off", ""},
      {"inputs", "construction load", shortest_text(in.construction_N_m2),
       "N/m2"},
      {"inputs", "E", shortest_text(in.young_N_mm2), "N/mm2"},
      {"inputs", "fb", limit_value(in.fb_N_mm2), in.fb_N_mm2 ? "N/mm2" : ""},
      {"inputs", "deflection ratio",
       in.deflection_ratio ? "L/" + shortest_text(*in.deflection_ratio)
                           : std::string("none"),
       ""},
      {"inputs", "deflection limit", limit_value(in.deflection_max_mm),
       in.deflection_max_mm ? "mm" : ""},
  };
  // After a fault the result fields are not read at all, so no figure from a stopped computation
  // is shown.
  if (r.fault != core::Fault::kNone) return l;
  // Decimals are for display only. A ratio of 1.0004 is shown as "1.000", yet the verdict line
  // comes from r.ok and not from the rounded text, so a reader may see 1.000 beside NG. The span
  // checked is listed even when no span was given, where the input line says "none: the longest".
  const std::vector<CheckLine> results = {
      {"loads", "wet concrete", n(r.concrete_N_m2, 1), "N/m2"},
      {"loads", "self-weight", n(r.self_weight_N_m2, 1), "N/m2"},
      {"loads", "construction", n(r.construction_N_m2, 1), "N/m2"},
      {"loads", "total w", n(r.total_N_m2, 1), "N/m2"},
      {"results", "I", n(r.I_cm4, 2), "cm4"},
      {"results", "Z bottom fibre", n(r.Z_bottom_cm3, 2), "cm3"},
      {"results", "Z top fibre", n(r.Z_top_cm3, 2), "cm3"},
      {"results", "span checked", shortest_text(r.span_mm), "mm"},
      {"results", "M+ (mid-span)", n(r.M_pos_Nm, 1), "N m/m"},
      {"results", "M- (over a support)", n(r.M_neg_Nm, 1), "N m/m"},
      {"results", "stress bottom fibre", n(r.stress_bottom_N_mm2, 2), "N/mm2"},
      {"results", "stress top fibre", n(r.stress_top_N_mm2, 2), "N/mm2"},
      {"results", "stress bottom / fb", n(r.stress_bottom_ratio, 3), ""},
      {"results", "stress top / fb", n(r.stress_top_ratio, 3), ""},
      {"results", "deflection", n(r.deflection_mm, 2), "mm"},
      {"results", "deflection / (L/ratio)", n(r.deflection_ratio_ratio, 3), ""},
      {"results", "deflection / limit", n(r.deflection_max_ratio, 3), ""},
      {"results", "span by stress", n(r.span_by_stress_mm, 0), "mm"},
      {"results", "span by L/ratio", n(r.span_by_deflection_ratio_mm, 0), "mm"},
      {"results", "span by deflection limit", n(r.span_by_deflection_max_mm, 0),
       "mm"},
      {"results", "longest span", shortest_text(r.longest_span_mm), "mm"},
      {"results", "longest span set by", std::string(limit_words(r.longest_by)),
       ""},
      {"results", "verdict", std::string(verdict_word(r.ok)), ""},
      {"results", "governing", std::string(limit_words(r.governing)), ""},
  };
  l.insert(l.end(), results.begin(), results.end());
  return l;
}

}  // namespace text

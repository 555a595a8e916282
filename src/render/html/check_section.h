// The span check's sections of the HTML report: one check, or a span table
// (a row per slab, a column per support condition).
#ifndef DECKPROP_RENDER_HTML_CHECK_SECTION_H_
#define DECKPROP_RENDER_HTML_CHECK_SECTION_H_

#include <span>
#include <string>
#include <vector>

#include "core/span_check.h"

namespace html {

// A check the report shows after the figures.
struct CheckReport {
  const core::SpanCheckInputs* inputs = nullptr;
  const core::SpanCheckResult* result = nullptr;
};

// A span table: longest[i][j] for slabs_mm[i] and supports[j].
struct SpanTableReport {
  const core::SpanCheckInputs* inputs = nullptr;  // but slab and supports
  std::span<const float> slabs_mm;
  std::span<const core::Supports> supports;
  const std::vector<std::vector<core::SpanCheckResult>>* longest = nullptr;
};

// The section of one check: its inputs and defaults, the loads, the
// results with their ratios, the verdict, the governing limit, the
// formulas and what the limits are.
std::string check_section_html(const CheckReport& check);
// The section of a span table, with the inputs and formulas it used.
std::string span_table_section_html(const SpanTableReport& table);

}  // namespace html

#endif  // DECKPROP_RENDER_HTML_CHECK_SECTION_H_

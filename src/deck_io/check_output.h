// The span check (core/span_check.h) as JSON and CSV: every input and
// default it used, the loads, moments, stresses, deflection, ratios, the
// verdict, the governing limit and the longest span.  Numbers are the
// stored floats' shortest texts, as the figures' are.
#ifndef DECKPROP_DECK_IO_CHECK_OUTPUT_H_
#define DECKPROP_DECK_IO_CHECK_OUTPUT_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/span_check.h"
#include "deck_io/deck_request.h"

namespace deck_io {

// One check as the members of a JSON object, without its braces, each on
// a line of its own indented by `indent` blanks ("" and no line breaks
// when indent < 0):
//   "inputs": {...}, "limits": {...}, "loads": {...}, "span_mm": ...,
//   "moments": {...}, "stresses": {...}, "deflection_mm": ...,
//   "deflection_ratios": {...}, "spans_by_limit": {...}, "verdict": "OK",
//   "governing": "deflection_ratio", "longest_span_mm": ..., "formulas": [...]
// A faulted check has its inputs and limits and "fault": the dialogue's
// code and words.
void append_check_members(std::string& out, const core::SpanCheckInputs& in,
                          const core::SpanCheckResult& r, int indent);

// The deck's figures a check reads, named as the figures are ("X1", "cm").
struct UsedFigure {
  std::string_view name, unit;
  float value;
};
std::vector<UsedFigure> used_figures(const core::SpanSection& s);

// One check of the deck as a JSON document (pretty, LF ended): the family,
// name, kind and grade, "deck" with the figures used ("X1_cm": ...), then
// append_check_members'.
void append_check_document(std::string& out, const DeckRequest& q,
                           const core::SpanSection& s,
                           const core::SpanCheckInputs& in,
                           const core::SpanCheckResult& r);

// The names of a check's CSV columns.
std::span<const std::string_view> check_columns();

// The CSV columns of a check, each preceded by a comma, and one check's
// values the same way (all empty for `r` == nullptr: a row without a check).
void append_check_header(std::string& out);
void append_check_row(std::string& out, const core::SpanCheckInputs& in,
                      const core::SpanCheckResult* r);
// The row's two parts: the inputs' cells (the same for every row of a
// table that gives no slab or span of its own), then the results'.
void append_check_input_cells(std::string& out,
                              const core::SpanCheckInputs& in);
void append_check_result_cells(std::string& out,
                               const core::SpanCheckResult& r);

// A span table: the longest span for each slab (rows) and support
// condition (columns), as a maker's allowable-span table lays it out.
struct SpanTable {
  core::SpanCheckInputs inputs;  // everything but slab and supports
  std::vector<float> slabs_mm;
  std::vector<core::Supports> supports;
  // longest[i][j]: slab i, supports j.
  std::vector<std::vector<core::SpanCheckResult>> longest;
};
// As one JSON object (pretty), LF ended: the inputs and limits, the
// formulas, and "rows": [{"slab_mm": 80, "spans": [{"supports": 1,
// "longest_span_mm": 2500, "governing": "deflection_ratio", ...}]}].
// With the deck (`q`, `s`) when given: as append_check_document's.
void append_span_table_json(std::string& out, const SpanTable& t,
                            const DeckRequest* q = nullptr,
                            const core::SpanSection* s = nullptr);
// As CSV, CR LF ended, with a header: slab_mm, then for each support
// condition N longest_span_N_mm and governing_N, then the inputs and
// limits (the same on every row, so that each row states them).
void append_span_table_csv(std::string& out, const SpanTable& t);

// A limit's value as text, "none" when it is off: "205", "none".
std::string limit_text(const std::optional<float>& limit);

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_CHECK_OUTPUT_H_

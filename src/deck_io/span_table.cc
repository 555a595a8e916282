/*
 * Runs the span check over a grid of slabs and support conditions, and builds the section it needs
 * from the result of the deck's own family.
 */
#include "deck_io/span_table.h"

#include <vector>

namespace deck_io {

core::Fault compute_span_table(const core::SpanSection& s, SpanTable& t) {
  core::Fault fault = core::Fault::kNone;
  t.longest.clear();
  t.longest.reserve(t.slabs_mm.size());
  for (const float slab : t.slabs_mm) {
    std::vector<core::SpanCheckResult>& row = t.longest.emplace_back();
    row.reserve(t.supports.size());
    for (const core::Supports supports : t.supports) {
      core::SpanCheckInputs one = t.inputs;
      one.slab_mm = slab;
      one.supports = supports;
      row.push_back(core::check_span(s, one));
      // A fault does not stop the loop, so rows stay complete; the first one met, slab by slab, is
      // returned.
      if (fault == core::Fault::kNone) fault = row.back().fault;
    }
  }
  return fault;
}

core::SpanSectionOrFault span_section_of(const DeckRequest& q,
                                         const DeckResult& result) {
  return q.family == Family::kSteel
             ? core::span_section(q.profile, result.steel)
             : core::span_section(q.profile, result.coated);
}

}  // namespace deck_io

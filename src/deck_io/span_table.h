// A span table computed: the span check of a deck's section at its longest
// span for every slab and support condition of a deck_io::SpanTable, the
// one loop the command, the server and the Python module share.
#ifndef DECKPROP_DECK_IO_SPAN_TABLE_H_
#define DECKPROP_DECK_IO_SPAN_TABLE_H_

#include "core/span_check.h"
#include "deck_io/check_output.h"
#include "deck_io/deck_request.h"

namespace deck_io {

// Fills t.longest (a row per slab of t.slabs_mm, a cell per t.supports):
// core::check_span of `s` with t.inputs, its slab and supports replaced.
// t.inputs.span_mm must be empty.  The first cell's fault, or kNone.
core::Fault compute_span_table(const core::SpanSection& s, SpanTable& t);

// The figures the span check reads of the evaluated deck q: its family's.
core::SpanSectionOrFault span_section_of(const DeckRequest& q,
                                         const DeckResult& result);

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_SPAN_TABLE_H_

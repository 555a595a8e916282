// The span check as lines of label, value and unit, in the order every
// readable output (the command's report, the HTML page, the serve page's
// panel) shows them: the inputs and defaults, the loads, the results.
#ifndef DECKPROP_TEXT_CHECK_LINES_H_
#define DECKPROP_TEXT_CHECK_LINES_H_

#include <string>
#include <string_view>
#include <vector>

#include "core/span_check.h"

namespace text {

struct CheckLine {
  std::string_view group;  // "inputs", "loads", "results"
  std::string_view label;  // "slab above the deck"
  std::string value;       // "80", "none", "OK"
  std::string_view unit;   // "mm", "" for none
};

// The lines of one check; a faulted check has its inputs only.
std::vector<CheckLine> check_lines(const core::SpanCheckInputs& in,
                                   const core::SpanCheckResult& r);

}  // namespace text

#endif  // DECKPROP_TEXT_CHECK_LINES_H_

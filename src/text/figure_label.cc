/*
 * Finds the words the report prints for a figure in a constant table, and falls back on the
 * caller's label when the name is not there.
 */
#include "text/figure_label.h"

#include <algorithm>
#include <iterator>

#include "text/labels_report.h"

namespace text {
namespace {

// (cppcheck does not see the member read through a pointer.)
struct WordedLabel {
  std::string_view name;
  // cppcheck-suppress unusedStructMember
  std::string_view label;
};
// The trailing comma lets the list macro expand to one initializer after another.
#define DECKPROP_WORDED_LABEL(name, label) WordedLabel{name, label},
constexpr WordedLabel kWordedLabels[] = {
    DECKPROP_WORDED_FIGURE_LABELS(DECKPROP_WORDED_LABEL)};
#undef DECKPROP_WORDED_LABEL

}  // namespace

std::optional<std::string_view> worded_label(std::string_view name) {
  const auto* const w =
      std::ranges::find(kWordedLabels, name, &WordedLabel::name);
  if (w == std::end(kWordedLabels)) return std::nullopt;
  return w->label;
}

std::string_view report_label(std::string_view name, std::string_view label) {
  // The fallback returns the caller's own view, so the text behind `label` must outlive the
  // result.
  return worded_label(name).value_or(label);
}

}  // namespace text

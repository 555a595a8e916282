// The label the report prints for a figure: the figure table's, or for the
// figures the report labels with words (AW, LWD, ASK, ..., H1) those words.
#ifndef DECKPROP_TEXT_FIGURE_LABEL_H_
#define DECKPROP_TEXT_FIGURE_LABEL_H_

#include <optional>
#include <string_view>

namespace text {

// The report's words for the figure `name` ("AW" -> "断面積（幅Ｗ当り）："),
// or nothing for a figure it labels by its symbol.
std::optional<std::string_view> worded_label(std::string_view name);

// The report's label of the figure `name` whose table label is `label`.
std::string_view report_label(std::string_view name, std::string_view label);

}  // namespace text

#endif  // DECKPROP_TEXT_FIGURE_LABEL_H_

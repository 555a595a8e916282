// The span check's inputs as every front-end takes them (options, CSV
// columns, query parameters), listed once, and their reading into
// core::SpanCheckInputs with the same words everywhere.
#ifndef DECKPROP_DECK_IO_CHECK_INPUTS_H_
#define DECKPROP_DECK_IO_CHECK_INPUTS_H_

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/span_check.h"

namespace deck_io {

enum class CheckInput : unsigned char {
  kSlab,
  kSpan,
  kSupports,
  kSection,
  kGroove,
  kConcreteWeight,
  kSelfWeight,
  kConstructionLoad,
  kYoung,
  kFb,
  kDeflectionRatio,
  kDeflectionMax,
};
inline constexpr std::size_t kCheckInputCount = 12;

struct CheckInputSpec {
  CheckInput input;
  std::string_view option;      // "--slab"
  std::string_view key;         // CSV column and query parameter: "slab"
  std::string_view value_name;  // "MM"
  std::string_view help;        // its meaning, unit and default
};

// Every input, in the order above.
std::span<const CheckInputSpec> check_inputs();
const CheckInputSpec& check_input_spec(CheckInput input);

// The texts given, by input (UTF-8, as typed: full-width digits and the
// like are read as their ASCII).
using CheckTexts = std::array<std::optional<std::string>, kCheckInputCount>;
inline void set_text(CheckTexts& texts, CheckInput input, std::string text) {
  texts[static_cast<std::size_t>(input)] = std::move(text);
}

// Why an input is refused; the front-end names the input its own way.
struct CheckProblem {
  CheckInput input;
  std::string message;  // "'-5' is not a positive number"
};

// Reads the texts over the defaults of core::SpanCheckInputs: slab
// (required) and span positive numbers read as the dialogue's F10.0 field
// reads them (a blank span, or none: the longest span); supports 1, 2 or 3;
// section 50t or full; groove 1 or 2; self-weight on or off; the others
// positive numbers, and the three limits a positive number or none.  The
// first problem, or nothing.
// A table's rows may give the slab instead: `slab_required` false leaves
// slab_mm 0 when it is not given.
std::optional<CheckProblem> read_check_inputs(const CheckTexts& texts,
                                              core::SpanCheckInputs& in,
                                              bool slab_required = true);

// One text read as a positive number as read_check_inputs reads it: the
// problem's message, or nothing with `value` set.
std::optional<std::string> read_positive(std::string_view text, float& value);

// "1,2,3" or "2": the support conditions of a span table, each once, in
// the order given; nothing with `error` set on a bad one.
std::optional<std::vector<core::Supports>> read_supports_list(
    std::string_view text, std::string& error);

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_CHECK_INPUTS_H_

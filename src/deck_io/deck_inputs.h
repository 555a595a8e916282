// The inputs that name one deck, listed once: every front-end takes its
// option names, table columns, query parameters and field labels from here.
#ifndef DECKPROP_DECK_IO_DECK_INPUTS_H_
#define DECKPROP_DECK_IO_DECK_INPUTS_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/profile_rules.h"

namespace deck_io {

// In the order of a table's columns.
enum class Input : unsigned char {
  kFamily,
  kName,
  kKind,
  kT,
  kW,
  kH,
  kB0,
  kB1,
  kB2,
  kF0,
  kD,
  kGrade,
};
inline constexpr std::size_t kInputCount = 12;

struct InputSpec {
  Input input;
  // The table's column and the report's symbol: "family", "t", "B0".
  std::string_view key;
  // calc's option ("--b0"; the family is calc's first argument, "family");
  // without its dashes, the API's query parameter and the page's field.
  std::string_view option;
  std::string_view label;  // the dialogue's Japanese word (UTF-8), or ""
  std::string_view help;   // calc's help
  std::optional<core::Dimension> dimension;
  bool required;  // every deck has one (the grade: every coated deck)

  // The API's query parameter: "b0".
  std::string_view parameter() const {
    return option.starts_with("--") ? option.substr(2) : option;
  }
};

// Every input, in the order of Input.
const std::array<InputSpec, kInputCount>& deck_inputs();
const InputSpec& input_spec(Input input);
// The input of a profile's dimension.
Input dimension_input(core::Dimension d);

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_DECK_INPUTS_H_

/*
 * Builds one constant table of input descriptions at compile time and hands out references into
 * it, which stay valid for the whole run. Each row's Japanese label is looked up by its key while
 * the table is built. Lookups index by enumerator value instead of searching, so they depend on
 * the row order that the static_assert enforces.
 */
#include "deck_io/deck_inputs.h"

#include "text/labels.h"

namespace deck_io {
namespace {

using core::Dimension;

// The Japanese label of an input's key, from the one list of labels.
constexpr std::string_view japanese_label(std::string_view key) {
// Each list entry expands to one case-sensitive comparison: the first match wins, and an unlisted
// key falls through to "".
#define DECKPROP_LABEL_OF(symbol, japanese) \
  if (key == (symbol)) return japanese;
  DECKPROP_INPUT_LABELS(DECKPROP_LABEL_OF)
#undef DECKPROP_LABEL_OF
  return "";
}

constexpr InputSpec input_entry(Input input, std::string_view key,
                                std::string_view option, std::string_view help,
                                std::optional<Dimension> dimension,
                                bool required) {
  // Filled by position, so this order must follow InputSpec's members.
  return {input, key, option, japanese_label(key), help, dimension, required};
}

// clang-format off
constexpr std::array<InputSpec, kInputCount> kInputs = {
    input_entry(Input::kFamily, "family", "family", "steel or coated", std::nullopt, true),
    input_entry(Input::kName, "name", "--name", "the deck's name, at most 20 bytes of code page 932", std::nullopt, false),
    input_entry(Input::kKind, "kind", "--kind", "DECK (default) or KEYS", std::nullopt, false),
    input_entry(Input::kT, "t", "--t", "plate thickness t (mm)", Dimension::kT, true),
    input_entry(Input::kW, "W", "--w", "working width W (mm)", Dimension::kW, true),
    input_entry(Input::kH, "H", "--h", "height H (mm)", Dimension::kH, true),
    input_entry(Input::kB0, "B0", "--b0", "pitch B0 (mm)", Dimension::kB0, true),
    input_entry(Input::kB1, "B1", "--b1", "groove width at the top face B1 (mm)", Dimension::kB1, true),
    input_entry(Input::kB2, "B2", "--b2", "groove width on the underside B2 (mm)", Dimension::kB2, true),
    input_entry(Input::kF0, "F0", "--f0", "end width F0 (mm)", Dimension::kF0, true),
    input_entry(Input::kD, "D", "--d", "end width D (mm)", Dimension::kD, true),
    input_entry(Input::kGrade, "grade", "--grade", "material grade ZPK00 to ZPK200 (coated deck)", std::nullopt, true),
};
// clang-format on

constexpr bool in_order() {
  for (std::size_t i = 0; i < kInputCount; ++i) {
    // A row left out at the end fails too: its zeroed element holds kFamily (0) at index 11.
    if (static_cast<std::size_t>(kInputs[i].input) != i) return false;
  }
  return true;
}
static_assert(in_order(), "the inputs are listed in the order of Input");

}  // namespace

const std::array<InputSpec, kInputCount>& deck_inputs() { return kInputs; }

const InputSpec& input_spec(Input input) {
  return kInputs[static_cast<std::size_t>(input)];
}

Input dimension_input(core::Dimension d) {
  // Relies on core::Dimension counting from 0 in the order kT to kD: kB0 as 3 gives 3 + 3 = 6,
  // Input::kB0.
  return static_cast<Input>(static_cast<std::size_t>(Input::kT) +
                            static_cast<std::size_t>(d));
}

}  // namespace deck_io

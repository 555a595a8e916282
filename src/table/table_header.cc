/*
 * Matches a CSV header's column names to deck inputs and records the field index where each was
 * found. A name is normalized by typed_ascii and trimmed, then tried whole against keys, labels
 * and report words, and again without its bracket or mm suffix if that finds nothing. read_header
 * drives this name by name: the span check's columns are asked for first, then the inputs, and the
 * table's own output columns last. Required inputs are checked after the whole line has been read,
 * so column order doesn't matter.
 */
#include "table/table_header.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/figure_table.h"
#include "deck_io/check_output.h"
#include "deck_io/typed_text.h"
#include "text/ascii_case.h"
#include "text/labels.h"
#include "text/quoted_text.h"

namespace table {
namespace {

using deck_io::Input;
using deck_io::InputSpec;

// A name split from a last part in brackets or a unit suffix:
//   "t(mm)" -> {"t", "mm"}   "t [mm]" -> {"t", "mm"}   "t_mm" -> {"t", "mm"}
//   "デッキの種類(半角20字)" -> {"デッキの種類", "半角20字"}   "t" -> none
using Suffixed = std::pair<std::string_view, std::string_view>;  // base, suffix
// Both parts are views into `name`, so the text behind it must outlive the result. The last
// opening bracket is the one that counts, and it must be of the same kind as the closing one. A
// name that starts with that bracket has no base and isn't split.
std::optional<Suffixed> split_suffix(std::string_view name) {
  if (!name.empty() && (name.back() == ')' || name.back() == ']')) {
    const char open = name.back() == ')' ? '(' : '[';
    const std::size_t at = name.rfind(open);
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    return Suffixed{
        deck_io::trimmed(name.substr(0, at)),
        deck_io::trimmed(name.substr(at + 1, name.size() - at - 2))};
  }
  constexpr std::string_view kUnit = "mm";
  // At least one character must stand before the separator: "t_mm" has 4 characters and passes,
  // "_mm" has 3 and does not.
  if (name.size() > kUnit.size() + 1 &&
      text::equal_ignoring_case(name.substr(name.size() - kUnit.size()),
                                kUnit)) {
    const char before = name[name.size() - kUnit.size() - 1];
    if (before == '_' || before == ' ') {
      return Suffixed{
          deck_io::trimmed(name.substr(0, name.size() - kUnit.size() - 1)),
          kUnit};
    }
  }
  return std::nullopt;
}

// The label as a header is compared with it: what typed_ascii makes of it.
std::string typed_label(std::string_view label) {
  std::string buffer;
  // Copied into a string of its own because the typed text may be a view into the local buffer.
  return std::string(deck_io::trimmed(deck_io::typed_ascii(label, buffer)));
}

// The input itself is among those counted, so a label is shared from a count of 2.
bool shared_label(const InputSpec& in) {
  return std::count_if(
             deck_io::deck_inputs().begin(), deck_io::deck_inputs().end(),
             [&](const InputSpec& other) { return other.label == in.label; }) >
         1;
}

// The dimension whose label in the report the name is ("F" is F0's).
std::optional<Input> report_label(std::string_view name) {
  // Two lookups: the label finds a figure of the dimensions group, then that figure's name is
  // matched with an input's key. A label found in another group gives no input.
  const auto figures = core::figure_table<core::SteelDeckFigures>();
  const auto f =
      std::find_if(figures.begin(), figures.end(), [&](const auto& g) {
        return g.group == core::FigureGroup::kDimensions &&
               text::equal_ignoring_case(name, g.label);
      });
  if (f == figures.end()) return std::nullopt;
  const auto& inputs = deck_io::deck_inputs();
  const auto* const in =
      std::find_if(inputs.begin(), inputs.end(),
                   [&](const InputSpec& i) { return i.key == f->name; });
  if (in == inputs.end()) return std::nullopt;
  return in->input;
}

// The input a name (typed_ascii'd, without its unit) names.
std::optional<Input> named_input(std::string_view name) {
  // The tries run from the most to the least specific: key, label with or without a key, the short
  // words for name and kind, then the report's labels.
  if (name.empty()) return std::nullopt;
  const auto& inputs = deck_io::deck_inputs();
  const auto* const keyed =
      std::find_if(inputs.begin(), inputs.end(), [&](const InputSpec& in) {
        return text::equal_ignoring_case(name, in.key);
      });
  if (keyed != inputs.end()) return keyed->input;
  for (const InputSpec& in : inputs) {
    // Every name starts with an empty label, so such an input would be compared with the whole
    // name as its rest.
    if (in.label.empty()) continue;
    const std::string label = typed_label(in.label);
    if (!name.starts_with(label)) continue;
    // What follows the label decides: "板厚" leaves nothing and is enough unless another input has
    // the same label, while "板厚 t" leaves "t", which must be this input's key or report label.
    // Otherwise the search goes on, as a later label may also begin the name.
    const std::string_view rest = deck_io::trimmed(name.substr(label.size()));
    if (rest.empty() ? !shared_label(in)
                     : text::equal_ignoring_case(rest, in.key) ||
                           report_label(rest) == in.input) {
      return in.input;
    }
  }
  // The report's and the drawing's words for the name and the kind.
  if (name == typed_label(DECKPROP_NAME_SHORT)) return Input::kName;
  if (name == typed_label(DECKPROP_KIND_SHORT)) return Input::kKind;
  // The report's labels of the dimensions ("F" is F0's).
  return report_label(name);
}

std::string known_columns() {
  std::string list;
  for (const InputSpec& in : deck_io::deck_inputs()) {
    if (!list.empty()) list += ',';
    list += in.key;
  }
  return list;
}

}  // namespace

std::optional<Input> column_input(std::string_view name) {
  // Must live until the return, since `typed`, `base` and `suffix` may all point into it.
  std::string buffer;
  const std::string_view typed =
      deck_io::trimmed(deck_io::typed_ascii(name, buffer));
  // The whole name goes first, so a key or label that itself ends in brackets or a unit is matched
  // before anything is cut off.
  if (std::optional<Input> in = named_input(typed)) return in;
  const std::optional<Suffixed> split = split_suffix(typed);
  if (!split) return std::nullopt;
  const auto& [base, suffix] = *split;
  const std::optional<Input> in = named_input(base);
  if (!in) return std::nullopt;
  // A dimension is in millimetres: a column in another unit is not its.
  // A text's brackets say what to type ("(DECK / KEYS)", "(半角20字)").
  const bool millimetres = text::equal_ignoring_case(suffix, "mm");
  if (deck_io::input_spec(*in).dimension && !millimetres) return std::nullopt;
  return in;
}

bool is_output_column(std::string_view name) {
  const std::string_view n = deck_io::trimmed(name);
  constexpr std::string_view kOwn[] = {"line", "error_code", "error"};
  if (std::any_of(std::begin(kOwn), std::end(kOwn), [&](std::string_view c) {
        return text::equal_ignoring_case(n, c);
      })) {
    return true;
  }
  const std::span<const std::string_view> check = deck_io::check_columns();
  if (std::any_of(check.begin(), check.end(), [&](std::string_view c) {
        return text::equal_ignoring_case(n, c);
      })) {
    return true;
  }
  // Generic because it is called with the tables of two figure types, steel and coated; a key in
  // either one is enough.
  const auto has_key = [&](const auto& table) {
    return std::any_of(table.begin(), table.end(), [&](const auto& f) {
      return text::equal_ignoring_case(f.key, n);
    });
  };
  return has_key(core::figure_table<core::SteelDeckFigures>()) ||
         has_key(core::figure_table<core::CoatedDeckFigures>());
}

namespace {

// The header's field of the span check's column `name` names, or nullptr.
std::size_t* check_field(std::string_view name, TableHeader& header) {
  const std::string_view n = deck_io::trimmed(name);
  for (const std::string_view suffix : {"", "_mm", "(mm)", " (mm)"}) {
    // The length test leaves exactly four characters for the key: "slab_mm" has 7 and fits only
    // "_mm". The suffix is compared with its case, the key without.
    if (n.size() != 4 + suffix.size() || !n.ends_with(suffix)) continue;
    const std::string_view key = n.substr(0, 4);
    if (text::equal_ignoring_case(key, "slab")) return &header.slab_field;
    if (text::equal_ignoring_case(key, "span")) return &header.span_field;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> read_header(const std::vector<std::string>& names,
                                       HeaderRules rules, TableHeader& header) {
  // Reset first, because kNoField is also how a second column for the same input is noticed. After
  // an error the header stays partly filled.
  header.field_of.fill(kNoField);
  header.slab_field = kNoField;
  header.span_field = kNoField;
  header.fields = names.size();
  header.nameless.clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (deck_io::blank_text(names[i])) {
      header.nameless.push_back(i);
      continue;
    }
    // The pointer leads into `header`, so the assignment below stores the column there.
    if (std::size_t* check = check_field(names[i], header)) {
      if (*check != kNoField) {
        return "header column " + text::quoted_text(names[i]) +
               " appears twice";
      }
      *check = i;
      continue;
    }
    const std::optional<Input> in = column_input(names[i]);
    if (!in) {
      // Reached only by names that are no input, so a name that is both an input and a figure is
      // read as the input. An ignored column leaves no mark in the header and may appear twice.
      if (!rules.strict_columns && is_output_column(names[i])) continue;
      return "header column " + text::quoted_text(names[i]) +
             " is not one of " + known_columns();
    }
    // Different spellings share one slot: "t" and "板厚" in the same header count as a duplicate,
    // reported under the key.
    std::size_t& field = header.field_of[static_cast<std::size_t>(*in)];
    if (field != kNoField) {
      return "header column '" + std::string(deck_io::input_spec(*in).key) +
             "' appears twice";
    }
    field = i;
  }
  for (const InputSpec& in : deck_io::deck_inputs()) {
    // The grade is required of coated rows only, which say so.
    if (!in.required || in.input == Input::kGrade) continue;
    if (in.input == Input::kT && rules.thickness_apart) continue;
    if (header.field_of[static_cast<std::size_t>(in.input)] == kNoField) {
      return "header has no column '" + std::string(in.key) + "'";
    }
  }
  if (rules.thickness_apart) {
    // A t column beside a sweep is still checked for duplicates above, then dropped here so that
    // its field is not taken for the thickness.
    header.field_of[static_cast<std::size_t>(Input::kT)] = kNoField;
  }
  return std::nullopt;
}

}  // namespace table

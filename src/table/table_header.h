// A table's header line: which input each column holds, its names as
// spreadsheets write them.
#ifndef DECKPROP_TABLE_TABLE_HEADER_H_
#define DECKPROP_TABLE_TABLE_HEADER_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck_io/deck_inputs.h"

namespace table {

inline constexpr std::size_t kNoField = static_cast<std::size_t>(-1);

// The columns found: the field of each input, or kNoField.
struct TableHeader {
  std::array<std::size_t, deck_io::kInputCount> field_of{};
  std::size_t fields = 0;  // of the header line
  // The span check's slab and span (mm), or kNoField.
  std::size_t slab_field = kNoField;
  std::size_t span_field = kNoField;
  // The fields whose column has no name (a spreadsheet's used range is
  // often wider than its table): a row must leave them blank.
  std::vector<std::size_t> nameless;
};

struct HeaderRules {
  // A column that the table's own output has and that names no input (a
  // figure, "line", "error_code", "error") is refused, not ignored.
  bool strict_columns = false;
  // The thickness comes from a sweep: a t column is not required (and is
  // not read).
  bool thickness_apart = false;
};

// The input a column's name (UTF-8) names, if any: its key in any case
// ("t", "b0"), also before a unit in brackets or a "_mm" suffix ("t(mm)",
// "t [mm]", "t_mm"; a dimension's unit must be millimetres, a text's
// brackets may say anything: "デッキの種類(半角20字)"), or the dialogue's
// Japanese label with or without the key ("板厚 t(mm)", "板厚"; a label
// that two inputs share names neither), or the report's label ("F" for F0,
// 種類 and 区分 for the name and the kind), each also as a Japanese input
// method gives it (full-width letters and brackets).
std::optional<deck_io::Input> column_input(std::string_view name);

// A column of the table's own output that names no input: a figure's key
// ("IX_cm4"), "line", "error_code", "error", or a column of the span check
// ("total_N_m2", "verdict").
// The span check's slab and span are columns "slab" and "span", also with
// "_mm" or "(mm)".
bool is_output_column(std::string_view name);

// Reads the header's names (UTF-8) into `header`; the problem's words if
// a column names nothing known, an input twice, or a required input not
// at all (a column without a name is passed over):
//   "header column 'colour' is not one of family,name,kind,t,W,H,B0,B1,B2,
//    F0,D,grade"
std::optional<std::string> read_header(const std::vector<std::string>& names,
                                       HeaderRules rules, TableHeader& header);

}  // namespace table

#endif  // DECKPROP_TABLE_TABLE_HEADER_H_

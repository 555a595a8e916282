// A deck's figures as JSON and CSV, their keys and columns read from the
// figure table (core/figure_table.h).  Numbers are the stored floats written
// as the shortest text that reads back to the same float (std::to_chars);
// nlohmann-json holds a number as a double and would write a float's value
// with the double's digits (30.824100494384766), so it only quotes the
// texts.
#ifndef DECKPROP_DECK_IO_FIGURE_OUTPUT_H_
#define DECKPROP_DECK_IO_FIGURE_OUTPUT_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/figure_table.h"
#include "deck_io/deck_request.h"
#include "deck_io/problem.h"

namespace deck_io {

// What one output row shows.
struct OutputRow {
  std::size_t line = 0;     // a table row's input line; 0: none (calc)
  std::string_view family;  // the texts as read, UTF-8
  std::string_view name;
  std::string_view kind;
  std::string_view grade;
  const DeckRequest* request = nullptr;  // every field was read
  const DeckResult* result = nullptr;    // evaluated (possibly faulted)
  // Why the row has no figures: its code and its message as the front-end
  // says it.
  const Problem* error = nullptr;
};

// The row of a deck read whole and evaluated; `q` and `result` must outlive
// the row.
OutputRow evaluated_row(const DeckRequest& q, const DeckResult& result);

// The columns of a CSV output.
class CsvColumns {
 public:
  // One family's columns (calc): family, name, kind, grade (coated), its
  // figures, error_code, error.
  static CsvColumns for_family(Family family);
  // A table's: line, family, name, kind, grade, every figure of either
  // family (those of the other family empty), error_code, error.
  static CsvColumns for_table();

  // The header line, CR LF ended.
  void append_header(std::string& out) const;
  // One row, CR LF ended; a row with an error has empty figures, but the
  // dimensions when they were read.
  void append_row(std::string& out, const OutputRow& row) const;

  // One column: a text of the row, or a figure of either family's table
  // (nullptr: the family has no such figure).
  struct Column {
    enum class Kind {
      kLine,
      kFamily,
      kName,
      kKind,
      kGrade,
      kFigure,
      kCode,
      kError
    };
    Kind kind;
    std::string_view key;
    const core::Figure<core::SteelDeckFigures>* steel = nullptr;
    const core::Figure<core::CoatedDeckFigures>* coated = nullptr;
  };
  // The columns, in order.
  const std::vector<Column>& columns() const { return columns_; }

  // What each column writes, in order, for a row of each family, kind and
  // state (made with the columns).
  struct Plans;

 private:
  void make_plans();

  std::vector<Column> columns_;
  std::shared_ptr<const Plans> plans_;
};

// The row as one JSON object: the input as stored, every figure grouped as
// the report groups them, the datums of the centroid heights, the error (or
// null).  `pretty`: two-space indents, else one line; LF ended.
void append_json(std::string& out, const OutputRow& row, bool pretty);

// The JSON text of a string (quotes and escapes; an invalid UTF-8 sequence
// is replaced).
std::string json_string(std::string_view text);
// The same, appended to out.
void append_json_string(std::string& out, std::string_view text);

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_FIGURE_OUTPUT_H_

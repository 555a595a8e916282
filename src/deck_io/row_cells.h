// An output row as typed cells, for writers that type their cells (a
// workbook): the columns and values of the CSV row, each a number, a whole
// number, a text or empty; and a byte encoding of such rows, so that a
// table's threads compute them and a writer reads them back in input order.
#ifndef DECKPROP_DECK_IO_ROW_CELLS_H_
#define DECKPROP_DECK_IO_ROW_CELLS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "deck_io/figure_output.h"

namespace deck_io {

// One cell: the stored float of a figure, the input line, a text (UTF-8) or
// nothing.
struct Cell {
  enum class Kind : unsigned char { kEmpty, kNumber, kInteger, kText };
  Kind kind = Kind::kEmpty;
  float number = 0;
  std::size_t integer = 0;
  std::string_view text;  // into the row or the encoded bytes
};

// The row's cells, one per column of `columns`, with the values its CSV row
// shows (a dimension once the row was read, any other figure once it was
// evaluated without a fault); texts point into `row`'s.
void row_cells(const CsvColumns& columns, const OutputRow& row,
               std::vector<Cell>& cells);

// Appends the row's cells, encoded, to `out`.
void append_cells(std::string& out, const CsvColumns& columns,
                  const OutputRow& row);

// Reads the first encoded row of `bytes` into `cells` (texts pointing into
// `bytes`) and removes it from `bytes`; false, leaving both, when `bytes`
// does not begin with a whole row.
bool read_cells(std::string_view& bytes, std::vector<Cell>& cells);

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_ROW_CELLS_H_

// A workbook of decks' figures as the front-ends write it, a row at a time:
// the figures sheet a row per deck, then the inputs sheet.  An interface
// only, so that a program that writes no workbook links no workbook
// library: render/xlsx makes one, and a program that links it hands its
// open_figure_book to the front-ends.
#ifndef DECKPROP_DECK_IO_FIGURE_BOOK_H_
#define DECKPROP_DECK_IO_FIGURE_BOOK_H_

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "deck_io/deck_inputs.h"
#include "deck_io/deck_request.h"
#include "deck_io/figure_output.h"
#include "deck_io/row_cells.h"

namespace deck_io {

// One row of the inputs sheet: what was given, as read.
struct InputLine {
  std::string label;  // Japanese: "板厚", "ファイル"
  std::string name;   // the option or the column: "--t", "t(mm)"
  std::string text;   // the value as given, or what the column is read as
  std::optional<float> number;  // the dimension read from it
  std::string unit;
};

// The inputs sheet's row of an input given as `typed` (UTF-8) for the deck
// q: its Japanese label ("種別" for the family), the option or parameter
// `name`, the text and, for a dimension, the float read and "mm".
InputLine input_line(const InputSpec& in, std::string_view name,
                     std::string_view typed, const DeckRequest& q);

class FigureBook {
 public:
  virtual ~FigureBook() = default;
  // Adds the next deck's row to the figures sheet; false once the sheet
  // is full.
  virtual bool add_row(std::span<const Cell> cells) = 0;
  // Adds the next row to the inputs sheet.
  virtual void add_input(const InputLine& line) = 0;
  // Adds a sheet `name` holding a CSV text (a header line, then rows) as
  // deckprop writes it: a field that reads whole as a number is a number
  // cell, any other a text cell.  Before the inputs sheet's rows.
  virtual void add_csv_sheet(const std::string& name, std::string_view csv) = 0;
  // Writes the workbook out and closes it: "" or why it could not.
  virtual std::string close() = 0;
};

// Opens a workbook to be written to `path`, its figures sheet with the
// columns given (which must outlive it), the rows held until the end in
// files of `temp_folder` ("": the system's); nullptr and `error` set when
// it cannot be made.
using OpenFigureBook = std::unique_ptr<FigureBook> (*)(
    const std::string& path, const CsvColumns& columns,
    const std::string& temp_folder, std::string& error);

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_FIGURE_BOOK_H_

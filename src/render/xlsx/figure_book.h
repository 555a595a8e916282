// The workbook of decks' figures (deck_io/figure_book.h) as an Excel file
// (libxlsxwriter), written as it goes: the
// figures sheet a row per deck (a row of the report's labels in Japanese, a
// row of units, then numbers as numeric cells holding the stored float,
// shown with the report's decimals), then the inputs sheet.  Rows leave
// memory as they are written (the library's constant-memory mode), so a
// table of any length takes the same memory.
#ifndef DECKPROP_RENDER_XLSX_FIGURE_BOOK_H_
#define DECKPROP_RENDER_XLSX_FIGURE_BOOK_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "deck_io/figure_book.h"
#include "deck_io/figure_output.h"
#include "deck_io/row_cells.h"

namespace xlsx {

// The sheets' names.
inline constexpr std::string_view kFiguresSheet = "断面性能";
inline constexpr std::string_view kInputsSheet = "入力";
// The rows a worksheet holds, the label and unit rows among them.
inline constexpr std::size_t kSheetRows = 1048576;

// Opens a workbook to be written to `path`, its figures sheet with the
// columns given (which must outlive it); nullptr and `error` set when the
// file cannot be made.
// (a deck_io::OpenFigureBook).
std::unique_ptr<deck_io::FigureBook> open_figure_book(
    const std::string& path, const deck_io::CsvColumns& columns,
    const std::string& temp_folder, std::string& error);

// The figures sheet's label of a column: the report's label with its
// heading's words ("断面性能（１ピッチ当り）全断面 IX", "板厚 T"), or the
// Japanese word of a text column ("種類").
std::string column_label(const deck_io::CsvColumns::Column& column);
// Its unit as the report writes it ("cm4", "DEG"), "" for none.
std::string_view column_unit(const deck_io::CsvColumns::Column& column);
// The number format of a figure column: the report's decimals ("0.000");
// "" for a text column.
std::string column_format(const deck_io::CsvColumns::Column& column);

}  // namespace xlsx

#endif  // DECKPROP_RENDER_XLSX_FIGURE_BOOK_H_

// deckprop table: a CSV table of decks in, one output row per deck (or per
// thickness of a sweep) out, streamed in input order.
#ifndef DECKPROP_TABLE_TABLE_COMMAND_H_
#define DECKPROP_TABLE_TABLE_COMMAND_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/span_check.h"
#include "table/thickness_sweep.h"

namespace table {

// kHtml: calc only; kCells: the CSV's columns as typed cells
// (deck_io/row_cells.h), which a workbook's writer reads back.
enum class OutputFormat { kReport, kJson, kCsv, kHtml, kCells };
enum class InputEncoding { kAuto, kUtf8, kCp932 };

struct TableOptions {
  // In messages: "decks.csv:12: ..." (its control bytes escaped already).
  std::string file_name = "stdin";
  OutputFormat format = OutputFormat::kCsv;
  InputEncoding encoding = InputEncoding::kAuto;
  std::optional<ThicknessSweep> thickness;
  // Refuse the columns of the table's own output that name no input (its
  // figures, line, error_code, error) instead of ignoring them.
  bool strict_columns = false;
  // The span check of every row, with these inputs (`--slab` and the
  // check's options); a row's slab and span columns, when not blank, stand
  // for slab_mm and span_mm.  A table with a slab column is checked with
  // the defaults when this is empty.  slab_mm 0: every row gives its slab.
  std::optional<core::SpanCheckInputs> check;
  // The error column's messages in Japanese where the system has the words
  // (the page's), the English ones otherwise; standard error keeps the
  // English.
  bool japanese_messages = false;
  // Threads that compute rows (the output keeps the input order).
  std::size_t threads = 1;
  // Told the header's names (UTF-8) once they are read and accepted.
  std::function<void(const std::vector<std::string>& names)> on_header;
};

// Where the table's bytes come from and go.
struct TableStreams {
  // Reads up to n bytes into the buffer; 0 at the end of the input, -1 on a
  // read error.
  std::function<long(char* buffer, std::size_t n)> read;
  // Writes the bytes; false when they could not be written.
  std::function<bool(std::string_view)> write_out;
  std::function<void(std::string_view)> write_err;
};

// Runs the table: 0 when every row was computed, 1 when a row failed (its
// error row written, its message on the error stream), 2 when the table
// could not be read at all (its header, a read error) or the output could
// not be written, with one line on the error stream.
int run_table(const TableOptions& options, const TableStreams& streams);

}  // namespace table

#endif  // DECKPROP_TABLE_TABLE_COMMAND_H_

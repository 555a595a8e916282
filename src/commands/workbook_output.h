// calc's and table's workbooks (--format xlsx): written to --output FILE
// only, through a temporary file beside it that becomes FILE once complete.
// The commands' program links no workbook library: it hands an xlsx run to
// the office program beside it, which runs the same command with a
// workbook writer.
#ifndef DECKPROP_COMMANDS_WORKBOOK_OUTPUT_H_
#define DECKPROP_COMMANDS_WORKBOOK_OUTPUT_H_

#include <optional>
#include <string>
#include <vector>

#include "commands/deck_options.h"
#include "deck_io/deck_request.h"
#include "deck_io/figure_book.h"
#include "table/table_command.h"

namespace commands {

// The program that writes workbooks, beside this one or in
// ../libexec/deckprop/.
inline constexpr const char* kOfficeProgram = "deckprop-office";

// Why --format and --output do not go together, or nothing: a workbook
// goes to --output FILE only (never into a terminal, nor mixed with the
// messages of standard output), and only a workbook goes there.
std::optional<std::string> workbook_output_problem(const std::string& format,
                                                   const std::string& output);

// Runs argv again as the office program; returns only when it cannot, with
// status 2 and one line on standard error.
int run_office_program(const char* const* argv);

// A sheet of a workbook beyond the figures and the inputs: its name and
// its CSV text.
struct CsvSheet {
  std::string name;
  std::string csv;
};

// calc's workbook of the deck q and its result (a fault shown in the
// error's columns), with `sheets` after the inputs sheet and `more_inputs`
// after the deck's options (check's): 0, or 2 with one line on standard
// error.
int write_calc_workbook(
    deck_io::OpenFigureBook open, const std::string& path,
    const DeckOptions& options, bool cp932_console,
    const deck_io::DeckRequest& q, const deck_io::DeckResult& result,
    const deck_io::Problem* fault, const std::vector<CsvSheet>& sheets = {},
    const std::vector<deck_io::InputLine>& more_inputs = {});

// Runs the table into a workbook at `path`: run_table's status (2 also
// when the workbook cannot be written, or the table has more rows than a
// worksheet holds).
int write_table_workbook(deck_io::OpenFigureBook open, const std::string& path,
                         table::TableOptions options,
                         const table::TableStreams& streams,
                         const std::vector<deck_io::InputLine>& settings);

}  // namespace commands

#endif  // DECKPROP_COMMANDS_WORKBOOK_OUTPUT_H_

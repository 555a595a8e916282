/*
 * Dispatches the command line to calc, table or check, and runs the first two. run_command builds
 * one parser for calc or table, binds its options to an arguments struct, checks what depends on
 * several options together and passes the struct to run_calc or run_table_command. run_calc
 * evaluates one deck and writes it in the chosen format, while run_table_command sets up the
 * options and byte streams that run_table or the workbook writer work through. Results go to
 * standard output or the workbook's file and messages to standard error, with status 2 for refused
 * arguments or failed output and 1 for a deck that faulted in calc.
 */
#include "commands/commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "commands/check_command.h"
#include "commands/deck_options.h"
#include "commands/report_text.h"
#include "commands/sheet_options.h"
#include "commands/workbook_output.h"
#include "deck_io/deck_request.h"
#include "deck_io/figure_output.h"
#include "render/html/html_report.h"
#include "table/table_command.h"
#include "text/encoding.h"
#include "text/escaped_text.h"
#include "text/quoted_text.h"

namespace commands {

using deck_io::append_json;
using deck_io::CsvColumns;
using deck_io::DeckRequest;
using deck_io::DeckResult;
using deck_io::evaluate;
using deck_io::evaluated_row;
using deck_io::Family;
using deck_io::OutputRow;
using deck_io::Problem;
using table::InputEncoding;
using table::OutputFormat;
using table::read_sweep;
using table::run_table;
using table::TableOptions;
using table::TableStreams;
using text::cp932_to_utf8;
using text::quoted_text;
namespace {

// Writes all the bytes to a descriptor; false if it refuses.
bool write_all(int fd, std::string_view bytes) {
  // A write may take only part of the bytes, to a pipe for instance, so the rest is offered again
  // until none is left.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Nothing written of bytes offered: no progress is to be had.
    if (n == 0) {
      // A write that returns 0 does not set errno, and run_command words a failed help text with
      // strerror(errno). Without this it could name some earlier, unrelated error.
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The newline is joined on first, so the line is offered to the descriptor in one piece. A failure
// is ignored, as there is no other place to report it.
void write_error(std::string_view line) {
  (void)write_all(STDERR_FILENO, std::string(line) + "\n");
}

// One line on standard error, whatever the arguments it names hold.
int usage_error(const std::string& message, std::string_view command) {
  write_error(usage_line(message, command));
  return 2;
}

// The names must cover every choice offered for --format, because the lookups use at(), which
// throws for an unknown name. calc offers all five, table only csv, json and xlsx.
const std::map<std::string, OutputFormat> kFormats = {
    {"report", OutputFormat::kReport},
    {"json", OutputFormat::kJson},
    {"csv", OutputFormat::kCsv},
    {"html", OutputFormat::kHtml},
    {"xlsx", OutputFormat::kCells}};  // a workbook of typed cells

struct CalcArguments {
  DeckOptions deck;
  std::string format = "report";  // a name of kFormats
  std::string output;             // the workbook's file
  SheetOptions sheet;             // the calculation sheet's title block (html)
};

// Unlike a refused option, a fault met while computing does not stop the output: the deck is still
// written in the chosen format, then the fault goes to standard error and the status is 1.
int run_calc(const CalcArguments& a, deck_io::OpenFigureBook open_book) {
  std::string problem;
  const std::optional<bool> cp932_console = console_is_cp932(problem);
  if (!cp932_console) {
    write_error(problem);
    return 2;
  }
  DeckRequest q;
  if (const std::optional<Problem> p =
          read_deck_options(a.deck, *cp932_console, q)) {
    return usage_error(option_message(*p), "calc");
  }

  DeckResult result;
  evaluate(q, result);
  const std::optional<Problem> problem_found = deck_io::result_problem(result);
  // A profile whose section breaks a rule is refused as its options are.
  if (problem_found && !problem_found->fault) {
    return usage_error(option_message(*problem_found), "calc");
  }
  // Points into problem_found, which must stay alive and unchanged until the last use below. Null
  // means the deck computed without a fault.
  const Problem* fault = problem_found ? &*problem_found : nullptr;

  std::string out;
  const OutputFormat format = kFormats.at(a.format);
  if (format == OutputFormat::kCells) {
    // The workbook gets the fault too, so a faulted deck still leaves a file and ends with 1. A
    // failure to write it comes first and gives its own status.
    const int status = write_calc_workbook(open_book, a.output, a.deck,
                                           *cp932_console, q, result, fault);
    if (status != 0) return status;
    if (fault != nullptr) {
      write_error("deckprop: " + option_message(*fault));
      return 1;
    }
    return 0;
  }
  if (format == OutputFormat::kReport) {
    out = report_lines(q, result);
    // report_lines gives code page 932, so the conversion is needed for a console that is not
    // using it. This is the reverse of the check command, whose report starts as UTF-8.
    if (!*cp932_console) out = cp932_to_utf8(out);
  } else if (format == OutputFormat::kHtml) {
    // The printable page: the figures found, with the top fibre's moduli
    // beside the report's, and the drawing when nothing faulted.
    const html::SheetInfo sheet = a.sheet.info();
    // Each family has its own result inside DeckResult, and only the one that matches q.family is
    // passed on.
    out = q.family == Family::kSteel
              ? html::write_html_report(q.profile, result.steel, {}, nullptr,
                                        nullptr, sheet)
              : html::write_html_report(q.profile, result.coated, {}, nullptr,
                                        nullptr, sheet);
  } else {
    OutputRow row = evaluated_row(q, result);
    // The row carries the fault as a pointer, so JSON and CSV are written from the same row
    // whether or not the deck computed.
    row.error = fault;
    if (format == OutputFormat::kJson) {
      append_json(out, row, /*pretty=*/true);
    } else {
      const CsvColumns columns = CsvColumns::for_family(q.family);
      // The UTF-8 byte-order mark has to be the first thing in the output, ahead of the column
      // names. It lets spreadsheet programs recognise the encoding.
      out += "\xEF\xBB\xBF";
      columns.append_header(out);
      columns.append_row(out, row);
    }
  }
  if (!write_all(STDOUT_FILENO, out)) {
    write_error("deckprop: cannot write the output");
    return 2;
  }
  if (fault != nullptr) {
    write_error("deckprop: " + option_message(*fault));
    return 1;
  }
  return 0;
}

// The table command's options as typed. The defaults read CSV from standard input and write CSV,
// and an empty thickness or a jobs value of 0 means the option was not given or leaves the choice
// to the program.
struct TableArguments {
  std::string file = "-";
  std::string format = "csv";  // a name of kFormats
  std::string encoding = "auto";
  std::string thickness;
  unsigned jobs = 0;
  bool strict_columns = false;
  deck_io::CheckTexts check;  // the span check of every row
  std::string output;         // the workbook's file
};

// All options are turned into TableOptions before the input is opened, so a refusal never leaves a
// file open and no row is read for a command line that cannot run.
int run_table_command(const TableArguments& a,
                      deck_io::OpenFigureBook open_book) {
  TableOptions options;
  options.format = kFormats.at(a.format);
  options.strict_columns = a.strict_columns;
  if (a.encoding == "utf-8" || a.encoding == "utf8") {
    options.encoding = InputEncoding::kUtf8;
  } else if (a.encoding == "cp932" || a.encoding == "sjis" ||
             a.encoding == "shift_jis") {
    options.encoding = InputEncoding::kCp932;
  } else if (a.encoding != "auto") {
    // The message names three spellings, though utf8, sjis and shift_jis are taken as well. "auto"
    // sets nothing and leaves the default of TableOptions.
    return usage_error("--input-encoding must be auto, utf-8 or cp932, not " +
                           quoted_text(a.encoding),
                       "table");
  }
  if (!a.thickness.empty()) {
    std::string problem;
    options.thickness = read_sweep(a.thickness, problem);
    if (!options.thickness) return usage_error(problem, "table");
  }
  // Returns words only when an option was refused. With no check option given it returns none and
  // leaves options.check empty, so the rows get no check.
  if (const std::optional<std::string> refused =
          read_table_check(a.check, options.check)) {
    return usage_error(*refused, "table");
  }
  // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1. With
  // --jobs 4 this gives 4, and with 0 on a machine of 8 processors it gives 8.
  options.threads =
      a.jobs != 0 ? a.jobs : std::max(1u, std::thread::hardware_concurrency());
  int fd = STDIN_FILENO;
  if (a.file != "-") {
    fd = ::open(a.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      write_error("deckprop: " + text::escaped_text(a.file) + ": " +
                  std::strerror(errno));
      return 2;
    }
    // Set only for a real file and left at its default for standard input. The name is escaped
    // because it may hold characters that would break a line of output.
    options.file_name = text::escaped_text(a.file);
  }
  TableStreams streams;
  // Passes on what read returns: the count of bytes, 0 at the end of the input, or a negative
  // number for an error. Only an interrupted call is repeated, so a signal does not look like a
  // broken input.
  streams.read = [fd](char* buffer, std::size_t n) -> long {
    for (;;) {
      const ssize_t got = ::read(fd, buffer, n);
      if (got < 0 && errno == EINTR) continue;
      return static_cast<long>(got);
    }
  };
  streams.write_out = [](std::string_view bytes) {
    return write_all(STDOUT_FILENO, bytes);
  };
  streams.write_err = [](std::string_view bytes) {
    (void)write_all(STDERR_FILENO, bytes);
  };
  int status = 0;
  if (options.format == OutputFormat::kCells) {
    // The inputs sheet's settings, then the table's columns.
    std::vector<deck_io::InputLine> settings = {
        {"ファイル", "file", a.file, std::nullopt, ""},
        {"入力の文字コード", "--input-encoding", a.encoding, std::nullopt, ""}};
    if (!a.thickness.empty()) {
      settings.push_back(
          {"板厚の範囲", "--thickness", a.thickness, std::nullopt, "mm"});
    }
    status =
        write_table_workbook(open_book, a.output, options, streams, settings);
  } else {
    status = run_table(options, streams);
  }
  // Standard input was not opened here, so it is left open. The close has to wait until the table
  // is done, because streams.read uses the descriptor.
  if (fd != STDIN_FILENO) ::close(fd);
  return status;
}

}  // namespace

// run_command takes every name other than check and calc for table, so an argument must pass this
// test before it is handed over.
bool is_command(std::string_view argument) {
  return argument == "calc" || argument == "table" || argument == "check";
}

// Expects the program's name in argv[0] and the command in argv[1], so argc must be at least 2.
int run_command(int argc, const char* const* argv,
                deck_io::OpenFigureBook open_book) {
  const std::string command = argv[1];
  if (command == "check") {
    // check has a parser of its own. Moving on by one puts "check" where a program's name would
    // stand, which is where the parser expects it.
    return run_check_command(argc - 1, argv + 1, open_book);
  }
  CLI::App app{command == "calc"
                   ? "Computes one deck: its report, or its figures as JSON "
                     "or CSV."
                   : "Computes a CSV table of decks, a row per deck, to CSV "
                     "or JSON Lines.",
               "deckprop " + command};
  // Both structs are made whichever command runs, since the options hold references to their
  // fields through the parse. Only the one for the given command is filled and used.
  CalcArguments calc;
  TableArguments table;
  if (command == "calc") {
    add_deck_options(app, calc.deck);
    add_choice_option(app, "--format", calc.format,
                      {"report", "json", "csv", "html", "xlsx"},
                      "what to write: the report (default), the figures as "
                      "JSON or CSV, the printable HTML page, or an Excel "
                      "workbook (to --output)");
    add_output_option(app, calc.output);
    add_sheet_options(app, calc.sheet);
  } else {
    app.add_option("file", table.file, "the CSV table, - for standard input")
        ->type_name("FILE|-");
    add_choice_option(app, "--format", table.format, {"csv", "json", "xlsx"},
                      "what to write: CSV (default), JSON Lines, or an Excel "
                      "workbook (to --output)");
    add_output_option(app, table.output);
    app.add_option("--thickness", table.thickness,
                   "every thickness FROM, FROM+STEP, ... up to TO for each "
                   "row, instead of its t")
        ->type_name("FROM:TO:STEP");
    // The range is checked during the parse, so 257 is refused as a usage error before any thread
    // is started. The empty description keeps the parser's own range text out of the help.
    app.add_option("--jobs", table.jobs,
                   "threads that compute rows, 0 to 256 (default, and 0: one "
                   "a processor)")
        ->type_name("N")
        ->check(CLI::Range(0u, 256u).description(""));
    app.add_flag("--strict-columns", table.strict_columns,
                 "refuse the columns of the table's own output (its figures, "
                 "line, error_code, error), which are ignored otherwise");
    app.add_option("--input-encoding", table.encoding,
                   "auto (default: UTF-8 with or without a byte-order mark, "
                   "or code page 932), utf-8 or cp932")
        ->type_name("auto|utf-8|cp932");
    // The span check of every row (the slab and span also as columns).
    add_check_options(app, table.check);
  }
  if (const std::optional<std::string> missing =
          option_missing_its_value(app, argc - 1, argv + 1)) {
    return usage_error(*missing, command);
  }
  try {
    // The parser skips its first argument as the program's name. For "deckprop calc --format json"
    // it is given 3 arguments, with "calc" in the skipped place.
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::CallForHelp&) {
    const std::string help = app.help();
    // The help counts as output: it goes to standard output with status 0, and only a failed write
    // turns that into 2.
    if (write_all(STDOUT_FILENO, help)) return 0;
    write_error(std::string("deckprop: cannot write the help: ") +
                std::strerror(errno));
    return 2;
  } catch (const CLI::ParseError& e) {
    return usage_error(e.what(), command);
  }
  // The format sits in a different struct for each command. Taking the right one here lets the
  // checks below serve both.
  const std::string& format = command == "calc" ? calc.format : table.format;
  if (const std::optional<std::string> p = workbook_output_problem(
          format, command == "calc" ? calc.output : table.output)) {
    return usage_error(*p, command);
  }
  // Only calc has the sheet options added to its parser, so only there can they be tested against
  // the format.
  if (command == "calc") {
    if (const std::optional<std::string> p =
            sheet_options_problem(app, format)) {
      return usage_error(*p, command);
    }
  }
  // This program writes no workbook: the office program does.
  if (format == "xlsx" && open_book == nullptr) {
    // The whole argument list is passed on unshifted, as the other program has to parse the
    // command again from its start. Its status becomes this program's.
    return run_office_program(argv);
  }
  return command == "calc" ? run_calc(calc, open_book)
                           : run_table_command(table, open_book);
}

}  // namespace commands

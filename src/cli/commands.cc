/*
 * Runs the calc and table commands from their arguments to an exit status. run_command declares
 * the options of the chosen command, lets CLI11 fill one of two argument structs and hands that
 * struct on. run_calc turns the texts into a DeckRequest, evaluates it and writes a report, JSON
 * or CSV; run_table_command opens the input and passes it to run_table through callbacks. Figures
 * go to standard output and messages to standard error, so the output can be piped. Usage and I/O
 * errors give status 2, a deck that faults gives 1.
 */
#include "cli/commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "cli/answer_text.h"
#include "cli/deck_request.h"
#include "cli/figure_output.h"
#include "cli/report_text.h"
#include "cli/table_command.h"
#include "shell/start_up.h"
#include "text/encoding.h"

namespace cli {
namespace {

// Writes all the bytes to a descriptor; false if it refuses.
bool write_all(int fd, std::string_view bytes) {
  // write() may take fewer bytes than offered, as a pipe often does, so the loop drops what was
  // taken and offers the rest. Empty input succeeds without a call.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      // A signal that arrives before any byte is written is no failure; the same bytes are offered
      // again.
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The result is dropped on purpose: when standard error itself refuses, there is nowhere left to
// report it.
void write_error(std::string_view line) {
  (void)write_all(STDERR_FILENO, std::string(line) + "\n");
}

// One line on standard error, whatever the arguments it names hold.
int usage_error(const std::string& message, std::string_view command) {
  std::string line;
  // Line breaks inside a quoted argument become spaces, so "a\nb" is shown as "a b" and the
  // message stays on one line.
  for (const char c : message) {
    if (c == '\n' || c == '\r') {
      line += ' ';
    } else {
      line += c;
    }
  }
  write_error("deckprop: " + line + " (try 'deckprop " + std::string(command) +
              " --help')");
  // Returning the status lets callers write "return usage_error(...)".
  return 2;
}

// The console encoding for report text and the --name argument: code page
// 932 when DECKPROP_CONSOLE says so (sjis, or auto off a UTF-8 terminal),
// else UTF-8.  An unknown value is a usage error.
std::optional<bool> console_is_cp932() {
  const char* value = std::getenv("DECKPROP_CONSOLE");
  // An unset variable means UTF-8 and skips the terminal test.
  if (value == nullptr) return false;
  shell::Settings settings;
  const std::string problem = shell::read_settings(
      {value, nullptr, nullptr}, &shell::output_is_utf8_terminal, settings);
  if (!problem.empty()) {
    write_error(problem);
    // The empty optional means that the error is already on standard error; the caller only has to
    // return 2.
    return std::nullopt;
  }
  return settings.console == dialogue::Encoding::kSjis;
}

// The formats calc accepts. The table command has a map of its own without "report", which makes
// sense for a single deck only.
const std::map<std::string, OutputFormat> kFormats = {
    {"report", OutputFormat::kReport},
    {"json", OutputFormat::kJson},
    {"csv", OutputFormat::kCsv}};

// The options of calc as typed. Dimensions stay text here, so that run_calc can use
// read_dimension, the same reader that table rows go through.
struct CalcArguments {
  std::string family;
  std::string dimensions[8];
  std::string kind = "DECK";
  std::string grade;
  std::string name;
  OutputFormat format = OutputFormat::kReport;
};

// This array, kDimensionMembers and the help texts in run_command share one index: entry 3 is
// "--b0", B0 and its help. A change of order in one has to be made in all three.
constexpr std::string_view kDimensionOptions[8] = {
    "--t", "--w", "--h", "--b0", "--b1", "--b2", "--f0", "--d"};
constexpr float core::DeckProfile::*kDimensionMembers[8] = {
    &core::DeckProfile::t,  &core::DeckProfile::W,  &core::DeckProfile::H,
    &core::DeckProfile::B0, &core::DeckProfile::B1, &core::DeckProfile::B2,
    &core::DeckProfile::F0, &core::DeckProfile::D};

// Checks the arguments in a fixed order and stops at the first bad one, so a user sees one error
// at a time. Nothing reaches standard output until all of them have been read and the deck
// evaluated.
int run_calc(const CalcArguments& a) {
  const std::optional<bool> cp932_console = console_is_cp932();
  // This tests whether there is an answer, not the answer itself; a plain false (UTF-8) passes on.
  if (!cp932_console) return 2;
  DeckRequest q;
  q.profile = blank_profile();
  AnswerError e;
  if (!read_family(a.family, q.family, e))
    return usage_error(e.message, "calc");
  if (!read_kind(a.kind, q.profile.kind, e))
    return usage_error(e.message, "calc");
  std::string name;
  // The profile holds its name in code page 932. A name from a code page 932 console is taken as
  // it is; one from a UTF-8 console is converted first, which fails on characters the code page
  // lacks.
  if (*cp932_console) {
    name = a.name;
  } else if (!utf8_text_to_cp932(a.name, name)) {
    return usage_error("--name is not UTF-8 text that code page 932 can hold",
                       "calc");
  }
  if (!read_name(name, q.profile.name, e)) {
    return usage_error("--name: " + e.message, "calc");
  }
  // A grade is required for coated and refused for steel. read_grade also sets q.Teq, which
  // evaluate passes to the coated calculation.
  if (q.family == Family::kCoated) {
    if (a.grade.empty()) return usage_error("coated needs --grade", "calc");
    if (!read_grade(a.grade, q.profile.grade, q.Teq, e)) {
      return usage_error(e.message, "calc");
    }
  } else if (!a.grade.empty()) {
    return usage_error("--grade is for the coated deck only", "calc");
  }
  for (int i = 0; i < 8; ++i) {
    if (!read_dimension(a.dimensions[i], q.profile.*kDimensionMembers[i], e)) {
      return usage_error(std::string(kDimensionOptions[i]) + ": " + e.message,
                         "calc");
    }
  }

  DeckResult result;
  evaluate(q, result);
  std::optional<AnswerError> fault;
  // A faulted deck still has its output written below; the fault only adds an error to the row and
  // changes the exit status.
  if (!result.ok()) fault = fault_error(result.fault());

  std::string out;
  if (a.format == OutputFormat::kReport) {
    out = report_lines(q, result);
    // The report text is built in code page 932, so it is the UTF-8 console that needs the
    // conversion.
    if (!*cp932_console) out = cp932_to_utf8(out);
  } else {
    // JSON and CSV are UTF-8 whatever the console encoding, unlike the report.
    const std::string shown_name = cp932_to_utf8(trimmed_name(q.profile.name));
    std::string_view grade = core::as_text(q.profile.grade);
    while (!grade.empty() && grade.back() == ' ') grade.remove_suffix(1);
    OutputRow row;
    row.family = family_name(q.family);
    row.name = shown_name;
    row.kind = core::as_text(q.profile.kind);
    row.grade = q.family == Family::kCoated ? grade : std::string_view{};
    // The row points at q, result and fault, so these locals have to outlive the append calls
    // below.
    row.request = &q;
    row.result = &result;
    row.error = fault ? &*fault : nullptr;
    if (a.format == OutputFormat::kJson) {
      append_json(out, row, /*pretty=*/true);
    } else {
      const CsvColumns columns = CsvColumns::for_family(q.family);
      // The byte-order mark has to be the first bytes of the output, ahead of the header.
      out += "\xEF\xBB\xBF";
      columns.append_header(out);
      columns.append_row(out, row);
    }
  }
  if (!write_all(STDOUT_FILENO, out)) {
    write_error("deckprop: cannot write the output");
    return 2;
  }
  // Reported after the output, so a write failure takes precedence and returns 2 rather than 1.
  if (fault) {
    write_error("deckprop: " + fault->code + " " + fault->message);
    return 1;
  }
  return 0;
}

struct TableArguments {
  std::string file = "-";
  OutputFormat format = OutputFormat::kCsv;
  std::string encoding = "auto";
  std::string thickness;
  unsigned jobs = 0;
};

// Turns the typed options into TableOptions and checks them before the input is opened, so a usage
// error reads nothing.
int run_table_command(const TableArguments& a) {
  TableOptions options;
  options.format = a.format;
  if (a.encoding == "utf-8" || a.encoding == "utf8") {
    options.encoding = InputEncoding::kUtf8;
  } else if (a.encoding == "cp932" || a.encoding == "sjis" ||
             a.encoding == "shift_jis") {
    options.encoding = InputEncoding::kCp932;
  } else if (a.encoding != "auto") {
    return usage_error("--input-encoding must be auto, utf-8 or cp932, not " +
                           quoted_text(a.encoding),
                       "table");
  }
  if (!a.thickness.empty()) {
    std::string problem;
    options.thickness = read_sweep(a.thickness, problem);
    if (!options.thickness) return usage_error(problem, "table");
  }
  // hardware_concurrency() may return 0 when the count is unknown; the maximum keeps the number at
  // 1 or more. A jobs value of 0 stands for "not given".
  options.threads =
      a.jobs != 0 ? a.jobs : std::max(1u, std::thread::hardware_concurrency());
  int fd = STDIN_FILENO;
  if (a.file != "-") {
    fd = ::open(a.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      write_error("deckprop: " + a.file + ": " + std::strerror(errno));
      return 2;
    }
    options.file_name = a.file;
  }
  TableStreams streams;
  // The callback returns the byte count, 0 at the end of input or a negative number on failure. An
  // interrupted read is repeated, since run_table would take the negative result for a failed
  // input.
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
  const int status = run_table(options, streams);
  // Only a descriptor opened here is closed; standard input belongs to the process.
  if (fd != STDIN_FILENO) ::close(fd);
  return status;
}

}  // namespace

// Keep these names in step with run_command, which treats everything other than "calc" as table.
bool is_command(std::string_view argument) {
  return argument == "calc" || argument == "table";
}

std::string_view commands_help() {
  // This text is written by hand, apart from the options declared in run_command, so a changed
  // option has to be changed here too.
  return R"(Commands (each with --help):
  deckprop calc steel|coated --t T --w W --h H --b0 B0 --b1 B1 --b2 B2
                --f0 F0 --d D [--kind DECK|KEYS] [--grade GRADE] [--name TEXT]
                [--format report|json|csv]
                  one deck's report, or its figures as JSON or CSV
  deckprop table [FILE|-] [--format csv|json] [--thickness FROM:TO:STEP]
                [--input-encoding auto|utf-8|cp932]
                  a CSV table of decks (columns family,name,kind,t,W,H,B0,
                  B1,B2,F0,D,grade) to CSV or JSON Lines, a row per deck
)";
}

// Needs argc of at least 2, because argv[1] is read without a check; is_command is the test to
// make before calling.
int run_command(int argc, const char* const* argv) {
  const std::string command = argv[1];
  CLI::App app{command == "calc"
                   ? "Computes one deck: its report, or its figures as JSON "
                     "or CSV."
                   : "Computes a CSV table of decks, a row per deck, to CSV "
                     "or JSON Lines.",
               "deckprop " + command};
  // add_option binds to the fields of these structs, so both have to stay alive until parse has
  // run.
  CalcArguments calc;
  TableArguments table;
  if (command == "calc") {
    app.add_option("family", calc.family, "steel or coated")->required();
    const char* help[8] = {"plate thickness t (mm)",
                           "working width W (mm)",
                           "height H (mm)",
                           "pitch B0 (mm)",
                           "groove width at the top B1 (mm)",
                           "groove width at the bottom B2 (mm)",
                           "end width F0 (mm)",
                           "end width D (mm)"};
    for (int i = 0; i < 8; ++i) {
      app.add_option(std::string(kDimensionOptions[i]), calc.dimensions[i],
                     help[i])
          ->required();
    }
    app.add_option("--kind", calc.kind, "DECK (default) or KEYS");
    app.add_option("--grade", calc.grade,
                   "material grade ZPK00 to ZPK200 (coated deck)");
    app.add_option("--name", calc.name,
                   "the deck's name, at most 20 bytes of code page 932");
    app.add_option("--format", calc.format, "report (default), json or csv")
        ->transform(CLI::CheckedTransformer(kFormats, CLI::ignore_case));
  } else {
    app.add_option("file", table.file, "the CSV table, - for standard input");
    app.add_option("--format", table.format, "csv (default) or json")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, OutputFormat>{{"csv", OutputFormat::kCsv},
                                                {"json", OutputFormat::kJson}},
            CLI::ignore_case));
    app.add_option("--thickness", table.thickness,
                   "every thickness FROM, FROM+STEP, ... up to TO for each "
                   "row, instead of its t");
    app.add_option("--jobs", table.jobs,
                   "threads that compute rows (default: one a processor)")
        ->check(CLI::Range(0u, 256u));
    app.add_option("--input-encoding", table.encoding,
                   "auto (default: UTF-8 with or without a byte-order mark, "
                   "or code page 932), utf-8 or cp932");
  }
  try {
    // Shifting by one puts the command's name where the parser expects the program's name, so
    // "calc" is not taken for the family argument.
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::CallForHelp&) {
    const std::string help = app.help();
    // CallForHelp derives from ParseError, so its handler has to come first, or --help would end
    // as a usage error.
    return write_all(STDOUT_FILENO, help) ? 0 : 2;
  } catch (const CLI::ParseError& e) {
    return usage_error(e.what(), command);
  }
  return command == "calc" ? run_calc(calc) : run_table_command(table);
}

}  // namespace cli

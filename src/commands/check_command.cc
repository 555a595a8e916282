/*
 * Runs the span check of one deck as formwork and writes it as a text report, JSON, CSV, an HTML
 * page or a workbook. run_check_command parses the command line and refuses bad combinations, then
 * run_check reads the options, evaluates the deck, takes its span section and computes either a
 * single check or a table of longest spans. The check's options travel as optional texts indexed
 * by CheckInput, so an option not given stays distinct from one given. add_check_options and
 * read_table_check work on the same texts, which lets another command offer the check without
 * going through run_check.
 */
#include "commands/check_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "commands/deck_options.h"
#include "commands/sheet_options.h"
#include "commands/workbook_output.h"
#include "core/span_check.h"
#include "deck_io/check_inputs.h"
#include "deck_io/check_output.h"
#include "deck_io/deck_request.h"
#include "deck_io/figure_output.h"
#include "deck_io/span_table.h"
#include "render/html/html_report.h"
#include "table/table_command.h"
#include "text/check_lines.h"
#include "text/check_words.h"
#include "text/encoding.h"
#include "text/fault_message.h"
#include "text/shortest_float.h"

namespace commands {
namespace {

using deck_io::CheckInput;
using deck_io::DeckRequest;
using deck_io::DeckResult;
using deck_io::Family;

// Loops because write may take fewer bytes than it was offered: each pass drops the part already
// taken and offers the rest. Empty input succeeds without a call.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      // A signal that arrives before anything is written is no failure, so the same bytes are
      // offered again.
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Gives back the exit status 2 itself, so that a caller can print and leave in one return
// statement. A failed write to standard error is ignored, as there is nowhere else to report it.
int usage_error(const std::string& message) {
  (void)write_all(STDERR_FILENO, usage_line(message, "check") + "\n");
  return 2;
}

// Callers put this name before a message, so that the words of a refusal start with the option to
// correct.
std::string option_of(CheckInput input) {
  return std::string(deck_io::check_input_spec(input).option);
}

using deck_io::used_figures;
using deck_io::UsedFigure;

// Joins family, profile kind, shown name and grade with single spaces. The last two bring their
// own space and are left out when empty, so no gap or trailing space appears.
std::string deck_title(const DeckRequest& q) {
  std::string title(deck_io::family_name(q.family));
  title += " " + std::string(core::as_text(q.profile.kind));
  if (!q.shown_name.empty()) title += " " + q.shown_name;
  const std::string_view grade = deck_io::shown_grade(q);
  if (!grade.empty()) title += " " + std::string(grade);
  return title;
}

// The report of one check as text lines.
std::string check_report(const DeckRequest& q, const core::SpanSection& s,
                         const core::SpanCheckInputs& in,
                         const core::SpanCheckResult& r) {
  std::string out = "deckprop check: " + deck_title(q) + "\n\n";
  out += "deck figures used (per metre of width):\n";
  for (const UsedFigure& f : used_figures(s)) {
    out += "  " + std::string(f.name) + " " + text::shortest_text(f.value) +
           " " + std::string(f.unit) + "\n";
  }
  // Starts empty and changes with each new group, which prints a heading once per run of lines.
  // The lines of a group must therefore stand together in check_lines, or its heading would be
  // repeated.
  std::string_view group;
  for (const text::CheckLine& l : text::check_lines(in, r)) {
    if (l.group != group) {
      group = l.group;
      out += "\n" + std::string(group) + ":\n";
    }
    std::string label(l.label);
    // Pads short labels to 26 and never cuts a longer one. A label of 4 characters gets 22 spaces,
    // so with the indent and the space after it the value starts after 29 characters.
    label.resize(std::max<std::size_t>(label.size(), 26), ' ');
    out += "  " + label + " " + l.value +
           (l.unit.empty() ? "" : " " + std::string(l.unit)) + "\n";
  }
  out += "\nformulas:\n";
  for (const std::string_view line : text::check_formulas()) {
    out.append("  ").append(line).append("\n");
  }
  out += "\n" + std::string(text::kBothFibres) + "\n" +
         std::string(text::kLimitsAreTheEngineers) + "\n";
  return out;
}

// The report of a span table as text: a row per slab, a column per
// support condition, the governing limit beside each span.
std::string span_table_report(const DeckRequest& q,
                              const deck_io::SpanTable& t) {
  std::string out = "deckprop check: " + deck_title(q) +
                    "\nlongest spans (mm), rounded down to 10 mm\n\n";
  // check_lines wants a result as well as the inputs. A default one will do, since the loop keeps
  // nothing outside the "inputs" group.
  core::SpanCheckResult none;
  for (const text::CheckLine& l : text::check_lines(t.inputs, none)) {
    // These inputs are left out because the table itself shows slabs and supports as its axes and
    // takes no span. The comparison is with the label's exact words, so rewording a label in
    // check_lines would bring its line back here.
    if (l.group != "inputs" || l.label == "slab above the deck" ||
        l.label == "span" || l.label == "supports" || l.label == "beam table") {
      continue;
    }
    std::string label(l.label);
    label.resize(std::max<std::size_t>(label.size(), 20), ' ');
    out += "  " + label + " " + l.value +
           (l.unit.empty() ? "" : " " + std::string(l.unit)) + "\n";
  }
  // This heading is 11 characters wide with its indent, the same width to which the slab figures
  // are aligned below.
  out += "\n  slab (mm)";
  for (const core::Supports s : t.supports) {
    std::string head = "  supports " + std::string(text::supports_key(s));
    head.insert(0, std::max<std::size_t>(30 - head.size(), 0), ' ');
    out += head;
  }
  out += "\n";
  // The table's results are read as longest[slab][support], so the outer loop must follow slabs_mm
  // and the inner one supports, in the order the heading was written.
  for (std::size_t i = 0; i < t.slabs_mm.size(); ++i) {
    std::string slab = text::shortest_text(t.slabs_mm[i]);
    // Right-aligns the slab: "150" gets 8 spaces in front. The min keeps the unsigned subtraction
    // from wrapping when the text is longer than 11, in which case no space is added.
    slab.insert(0, 11 - std::min<std::size_t>(slab.size(), 11), ' ');
    out += slab;
    for (std::size_t k = 0; k < t.supports.size(); ++k) {
      const core::SpanCheckResult& r = t.longest[i][k];
      // A cell that faulted shows the fault's code in place of a span, so one impossible
      // combination does not hide the rest of the table.
      std::string c = r.fault != core::Fault::kNone
                          ? std::string(text::fault_message(r.fault).code)
                          : text::shortest_text(r.longest_span_mm) + " (" +
                                std::string(text::limit_key(r.longest_by)) +
                                ")";
      // Cells are right-aligned to 30 in the same way, so a 10-character cell gets 20 spaces. A
      // longer cell is written whole and pushes the rest of its row to the right.
      c.insert(0, 30 - std::min<std::size_t>(c.size(), 30), ' ');
      out += c;
    }
    out += "\n";
  }
  out += "\nformulas:\n";
  for (const std::string_view line : text::check_formulas()) {
    out.append("  ").append(line).append("\n");
  }
  // Only the support conditions that have a column get their formulas listed here.
  for (const core::Supports s : t.supports) {
    out += "  supports " + std::string(text::supports_key(s)) + ": " +
           std::string(text::supports_formulas(s)) + "\n";
  }
  out += "\n" + std::string(text::kBothFibres) + "\n" +
         std::string(text::kLimitsAreTheEngineers) + "\n";
  return out;
}

// The command line as parsed, with the defaults that hold when an option is absent. run_check only
// reads it and converts a copy, because the workbook needs the check's texts as they were typed.
struct CheckArguments {
  DeckOptions deck;
  deck_io::CheckTexts check;
  std::string format = "report";
  std::string output;  // the workbook's file
  SheetOptions sheet;  // the calculation sheet's title block (html)
};

// The check's workbook: the deck's figures, the check's or the span
// table's sheet (its CSV's columns), and the options as typed.
int write_check_workbook(deck_io::OpenFigureBook open, const CheckArguments& a,
                         bool cp932_console, const DeckRequest& q,
                         const DeckResult& result, const std::string& sheet,
                         const std::string& csv) {
  std::vector<deck_io::InputLine> inputs;
  for (const deck_io::CheckInputSpec& spec : deck_io::check_inputs()) {
    // The enum's value is the index into the texts, so the order of CheckInput and the layout of
    // CheckTexts have to agree.
    const std::optional<std::string>& t =
        a.check[static_cast<std::size_t>(spec.input)];
    // Only options that were given become lines of the inputs sheet. Their texts come straight
    // from the command line, so the console's encoding is undone here and not earlier.
    if (t) {
      inputs.push_back({"検討条件", std::string(spec.option),
                        cp932_console ? text::cp932_to_utf8(*t) : *t,
                        std::nullopt, ""});
    }
  }
  return write_calc_workbook(open, a.output, a.deck, cp932_console, q, result,
                             nullptr, {{sheet, csv}}, inputs);
}

// Everything that can be refused from the options alone is refused before the deck is evaluated. A
// fault of the deck ends the run with no report, while a fault of the check still lets the output
// be written and only then turns the status to 1.
int run_check(const CheckArguments& a, deck_io::OpenFigureBook open_book) {
  std::string problem;
  // An empty optional means the console's encoding could not be settled, and problem then holds
  // the words to print. Nothing typed can be read reliably without it, so this comes first.
  const std::optional<bool> cp932_console = console_is_cp932(problem);
  if (!cp932_console) {
    (void)write_all(STDERR_FILENO, problem + "\n");
    return 2;
  }
  DeckRequest q;
  if (const auto p = read_deck_options(a.deck, *cp932_console, q)) {
    return usage_error(option_message(*p));
  }
  // The check's options as UTF-8, whatever the console's text is.
  deck_io::CheckTexts texts = a.check;
  // Works on the copy, since write_check_workbook converts a.check itself and text converted twice
  // would be garbled. Options that were not given stay empty.
  if (*cp932_console) {
    std::transform(texts.begin(), texts.end(), texts.begin(),
                   [](const std::optional<std::string>& t) {
                     return t ? std::optional(text::cp932_to_utf8(*t)) : t;
                   });
  }
  // A sweep of slabs or a list of supports makes a span table.
  const auto text_of = [&texts](CheckInput i) -> std::optional<std::string>& {
    return texts[static_cast<std::size_t>(i)];
  };
  std::vector<float> slabs;
  std::vector<core::Supports> supports;
  // The punctuation alone decides: "100:200:50" is a sweep and "150" a single slab, just as "1,2"
  // is a list of supports and "2" a single condition. Either one is enough to make a span table.
  const bool sweep = text_of(CheckInput::kSlab) &&
                     text_of(CheckInput::kSlab)->find(':') != std::string::npos;
  const bool listed =
      text_of(CheckInput::kSupports) &&
      text_of(CheckInput::kSupports)->find(',') != std::string::npos;
  const bool span_table = sweep || listed;
  if (sweep) {
    const auto s = table::read_sweep(*text_of(CheckInput::kSlab), problem,
                                     option_of(CheckInput::kSlab));
    if (!s) return usage_error(problem);
    // The sweep is expanded to texts and each is read as a typed slab would be, so every step has
    // to pass the same test for a positive number.
    for (const std::string& t : table::sweep_texts(*s)) {
      float v = 0;
      if (const auto m = deck_io::read_positive(t, v)) {
        return usage_error(option_of(CheckInput::kSlab) + ": " + *m);
      }
      slabs.push_back(v);
    }
    // read_check_inputs expects one number here, so the sweep is replaced by its first slab, which
    // has already been read without a problem. The whole sweep lives on in slabs.
    text_of(CheckInput::kSlab) = table::sweep_texts(*s).front();
  }
  if (listed) {
    const auto list =
        deck_io::read_supports_list(*text_of(CheckInput::kSupports), problem);
    if (!list) {
      return usage_error(option_of(CheckInput::kSupports) + ": " + problem);
    }
    supports = *list;
    // The list is already in supports, and read_check_inputs would not find a single condition in
    // it. Without a text it leaves the inputs' own default, which the table does not use for its
    // columns.
    text_of(CheckInput::kSupports).reset();
  }
  core::SpanCheckInputs in;
  if (const auto p = deck_io::read_check_inputs(texts, in)) {
    return usage_error(option_of(p->input) + ": " + p->message);
  }
  // A span table looks for the longest span of each cell, so a given span has no place in it.
  if (span_table && in.span_mm) {
    return usage_error("--span: " + std::string(text::kSpanTableHasNoSpan));
  }
  // With neither a span to check nor a limit to search against, there is nothing to compute. As a
  // table has just been refused a span, it always needs at least one of the three limits.
  if (!in.span_mm && !in.fb_N_mm2 && !in.deflection_ratio &&
      !in.deflection_max_mm) {
    return usage_error("--fb, --deflection-ratio, --deflection-max: " +
                       std::string(text::kNoLimit));
  }
  // The axis that was not varied becomes a list of one, so --slab 100:200:50 with a single support
  // condition gives a table of one column.
  if (!sweep) slabs = {in.slab_mm};
  if (!listed) supports = {in.supports};

  DeckResult result;
  deck_io::evaluate(q, result);
  // A problem without a fault counts as a usage error and ends with 2, while one with a fault ends
  // with 1. Both stop here, so the section below is taken only from a deck that evaluated.
  if (const auto p = deck_io::result_problem(result)) {
    if (!p->fault) return usage_error(option_message(*p));
    (void)write_all(STDERR_FILENO, "deckprop: " + option_message(*p) + "\n");
    return 1;
  }
  const core::SpanSectionOrFault section = deck_io::span_section_of(q, result);
  if (section.fault != core::Fault::kNone) {
    const text::FaultMessage m = text::fault_message(section.fault);
    (void)write_all(STDERR_FILENO, "deckprop: " + std::string(m.code) + " " +
                                       std::string(m.words) + "\n");
    return 1;
  }

  const std::string_view format = a.format;
  std::string out;
  // Set by whichever branch runs, and looked at only after the output is written.
  core::Fault fault = core::Fault::kNone;
  // The workbook's sheet of the check or of the span table, as CSV.
  std::string sheet;
  if (!span_table) {
    const core::SpanCheckResult r = core::check_span(section.section, in);
    fault = r.fault;
    // For a workbook this branch only names the sheet and builds its CSV in out. The file is
    // written after both branches, by the code they share.
    if (format == "xlsx") {
      sheet = "荷重・応力";  // the loads, moments, stresses and deflection
      const auto columns = deck_io::check_columns();
      for (std::size_t i = 0; i < columns.size(); ++i) {
        out += (i == 0 ? "" : ",") + std::string(columns[i]);
      }
      out += "\r\n";
      std::string row;
      deck_io::append_check_row(row, in, &r);
      out += row.substr(1) + "\r\n";  // without its leading comma
    } else if (format == "report") {
      out = check_report(q, section.section, in, r);
    } else if (format == "json") {
      deck_io::append_check_document(out, q, section.section, in, r);
    } else if (format == "csv") {
      // calc's columns of the deck, then the check's.
      const deck_io::CsvColumns columns =
          deck_io::CsvColumns::for_family(q.family);
      out = "\xEF\xBB\xBF";
      columns.append_header(out);
      // The deck's line is opened again so that the check's columns can continue it. The appended
      // part starts with its own comma: "a,b" CR LF is cut to "a,b", takes ",c" and is closed with
      // a new CR LF.
      out.resize(out.size() - 2);  // its CR LF
      deck_io::append_check_header(out);
      out += "\r\n";
      columns.append_row(out, deck_io::evaluated_row(q, result));
      out.resize(out.size() - 2);
      deck_io::append_check_row(out, in, &r);
      out += "\r\n";
    } else {
      // The formats offered by run_check_command leave html for this last branch. The struct holds
      // the addresses of in and r, so both must live until the page has been written.
      const html::CheckReport check{&in, &r};
      out = q.family == Family::kSteel
                ? html::write_html_report(q.profile, result.steel, {}, &check,
                                          nullptr, a.sheet.info())
                : html::write_html_report(q.profile, result.coated, {}, &check,
                                          nullptr, a.sheet.info());
    }
  } else {
    deck_io::SpanTable t;
    t.inputs = in;
    t.slabs_mm = slabs;
    t.supports = supports;
    // Fills t.longest from the inputs, slabs and supports set just above, so those must be in
    // place first. Single cells keep their own faults, and the value returned here decides the
    // exit status.
    fault = deck_io::compute_span_table(section.section, t);
    if (format == "xlsx") {
      sheet = "スパン表";
      deck_io::append_span_table_csv(out, t);
    } else if (format == "report") {
      out = span_table_report(q, t);
    } else if (format == "json") {
      deck_io::append_span_table_json(out, t, &q, &section.section);
    } else if (format == "csv") {
      // Each row names its deck as the single check's CSV does: calc's
      // columns of the deck, then the span table's.
      const deck_io::CsvColumns columns =
          deck_io::CsvColumns::for_family(q.family);
      std::string deck_header, deck_row, table_csv;
      columns.append_header(deck_header);
      columns.append_row(deck_row, deck_io::evaluated_row(q, result));
      deck_header.resize(deck_header.size() - 2);  // their CR LF
      deck_row.resize(deck_row.size() - 2);
      deck_io::append_span_table_csv(table_csv, t);
      std::string_view rest(table_csv);
      rest.remove_prefix(3);  // its byte-order mark, written first below
      out = "\xEF\xBB\xBF";
      // Takes the table's CSV line by line and puts the deck's columns in front: the names before
      // the first line, the same deck values before each later one. It relies on every line, the
      // last included, ending in CR LF.
      for (bool header = true; !rest.empty(); header = false) {
        const std::size_t end = rest.find("\r\n");
        out.append(header ? deck_header : deck_row)
            .append(",")
            .append(rest.substr(0, end))
            .append("\r\n");
        rest.remove_prefix(end + 2);
      }
    } else {
      // Holds addresses inside t, so it must not outlive this block.
      const html::SpanTableReport report{&t.inputs, t.slabs_mm, t.supports,
                                         &t.longest};
      out = q.family == Family::kSteel
                ? html::write_html_report(q.profile, result.steel, {}, nullptr,
                                          &report, a.sheet.info())
                : html::write_html_report(q.profile, result.coated, {}, nullptr,
                                          &report, a.sheet.info());
    }
  }
  if (format == "xlsx") {
    const int status = write_check_workbook(open_book, a, *cp932_console, q,
                                            result, sheet, out);
    // A status other than 0 from the workbook wins over a fault of the check.
    if (status != 0) return status;
    // The CSV has gone into the workbook. Emptying it keeps it off standard output, because the
    // write below is skipped for empty text.
    out.clear();
  }
  // Only the report is meant for the console's own encoding. JSON, CSV and HTML stay in UTF-8, and
  // the CSV already carries a UTF-8 byte-order mark.
  if (format == "report" && *cp932_console) out = text::utf8_to_cp932(out);
  if (!out.empty() && !write_all(STDOUT_FILENO, out)) {
    (void)write_all(STDERR_FILENO, "deckprop: cannot write the output\n");
    return 2;
  }
  if (fault != core::Fault::kNone) {
    const text::FaultMessage m = text::fault_message(fault);
    (void)write_all(STDERR_FILENO, "deckprop: " + std::string(m.code) + " " +
                                       std::string(m.words) + "\n");
    return 1;
  }
  return 0;
}

}  // namespace

void add_check_options(CLI::App& app, deck_io::CheckTexts& texts,
                       bool span_table) {
  for (const deck_io::CheckInputSpec& spec : deck_io::check_inputs()) {
    // The callback runs during the parse, after this loop has ended, so it keeps its own copy of
    // the input's id. It runs only for an option that was given, which leaves the other texts
    // empty.
    const auto store = [&texts, input = spec.input](const std::string& text) {
      deck_io::set_text(texts, input, text);
    };
    std::string value_name(spec.value_name);
    // Changes only the value name shown in the help. Whether a sweep or a list is accepted is
    // decided by the code that reads the texts.
    if (span_table && spec.input == CheckInput::kSlab) {
      value_name = "MM|FROM:TO:STEP";
    }
    if (span_table && spec.input == CheckInput::kSupports) {
      value_name = "1|2|3|LIST";
    }
    app.add_option_function<std::string>(std::string(spec.option), store,
                                         std::string(spec.help))
        ->type_name(value_name);
  }
}

std::optional<std::string> read_table_check(
    const deck_io::CheckTexts& texts,
    std::optional<core::SpanCheckInputs>& check) {
  // Cleared first, so that the caller finds no check both when no option was given and when one
  // was refused. It is filled only after all the texts have been read.
  check.reset();
  if (std::none_of(texts.begin(), texts.end(),
                   [](const auto& t) { return t.has_value(); })) {
    return std::nullopt;
  }
  core::SpanCheckInputs in;
  if (const auto p = deck_io::read_check_inputs(texts, in, false)) {
    return option_of(p->input) + ": " + p->message;
  }
  check = in;
  return std::nullopt;
}

// Options are bound to the fields of a, so a has to exist before they are added and outlive the
// parse. The checks after the parse come before the hand-over to the office program, which is
// therefore started only with a command line accepted here.
int run_check_command(int argc, const char* const* argv,
                      deck_io::OpenFigureBook open_book) {
  CLI::App app{
      "Checks one deck as formwork: the loads of the wet concrete, the "
      "moments, the stresses at both fibres, the deflection, the verdict "
      "and the longest span; with --slab FROM:TO:STEP or --supports 1,2,3 a "
      "span table.",
      "deckprop check"};
  CheckArguments a;
  add_deck_options(app, a.deck);
  add_check_options(app, a.check, /*span_table=*/true);
  add_choice_option(app, "--format", a.format,
                    {"report", "json", "csv", "html", "xlsx"},
                    "what to write: the check's report (default), JSON, CSV, "
                    "the printable HTML page with the check, or an Excel "
                    "workbook (to --output)");
  add_output_option(app, a.output);
  add_sheet_options(app, a.sheet);
  // Looked for before the parse, so that a missing value is reported in this program's words and
  // not in the parser's.
  if (const auto missing = option_missing_its_value(app, argc, argv)) {
    return usage_error(*missing);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a kind of ParseError, so it must be caught first, or asking for help
    // would end as a usage error.
    if (write_all(STDOUT_FILENO, app.help())) return 0;
    return 2;
  } catch (const CLI::ParseError& e) {
    return usage_error(e.what());
  }
  if (const auto p = workbook_output_problem(a.format, a.output)) {
    return usage_error(*p);
  }
  if (const auto p = sheet_options_problem(app, a.format)) {
    return usage_error(*p);
  }
  // This program writes no workbook: the office program does, given the
  // whole command line (argv[-1] is the program's name).
  if (a.format == "xlsx" && open_book == nullptr) {
    return run_office_program(argv - 1);
  }
  return run_check(a, open_book);
}

}  // namespace commands

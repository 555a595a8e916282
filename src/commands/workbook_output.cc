/*
 * Writes a workbook for one calculated deck or for a whole table, through an open function that
 * the caller passes in. Both writers take the same path: TemporaryFile makes a file beside the
 * target, open_book opens the book on it, rows go in before the input lines, and closed finishes
 * the book and renames the file. A return before that rename leaves the target as it was.
 * workbook_output_problem checks the format against the output path, and run_office_program hands
 * over to a sibling program.
 */
#include "commands/workbook_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "deck_io/deck_inputs.h"
#include "deck_io/row_cells.h"
#include "process/sibling_program.h"
#include "table/table_header.h"
#include "text/encoding.h"

namespace commands {
namespace {

void say(const std::string& message) {
  // The line is put together first so that it goes out in a single write call.
  const std::string line = "deckprop: " + message + "\n";
  (void)!::write(STDERR_FILENO, line.data(), line.size());
}

// A temporary file beside the workbook's path, renamed to it when the
// workbook is complete and removed otherwise: the path never holds half a
// workbook, and an old one stays until the new one is whole.
class TemporaryFile {
 public:
  // error() has to be checked before name() is used: when mkstemp fails, temporary_ stays empty
  // and only error_ is set. For "out/decks.xlsx" the pattern is "out/.decks.xlsx.part-XXXXXX" and
  // the folder "out/"; for plain "decks.xlsx" the folder is ".".
  explicit TemporaryFile(const std::string& path) : path_(path) {
    const std::size_t slash = path.rfind('/');
    const std::string before =
        slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base =
        slash == std::string::npos ? path : path.substr(slash + 1);
    folder_ = before.empty() ? "." : before;
    std::string pattern = before + "." + base + ".part-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
      error_ = path + ": " + std::strerror(errno);
      return;
    }
    // As a file made by open(2) would be.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    // Set only once the file exists, so the destructor has a name to remove just when there is a
    // file. The descriptor is closed by now; the book is opened by name.
    temporary_ = pattern;
  }
  ~TemporaryFile() {
    if (!temporary_.empty()) (void)::unlink(temporary_.c_str());
  }
  // A copy would be a second owner, and its destructor would unlink the same name.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& error() const { return error_; }
  // The folder of the path: the workbook's own temporary files go there
  // too, on the disk the user chose rather than the system's.
  const std::string& folder() const { return folder_; }
  const std::string& name() const { return temporary_; }

  // The temporary file becomes the path: "" or why not.
  std::string keep() {
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
      return path_ + ": " + std::strerror(errno);
    }
    // With the name cleared the destructor leaves the finished workbook alone. After a failed
    // rename the name stays, and the temporary file is removed.
    temporary_.clear();
    return "";
  }

 private:
  std::string path_;
  std::string folder_;
  std::string temporary_;
  std::string error_;
};

// The workbook of `columns` at the file's temporary name, or nothing, with
// why said on standard error.
std::unique_ptr<deck_io::FigureBook> open_book(
    deck_io::OpenFigureBook open, const TemporaryFile& file,
    const deck_io::CsvColumns& columns) {
  if (!file.error().empty()) {
    say("cannot write " + file.error());
    return nullptr;
  }
  std::string problem;
  std::unique_ptr<deck_io::FigureBook> book =
      open(file.name(), columns, file.folder(), problem);
  if (!book) say("cannot write " + problem);
  return book;
}

std::string closed(deck_io::FigureBook& book, TemporaryFile& file,
                   const std::string& path) {
  // The book is closed before the rename, so the target name only receives a finished workbook. If
  // closing fails, the file keeps its temporary name and goes away with its owner.
  std::string problem = book.close();
  if (!problem.empty()) return path + ": " + problem;
  return file.keep();
}

}  // namespace

std::optional<std::string> workbook_output_problem(const std::string& format,
                                                   const std::string& output) {
  if (format != "xlsx" && !output.empty()) {
    return std::string(
        "--output is for --format xlsx (the other formats go "
        "to standard output)");
  }
  // "-" is refused like a missing name, because the workbook is built in a temporary file and
  // renamed, which needs a real path.
  if (format == "xlsx" && (output.empty() || output == "-")) {
    return std::string(
        "--format xlsx writes a workbook to --output FILE, "
        "not to standard output");
  }
  return std::nullopt;
}

int run_office_program(const char* const* argv) {
  // Coming back from exec_sibling is already the failure: its result goes to strerror without a
  // test.
  const int error = process::exec_sibling(kOfficeProgram, argv);
  say(std::string("cannot run ") + kOfficeProgram + ", which writes " +
      "workbooks: " + std::strerror(error));
  return 2;
}

int write_calc_workbook(deck_io::OpenFigureBook open, const std::string& path,
                        const DeckOptions& options, bool cp932_console,
                        const deck_io::DeckRequest& q,
                        const deck_io::DeckResult& result,
                        const deck_io::Problem* fault,
                        const std::vector<CsvSheet>& sheets,
                        const std::vector<deck_io::InputLine>& more_inputs) {
  // Declared before the book, so that on an early return the book is destroyed first and the
  // temporary file unlinked after it. write_table_workbook keeps the same order.
  TemporaryFile file(path);
  const deck_io::CsvColumns columns = deck_io::CsvColumns::for_family(q.family);
  const std::unique_ptr<deck_io::FigureBook> book =
      open_book(open, file, columns);
  if (!book) return 2;
  deck_io::OutputRow row = deck_io::evaluated_row(q, result);
  // A fault goes into the row and does not change the status: the function returns 0 once the
  // workbook is in place.
  row.error = fault;
  std::vector<deck_io::Cell> cells;
  deck_io::row_cells(columns, row, cells);
  (void)book->add_row(cells);
  for (const deck_io::InputSpec& in : deck_io::deck_inputs()) {
    const std::optional<std::string>& typed =
        options.texts[static_cast<std::size_t>(in.input)];
    // Options that were not given get no input line.
    if (!typed) continue;
    book->add_input(deck_io::input_line(
        in, in.option, cp932_console ? text::cp932_to_utf8(*typed) : *typed,
        q));
  }
  for (const deck_io::InputLine& line : more_inputs) book->add_input(line);
  for (const CsvSheet& s : sheets) book->add_csv_sheet(s.name, s.csv);
  if (const std::string problem = closed(*book, file, path); !problem.empty()) {
    say("cannot write " + problem);
    return 2;
  }
  return 0;
}

int write_table_workbook(deck_io::OpenFigureBook open, const std::string& path,
                         table::TableOptions options,
                         const table::TableStreams& streams,
                         const std::vector<deck_io::InputLine>& settings) {
  TemporaryFile file(path);
  const deck_io::CsvColumns columns = deck_io::CsvColumns::for_table();
  const std::unique_ptr<deck_io::FigureBook> book =
      open_book(open, file, columns);
  if (!book) return 2;
  std::vector<std::string> names;
  // options was passed by value, so the caller's format and header callback stay as they were.
  options.format = table::OutputFormat::kCells;
  options.on_header = [&names](const std::vector<std::string>& n) {
    names = n;
  };
  // The rows arrive encoded, in input order, from whichever thread writes;
  // a row split between two writes waits for its end.
  std::string pending;
  std::vector<deck_io::Cell> cells;
  bool full = false;
  table::TableStreams to_book = streams;
  to_book.write_out = [&](std::string_view bytes) {
    // If a write holds two and a half rows, the loop adds two and pending keeps the half. The next
    // write's bytes are appended to it, and reading starts again at the beginning of the joined
    // text.
    std::string_view rest = bytes;
    if (!pending.empty()) {
      pending.append(bytes);
      rest = pending;
    }
    while (deck_io::read_cells(rest, cells)) {
      // Returning false tells run_table that the write failed, which ends the output; full keeps
      // the real reason for the message after the run.
      if (!book->add_row(cells)) {
        full = true;
        return false;
      }
    }
    pending.assign(rest);
    return true;
  };
  // A full sheet is said below in its own words, not as a failed write.
  to_book.write_err = [&](std::string_view bytes) {
    // The comparison needs the message exactly as run_table sends it. If that wording changed, a
    // full sheet would be reported twice, once as a failed write.
    if (full && bytes == "deckprop: cannot write the output\n") return;
    streams.write_err(bytes);
  };
  int status = table::run_table(options, to_book);
  // Tested before the status, because the refused write may itself make run_table return 2, and
  // the return below would then leave without the message about the rows.
  if (full) {
    say(options.file_name + ": more rows than a worksheet holds");
    return 2;
  }
  // Status 2 gives up the workbook, and the temporary file is removed. Any other status keeps it
  // and is returned at the end.
  if (status == 2) return 2;
  for (const deck_io::InputLine& line : settings) book->add_input(line);
  // Columns are numbered from 1. If column_input does not know the second header, its line has the
  // label "列 2", the header as name and "（読まない）" as text; an empty header that is not known leaves
  // the text empty too.
  for (std::size_t i = 0; i < names.size(); ++i) {
    deck_io::InputLine line;
    line.label = "列 " + std::to_string(i + 1);
    line.name = names[i];
    const std::optional<deck_io::Input> in = table::column_input(names[i]);
    if (in) {
      const deck_io::InputSpec& spec = deck_io::input_spec(*in);
      line.text = std::string(spec.key);
      if (!spec.label.empty()) line.label += " " + std::string(spec.label);
      if (spec.dimension) line.unit = "mm";
    } else {
      line.text = names[i].empty() ? "" : "（読まない）";
    }
    book->add_input(line);
  }
  if (const std::string problem = closed(*book, file, path); !problem.empty()) {
    say("cannot write " + problem);
    return 2;
  }
  return status;
}

}  // namespace commands

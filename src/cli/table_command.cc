/*
 * Converts a CSV table of decks to CSV or JSON Lines as a stream. TableRun reads the input in
 * chunks and feeds a CsvReader, which calls back with each record: the first is the header and
 * maps columns to fields, the later ones are decks to read, evaluate and append to an output
 * buffer. A bad row produces an error row and the run goes on; a bad header or failed I/O stops
 * it. read_sweep and sweep_texts handle --thickness, which repeats each row for a series of
 * thicknesses.
 */
#include "cli/table_command.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "cli/answer_text.h"
#include "cli/csv_reader.h"
#include "cli/deck_request.h"
#include "cli/figure_output.h"
#include "text/encoding.h"

namespace cli {
namespace {

// A decimal of at most 9 digits each side: "1.25" -> {125, 2}.
bool read_decimal(std::string_view text, long long& value, int& decimals) {
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view part =
      dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  const auto digits = [](std::string_view s) {
    // Nine digits a side give at most 18 in all, which fits a long long.
    return s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) {
             return c >= '0' && c <= '9';
           });
  };
  if (whole.empty() && part.empty()) return false;
  if (!digits(whole) || !digits(part)) return false;
  // "1." is refused, while ".5" is accepted and gives {5, 1}.
  if (dot != std::string_view::npos && part.empty()) return false;
  value = 0;
  for (char c : whole) value = value * 10 + (c - '0');
  for (char c : part) value = value * 10 + (c - '0');
  decimals = static_cast<int>(part.size());
  return true;
}

long long power_of_ten(int n) {
  long long p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

// Works in whole numbers of the finest decimal given, so no rounding error builds up over the
// steps. "1:2:0.25" becomes from 100, to 200, step 25 with 2 decimals.
std::optional<ThicknessSweep> read_sweep(std::string_view text,
                                         std::string& error) {
  const std::size_t first = text.find(':');
  // Without a first colon the search is skipped: npos + 1 wraps to 0 and would start again from
  // the beginning.
  const std::size_t second =
      first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos) {
    error = "--thickness must be FROM:TO:STEP, e.g. 0.8:1.6:0.1";
    return std::nullopt;
  }
  // A third colon stays in the last part, where read_decimal refuses it because it is not a digit.
  const std::string_view parts[3] = {text.substr(0, first),
                                     text.substr(first + 1, second - first - 1),
                                     text.substr(second + 1)};
  long long values[3];
  int decimals[3];
  for (int i = 0; i < 3; ++i) {
    if (!read_decimal(parts[i], values[i], decimals[i])) {
      error = "--thickness: '" + std::string(parts[i]) +
              "' is not a decimal such as 1.2";
      return std::nullopt;
    }
  }
  ThicknessSweep s;
  s.decimals = std::max(decimals[0], decimals[2]);
  s.decimals = std::max(s.decimals, decimals[1]);
  for (int i = 0; i < 3; ++i) {
    // Brings all three to the same unit: 1 with no decimals becomes 100 when the finest has 2. The
    // result stays below 10^18, as each side has at most 9 digits.
    values[i] *= power_of_ten(s.decimals - decimals[i]);
  }
  s.from = values[0];
  s.to = values[1];
  s.step = values[2];
  // A step of zero has to be refused before the division below.
  if (s.step <= 0 || s.to < s.from) {
    error = "--thickness: STEP must be above 0 and TO at least FROM";
    return std::nullopt;
  }
  // The quotient is one less than the number of thicknesses, as FROM itself counts: 0.8:1.6:0.1
  // gives 8 here and 9 thicknesses. Hence >= and not >.
  if ((s.to - s.from) / s.step >= kMaxThicknesses) {
    error = "--thickness: more than " + std::to_string(kMaxThicknesses) +
            " thicknesses";
    return std::nullopt;
  }
  return s;
}

// Writes each thickness as decimal text, for read_dimension to read like a typed one. TO is
// included only if a step lands on it: 1:2:0.4 gives 1.0, 1.4 and 1.8.
std::vector<std::string> sweep_texts(const ThicknessSweep& s) {
  std::vector<std::string> texts;
  const long long scale = power_of_ten(s.decimals);
  for (long long v = s.from; v <= s.to; v += s.step) {
    std::string t = std::to_string(v / scale);
    if (s.decimals > 0) {
      std::string part = std::to_string(v % scale);
      // Restores the zeros that to_string drops: 805 with 2 decimals splits into 8 and 5, and the
      // 5 is padded to "05" for "8.05". The remainder never has more digits than s.decimals.
      part.insert(0, static_cast<std::size_t>(s.decimals) - part.size(), '0');
      t += "." + part;
    }
    texts.push_back(std::move(t));
  }
  return texts;
}

namespace {

// The table's columns.
enum Column : std::size_t {
  kFamily, kName, kKind, kT, kW, kH, kB0, kB1, kB2, kF0, kD, kGrade,
  kColumnCount
};
// Indexed by Column, so the names have to stay in the order of the enum.
constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "family", "name", "kind", "t", "W", "H", "B0", "B1", "B2", "F0", "D",
    "grade"};
// The largest size_t, above any real field index, so the range test in field() turns an absent
// column into empty text.
constexpr std::size_t kNoField = static_cast<std::size_t>(-1);
constexpr std::size_t kMaxHeaderFields = 64;
constexpr std::size_t kOutputChunk = std::size_t{64} * 1024;  // bytes

// The dimensions in the profile's order, with their columns.
constexpr std::pair<Column, float core::DeckProfile::*> kDimensions[] = {
    {kT, &core::DeckProfile::t},   {kW, &core::DeckProfile::W},
    {kH, &core::DeckProfile::H},   {kB0, &core::DeckProfile::B0},
    {kB1, &core::DeckProfile::B1}, {kB2, &core::DeckProfile::B2},
    {kF0, &core::DeckProfile::F0}, {kD, &core::DeckProfile::D},
};

std::string lower(std::string_view s) {
  std::string l(s);
  std::transform(l.begin(), l.end(), l.begin(), [](char c) {
    // tolower is undefined for negative values, which a plain char can hold for bytes beyond
    // ASCII; hence the cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return l;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

bool has_high_byte(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// One run over one table. stopped_ marks an end with status_ already set, while failed_ only
// records that some row had an error and lets the run go on.
class TableRun {
 public:
  TableRun(const TableOptions& options, const TableStreams& streams)
      : options_(options),
        streams_(streams),
        columns_(CsvColumns::for_table()),
        encoding_(options.encoding) {
    // The texts are made once and used again for each row.
    if (options.thickness) thicknesses_ = sweep_texts(*options.thickness);
  }

  // Returns 0 when all rows were computed, 1 when at least one row failed and 2 when the run was
  // stopped.
  int run() {
    CsvReader reader([this](CsvRecord& r) { on_record(r); });
    std::string buffer(kOutputChunk, '\0');
    bool at_start = true;
    for (;;) {
      // A record in the last chunk may have stopped the run, in which case no more input is read.
      if (stopped_) break;
      const long n = streams_.read(buffer.data(), buffer.size());
      if (n < 0) {
        return usage_failure(options_.file_name + ": cannot be read");
      }
      if (n == 0) break;
      std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
      if (at_start) {
        // A byte-order mark says UTF-8; a piece shorter than the mark is
        // taken as it is.
        if (bytes.starts_with("\xEF\xBB\xBF")) {
          bytes.remove_prefix(3);
          // Only an undecided encoding is changed. With an explicit cp932 the mark is still
          // removed but the choice stands.
          if (encoding_ == InputEncoding::kAuto) encoding_ = InputEncoding::kUtf8;
        }
        at_start = false;
      }
      reader.feed(bytes);
    }
    if (!stopped_) reader.finish();
    // A record delivered during finish() can stop the run too, so the flag is tested again.
    if (stopped_) return status_;
    if (!header_read_) {
      return usage_failure(options_.file_name + ": no header line");
    }
    // Writes what is left below the chunk size, before the exit status is settled.
    if (!flush(true)) return status_;
    return failed_ ? 1 : 0;
  }

 private:
  int usage_failure(const std::string& message) {
    streams_.write_err("deckprop: " + message + "\n");
    stopped_ = true;
    status_ = 2;
    return status_;
  }

  bool flush(bool all) {
    // Rows collect until 64 KiB are waiting, which saves a write for each row; "all" writes
    // whatever there is.
    if (out_.empty() || (!all && out_.size() < kOutputChunk)) return true;
    if (!streams_.write_out(out_)) {
      usage_failure("cannot write the output");
      return false;
    }
    out_.clear();
    return true;
  }

  void on_record(CsvRecord& r) {
    // One chunk can hold many records, and the reader goes on delivering them after a stop. They
    // are ignored here.
    if (stopped_) return;
    if (!header_read_) {
      read_header(r);
      return;
    }
    row(r);
    flush(false);
  }

  // Fills field_of_ from the header, so the columns may come in any order. header_read_ is set
  // only once every check has passed.
  void read_header(const CsvRecord& r) {
    const std::string where =
        options_.file_name + ":" + std::to_string(r.line) + ": ";
    if (!r.problem.empty()) {
      usage_failure(where + "header: " + r.problem);
      return;
    }
    if (r.field_count > kMaxHeaderFields) {
      usage_failure(where + "header has " + std::to_string(r.field_count) +
                    " columns, more than " + std::to_string(kMaxHeaderFields));
      return;
    }
    field_of_.fill(kNoField);
    header_fields_ = r.field_count;
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
      // Names match in any letter case and with blanks around them, so " b0 " is B0.
      const std::string name = lower(trimmed(r.fields[i]));
      std::size_t c = 0;
      while (c < kColumnCount && lower(kColumnNames[c]) != name) ++c;
      if (c == kColumnCount) {
        usage_failure(where + "header column '" + r.fields[i] +
                      "' is not one of family,name,kind,t,W,H,B0,B1,B2,F0,"
                      "D,grade");
        return;
      }
      if (field_of_[c] != kNoField) {
        usage_failure(where + "header column '" +
                      std::string(kColumnNames[c]) + "' appears twice");
        return;
      }
      field_of_[c] = i;
    }
    // name, kind and grade may be missing. A missing grade is an error only for a coated row,
    // which read_row checks, and t is not needed when a sweep supplies it.
    for (std::size_t c : {kFamily, kT, kW, kH, kB0, kB1, kB2, kF0, kD}) {
      if (c == kT && options_.thickness) continue;
      if (field_of_[c] == kNoField) {
        usage_failure(where + "header has no column '" +
                      std::string(kColumnNames[c]) + "'");
        return;
      }
    }
    header_read_ = true;
    if (options_.format == OutputFormat::kCsv) {
      // The byte-order mark makes spreadsheet programs read the names as
      // UTF-8.
      out_ += "\xEF\xBB\xBF";
      columns_.append_header(out_);
    }
  }

  // The field's text, or empty when the table has no such column.
  std::string_view field(const CsvRecord& r, Column c) const {
    const std::size_t i = field_of_[c];
    return i < r.fields.size() ? std::string_view(r.fields[i])
                               : std::string_view{};
  }

  // The text shown for a field: UTF-8, whatever the input's encoding.
  std::string shown(std::string_view raw) const {
    if (!has_high_byte(raw)) return std::string(raw);
    // An error row can hold text in neither expected form, so bytes that are not valid UTF-8 are
    // read as code page 932 even when UTF-8 was chosen.
    if (encoding_ != InputEncoding::kCp932 && is_valid_utf8(raw)) {
      return std::string(raw);
    }
    return text::cp932_to_utf8(raw);
  }

  // The first time a row holds a byte beyond ASCII, an undecided encoding
  // becomes UTF-8 if the row is valid UTF-8, code page 932 otherwise.
  void settle_encoding(const CsvRecord& r) {
    if (encoding_ != InputEncoding::kAuto) return;
    bool high = false;
    bool utf8 = true;
    for (const std::string& f : r.fields) {
      if (has_high_byte(f)) {
        high = true;
        // One invalid field decides for the whole row, so a row is never read in two encodings.
        utf8 = utf8 && is_valid_utf8(f);
      }
    }
    // The choice holds for all later rows. A row of plain ASCII leaves it open.
    if (high) encoding_ = utf8 ? InputEncoding::kUtf8 : InputEncoding::kCp932;
  }

  // Echoes the texts of the input row beside the error, so a failed row still appears in the
  // output at its place. There is no request or result to attach.
  void error_row(const CsvRecord& r, const AnswerError& error) {
    failed_ = true;
    const std::string family = shown(field(r, kFamily));
    const std::string name = shown(field(r, kName));
    const std::string kind = shown(field(r, kKind));
    const std::string grade = shown(field(r, kGrade));
    OutputRow row;
    row.line = r.line;
    row.family = family;
    row.name = name;
    row.kind = kind;
    row.grade = grade;
    row.error = &error;
    append(row);
    streams_.write_err("deckprop: " + error.message + "\n");
  }

  void append(const OutputRow& row) {
    if (options_.format == OutputFormat::kJson) {
      append_json(out_, row, /*pretty=*/false);
    } else {
      columns_.append_row(out_, row);
    }
  }

  // Reads the row's fields into the request; false, with the error, when
  // one cannot be read.
  bool read_row(const CsvRecord& r, DeckRequest& q, AnswerError& e) {
    const std::string where =
        options_.file_name + ":" + std::to_string(r.line) + ": ";
    // Puts the file, line and column in front of the message and returns false, so a check can end
    // with "return fail(...)".
    const auto fail = [&](AnswerError error, std::string_view column) {
      e = std::move(error);
      e.message = where + (column.empty() ? "" : "column " +
                                                     std::string(column) +
                                                     ": ") +
                  e.message;
      return false;
    };
    if (!r.problem.empty()) return fail({"INPUT", r.problem}, "");
    // A missing or extra comma shifts the fields after it, so the row is refused rather than read
    // into the wrong columns.
    if (r.field_count != header_fields_) {
      return fail({"INPUT", "the row has " + std::to_string(r.field_count) +
                                " fields, the header " +
                                std::to_string(header_fields_)},
                  "");
    }
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      if (field(r, static_cast<Column>(c)).find('\0') !=
          std::string_view::npos) {
        return fail({"INPUT", "holds a NUL byte"}, kColumnNames[c]);
      }
    }
    AnswerError error;
    if (!read_family(field(r, kFamily), q.family, error)) {
      return fail(error, "family");
    }
    q.profile = blank_profile();
    // Without a kind column the "DECK" from blank_profile stays.
    if (field_of_[kKind] != kNoField &&
        !read_kind(field(r, kKind), q.profile.kind, error)) {
      return fail(error, "kind");
    }
    std::string name;
    const std::string_view raw_name = field(r, kName);
    // For code page 932 input the conversion to UTF-8 only tests that the bytes are valid; its
    // result is not used, and the raw bytes go into the profile below.
    const bool name_ok = !has_high_byte(raw_name) ||
                         (encoding_ == InputEncoding::kCp932
                              ? cp932_text_to_utf8(raw_name, name)
                              : utf8_text_to_cp932(raw_name, name));
    if (!has_high_byte(raw_name)) name = raw_name;
    if (!name_ok) {
      return fail({"INPUT", encoding_ == InputEncoding::kCp932
                                ? "not valid code page 932 text"
                                : "not UTF-8 text that code page 932 can "
                                  "hold"},
                  "name");
    }
    const std::string_view cp932 =
        encoding_ == InputEncoding::kCp932 ? raw_name : std::string_view(name);
    if (!read_name(cp932, q.profile.name, error)) return fail(error, "name");
    // The grade of a steel row is not read, so a mixed table may fill that column everywhere. calc
    // refuses --grade for steel instead.
    if (q.family == Family::kCoated) {
      if (field_of_[kGrade] == kNoField) {
        return fail({"INPUT", "a coated deck needs a grade column"}, "");
      }
      if (!read_grade(trimmed(field(r, kGrade)), q.profile.grade, q.Teq,
                      error)) {
        return fail(error, "grade");
      }
    }
    for (const auto& [c, member] : kDimensions) {
      // row() sets t for each thickness of a sweep, and any t column in the table is ignored.
      if (c == kT && options_.thickness) continue;
      if (!read_dimension(field(r, c), q.profile.*member, error)) {
        return fail(error, kColumnNames[c]);
      }
    }
    return true;
  }

  // Evaluates one deck and appends its row. A fault still gives a row, with both the result and
  // the error, and sets failed_ for the exit status.
  void computed_row(const CsvRecord& r, const DeckRequest& q) {
    evaluate(q, result_);
    const std::string name = text::cp932_to_utf8(trimmed_name(q.profile.name));
    std::string_view grade = core::as_text(q.profile.grade);
    while (!grade.empty() && grade.back() == ' ') grade.remove_suffix(1);
    OutputRow row;
    row.line = r.line;
    row.family = family_name(q.family);
    row.name = name;
    row.kind = core::as_text(q.profile.kind);
    row.grade = q.family == Family::kCoated ? grade : std::string_view{};
    row.request = &q;
    row.result = &result_;
    AnswerError error;
    if (!result_.ok()) {
      failed_ = true;
      error = fault_error(result_.fault());
      // A sweep's rows of one line differ in their thickness.
      error.message = options_.file_name + ":" + std::to_string(r.line) +
                      ": " +
                      (options_.thickness
                           ? "t " + shortest_text(q.profile.t) + ": "
                           : std::string()) +
                      error.code + " " + error.message;
      row.error = &error;
      streams_.write_err("deckprop: " + error.message + "\n");
    }
    append(row);
  }

  void row(const CsvRecord& r) {
    // Has to come before read_row, which reads the name according to the encoding.
    settle_encoding(r);
    DeckRequest q;
    AnswerError error;
    if (!read_row(r, q, error)) {
      error_row(r, error);
      return;
    }
    if (!options_.thickness) {
      computed_row(r, q);
      return;
    }
    // The row is read once and only t changes between evaluations. A thickness that cannot be read
    // gives an error row and the next one is tried.
    for (const std::string& t : thicknesses_) {
      if (!read_dimension(t, q.profile.t, error)) {
        error.message = options_.file_name + ":" + std::to_string(r.line) +
                        ": thickness " + error.message;
        error_row(r, error);
        continue;
      }
      computed_row(r, q);
    }
  }

  // Options and streams are held by reference and have to outlive the run.
  const TableOptions& options_;
  const TableStreams& streams_;
  CsvColumns columns_;
  InputEncoding encoding_;
  std::vector<std::string> thicknesses_;
  // The field index of each Column, or kNoField; valid once read_header has succeeded.
  std::array<std::size_t, kColumnCount> field_of_{};
  std::size_t header_fields_ = 0;
  bool header_read_ = false;
  bool failed_ = false;
  bool stopped_ = false;
  int status_ = 0;
  std::string out_;
  // Reused for every row; evaluate assigns the figures of the row's family each time.
  DeckResult result_;
};

}  // namespace

int run_table(const TableOptions& options, const TableStreams& streams) {
  TableRun run(options, streams);
  return run.run();
}

}  // namespace cli
